// Find against a plain reference search over many generated modules: the first match in
// reading order, leftmost then longest, whole words, ranges and host columns.
#include "HostTestSupport.h"

#include <QRegularExpression>

#include <random>

using namespace hosttest;

namespace {

// Chinese characters count as letters, so one beside a match rules out a whole word just as "a" or
// "_" does.
bool IsWord(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Host columns start at 1 and count bytes of the ANSI code page. Under 936 "中" takes two, so index
// 2 in "a中b" is column 4.
int32_t HostCol(const QString& line, qsizetype index)
{
    return 1 + win32::AnsiLength(line.left(index));
}

// The pattern as a regular expression matched against a whole piece.
QRegularExpression ToRegex(const QString& pattern, bool matchCase)
{
    QString re;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            re += ".*";
        } else if (c == u'?') {
            re += ".";
        } else if (c == u'#') {
            re += "[0-9]";
        } else if (c == u'[') {
            // Relies on a closing bracket; the pieces the test builds patterns from have one
            // wherever they open one.
            const qsizetype close = pattern.indexOf(u']', i);
            QString body = pattern.mid(i + 1, close - i - 1);
            QString set = "[";
            if (body.startsWith(u'!')) {
                set += "^";
                body = body.mid(1);
            }
            // The hyphen stays bare so that [a-b] remains a range; other characters are escaped
            // and stand for themselves.
            for (QChar b : body)
                set += (b == u'-') ? QString("-") : QRegularExpression::escape(QString(b));
            re += set + "]";
            i = close;
        } else {
            re += QRegularExpression::escape(QString(c));
        }
    }
    // Anchored at both ends, because the caller offers one span at a time and the whole span has
    // to match.
    return QRegularExpression("\\A(?:" + re + ")\\z", matchCase ? QRegularExpression::NoPatternOption
                                                                : QRegularExpression::CaseInsensitiveOption);
}

// Columns are host columns, and end is one past the last character: "ab" at the start of a line is
// 1 to 3.
struct Hit {
    bool found = false;
    int32_t line = 0, start = 0, end = 0;
};

// Tries the spans one by one: lines downwards, starts from the left, ends from the longest. The
// first span accepted is therefore the leftmost and, at that start, the longest. Slow, but the
// generated lines have at most eight characters.
Hit Reference(const QStringList& lines, const QString& target, int32_t sl, int32_t sc, int32_t el, int32_t ec,
              bool wholeWord, bool matchCase, bool pattern)
{
    const QRegularExpression re = pattern ? ToRegex(target, matchCase) : QRegularExpression();
    for (int32_t l = sl; l <= std::min<int32_t>(el, lines.size()); ++l) {
        const QString& s = lines[l - 1];
        // Both loops include the end of the line, so empty spans are tried too and "*" can match
        // in an empty line after the first one searched.
        for (qsizetype a = 0; a <= s.size(); ++a) {
            if (l == sl && HostCol(s, a) < sc)
                continue;
            for (qsizetype b = s.size(); b >= a; --b) {
                // The end column limits the last line only and is itself exclusive: with ec 2, "a"
                // (1 to 2) fits and "ab" (1 to 3) does not.
                if (l == el && HostCol(s, b) > ec)
                    continue;
                if (l == sl && HostCol(s, b) <= sc && b == a)
                    continue;  // must end after the start
                const QString piece = s.mid(a, b - a);
                const bool ok = pattern
                                    ? re.match(piece).hasMatch()
                                    : piece.compare(target, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
                if (!ok)
                    continue;
                // Only the neighbours outside the span matter. A refusal goes on to a shorter end
                // or a later start and does not give up the line.
                if (wholeWord && ((a > 0 && IsWord(s[a - 1])) || (b < s.size() && IsWord(s[b]))))
                    continue;
                return {true, l, HostCol(s, a), HostCol(s, b)};
            }
        }
    }
    return {};
}

}  // namespace

TEST(FindCrossCheck, AgreesWithAReferenceSearch)
{
    // The fixed seed repeats the same cases in each run, so a failure can be reproduced.
    std::mt19937 rng(20261226);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const QString chars[] = {"a", "b", "A", "1", " ", "_", "中", "x"};
    const QString plainPieces[] = {"a", "b", "A", "1", " ", "中", "ab", "a中"};
    const QString patternPieces[] = {"a", "b", "A", "1", "*", "?", "#", "[ab]", "[!a]", "[a-b]", "中", "[0-9]"};
    int found = 0;
    // The two code pages give "中" different widths, so the same text is checked with different
    // columns.
    for (unsigned acp : {936u, 1252u}) {
        AcpScope scope(acp);
        for (int round = 0; round < 1500; ++round) {
            QStringList lines;
            const int n = 1 + pick(4);
            for (int i = 0; i < n; ++i) {
                QString s;
                const int len = pick(9);
                for (int j = 0; j < len; ++j)
                    s += chars[pick(8)];
                lines << s;
            }
            const bool pattern = pick(2) == 1;
            QString target;
            const int parts = 1 + pick(3);
            for (int j = 0; j < parts; ++j)
                target += pattern ? patternPieces[pick(12)] : plainPieces[pick(8)];
            const bool wholeWord = pick(3) == 0;
            const bool matchCase = pick(2) == 0;
            const int32_t sl = 1 + pick(n);
            // Reaches one line past the module at most: with n 3 and sl 2, pick(3) gives 0 to 2
            // and el is 2 to 4.
            const int32_t el = sl + pick(n - sl + 2);  // sometimes past the module
            const int32_t sc = 1 + pick(8);
            const int32_t ec = 1 + pick(20);
            auto f = MakeModule(lines);
            // Find overwrites its range with the match, so it gets copies; the originals are still
            // needed for the reference and the message.
            int32_t a = sl, b = sc, c = el, d = ec;
            const bool got = f.module->Find(target, a, b, c, d, wholeWord, matchCase, pattern);
            // An end line past the module means the end of the last line, whatever ec says. The
            // reference gets line n and column 1000 for that, far beyond eight characters.
            const Hit want =
                Reference(lines, target, sl, sc, el > n ? n : el, el > n ? 1000 : ec, wholeWord, matchCase, pattern);
            const std::string what =
                QStringLiteral("acp %1 lines [%2] target \"%3\" from %4,%5 to %6,%7 ww %8 mc %9 pat %10")
                    .arg(acp)
                    .arg(lines.join("|"), target)
                    .arg(sl)
                    .arg(sc)
                    .arg(el)
                    .arg(ec)
                    .arg(wholeWord)
                    .arg(matchCase)
                    .arg(pattern)
                    .toStdString();
            ASSERT_EQ(got, want.found) << what;
            if (got) {
                ++found;
                ASSERT_EQ(a, want.line) << what;
                // A match never spans lines, so its end line equals its start line.
                ASSERT_EQ(c, want.line) << what;
                ASSERT_EQ(b, want.start) << what;
                ASSERT_EQ(d, want.end) << what;
            }
        }
    }
    EXPECT_GT(found, 300);  // the generated cases do find things
}
