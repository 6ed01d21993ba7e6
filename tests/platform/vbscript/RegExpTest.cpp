/*
 * Runs tables of patterns through RegExp and compares matches, replacements and errors with what
 * is expected. Configure sets the four properties of an object, and ExecuteAll flattens its
 * matches into plain values that can be compared and printed. Positions and lengths count UTF-16
 * units from 0. A bad pattern raises vb::Error when it is used, not when it is assigned, so the
 * error tests wrap the calls of Test, Execute and Replace.
 */
#include "vbscript/RegExp.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

using vbscript::RegExp;

namespace {

// The tables fill this by position: {} searches globally, {false} takes the first match only,
// {true, true} adds multi-line and {true, false, true} ignores case. A new field must go at the
// end, or the rows change their meaning.
struct Flags {
    bool global = true;
    bool multiline = false;
    bool ignoreCase = false;
};

// One match in a form that can be written in a table and compared; the comparison is what lets
// EXPECT_EQ work on whole vectors.
struct Found {
    int32_t firstIndex;
    int32_t length;
    QString value;
    bool operator==(const Found& o) const
    {
        return firstIndex == o.firstIndex && length == o.length && value == o.value;
    }
};

// GoogleTest finds this function by its name and argument type and prints a failed match as
// (1,2,"xx") instead of as raw bytes.
void PrintTo(const Found& f, std::ostream* os)
{
    *os << "(" << f.firstIndex << "," << f.length << ",\"" << f.value.toStdString() << "\")";
}

// Sets all four properties, so an object that was used before keeps nothing of its earlier
// settings.
void Configure(RegExp& re, const QString& pattern, Flags f)
{
    re.setPattern(pattern);
    re.setGlobal(f.global);
    re.setMultiline(f.multiline);
    re.setIgnoreCase(f.ignoreCase);
}

std::vector<Found> ExecuteAll(RegExp& re, const QString& text)
{
    std::vector<Found> out;
    // The collection returned by Execute is a temporary, which the range-based loop keeps alive
    // until it ends.
    for (const vbscript::Match m : re.Execute(text))
        out.push_back({m.FirstIndex(), m.Length(), m.Value()});
    return out;
}

// Anything after it in a text lies two positions further on: in "x", smile, "y" the y is at 3.
const QString kSmile = QString::fromUcs4(U"\U0001F600");  // two UTF-16 units

// An empty expected list means that nothing matches, and Test must then give false.
struct ExecuteCase {
    const char* name;
    QString pattern;
    Flags flags;
    QString text;
    std::vector<Found> expected;
};

}  // namespace

TEST(RegExpExecute, FindsWhatJavaScriptFinds)
{
    // In multi-line mode CR LF is one line end: "Dim a" fills 0 to 4, CR LF 5 and 6, so the second
    // line starts at 7. An empty match moves the search on by one unit, but not into a CR LF: x*
    // on "a\r\nb" matches at 0, 1, 3 and 4, and 2 is left out. On "axxb" it gives the empty match
    // at 0, "xx" at 1, then empty ones at 3 and 4.
    const std::vector<ExecuteCase> cases = {
        {"global takes every match", "a", {}, "banana", {{1, 1, "a"}, {3, 1, "a"}, {5, 1, "a"}}},
        {"no global takes the first", "a", {false}, "banana", {{1, 1, "a"}}},
        {"no match", "q", {}, "banana", {}},
        {"multi-line ^ at each line, CR LF ends",
         "^Dim \\w",
         {true, true},
         "Dim a\r\nDim b\r\n  Dim c\nDim d",
         {{0, 5, "Dim a"}, {7, 5, "Dim b"}, {22, 5, "Dim d"}}},
        {"single-line ^ only at the start", "^Dim \\w", {true, false}, "Dim a\r\nDim b", {{0, 5, "Dim a"}}},
        {"multi-line $ before CR, LF and the end",
         "b$",
         {true, true},
         "ab\r\ncb\ndb",
         {{1, 1, "b"}, {5, 1, "b"}, {8, 1, "b"}}},
        {"single-line $ only at the very end", "b$", {true, false}, "ab\r\ncb\n", {}},
        {"single-line $ at the end", "b$", {true, false}, "ab\r\ncb", {{5, 1, "b"}}},
        {"no line start between CR and LF", "^$", {true, true}, "a\r\n\r\nb", {{3, 0, ""}}},
        {"dot skips CR and LF", ".", {}, "a\rb\nc", {{0, 1, "a"}, {2, 1, "b"}, {4, 1, "c"}}},
        {"ignore case", "dim", {true, false, true}, "Dim DIM dim", {{0, 3, "Dim"}, {4, 3, "DIM"}, {8, 3, "dim"}}},
        {"match case", "dim", {true, false, false}, "Dim DIM dim", {{8, 3, "dim"}}},
        {"Chinese counts one unit each", "中文", {}, "ab中文cd中文", {{2, 2, "中文"}, {6, 2, "中文"}}},
        {"after a surrogate pair", "y", {}, "x" + kSmile + "y", {{3, 1, "y"}}},
        {"surrogate pair matched by its units",
         "\\uD83D\\uDE00",
         {},
         "x" + kSmile + "y" + kSmile,
         {{1, 2, kSmile}, {4, 2, kSmile}}},
        {"dot takes one unit of a pair", ".", {}, kSmile, {{0, 1, kSmile.left(1)}, {1, 1, kSmile.mid(1)}}},
        {"empty matches between and at the end", "x*", {}, "axxb", {{0, 0, ""}, {1, 2, "xx"}, {3, 0, ""}, {4, 0, ""}}},
        {"after an empty match the search moves on one unit", "x*|b", {}, "b", {{0, 0, ""}, {1, 0, ""}}},
        {"empty pattern", "", {}, "ab", {{0, 0, ""}, {1, 0, ""}, {2, 0, ""}}},
        {"no empty match inside a CR LF", "x*", {}, "a\r\nb", {{0, 0, ""}, {1, 0, ""}, {3, 0, ""}, {4, 0, ""}}},
        {"an empty line between two CR LF", "^[ \\t]*$", {true, true}, "a\r\n\r\nb", {{3, 0, ""}}},
        {"empty text", "x*", {}, "", {{0, 0, ""}}},
        {"look-behind sees the text before a later start", "(?<=a)b", {}, "abab", {{1, 1, "b"}, {3, 1, "b"}}},
        {"\\x and \\u escapes", "\\x41\\u0042", {}, "zAB", {{1, 2, "AB"}}},
        {"[^] takes any unit", "[^]", {}, "a\nb", {{0, 1, "a"}, {1, 1, "\n"}, {2, 1, "b"}}},
        {"[] takes nothing", "[]", {}, "abc", {}},
        {"back reference to an unset group is empty", "(a)?b\\1", {}, "b", {{0, 1, "b"}}},
        {"\\w is ASCII", "\\w+", {}, "ab中文_1", {{0, 2, "ab"}, {4, 2, "_1"}}},
        {"\\s is ASCII white space", "\\s", {}, "a\tb\u3000c", {{1, 1, "\t"}}},
        {"ignore case folds accented letters", "é", {true, false, true}, "xÉ", {{1, 1, "É"}}},
        {"ignore case folds full-width letters", "ａｂ", {true, false, true}, "ＡＢ", {{0, 2, "ＡＢ"}}},
        {"ignore case in a Cyrillic range", "[а-я]+", {true, false, true}, "ЖУК", {{0, 3, "ЖУК"}}},
        {"\\W is not a word unit", "\\W", {}, "a中", {{1, 1, "中"}}},
        {"\\w inside a class is ASCII", "[\\w]", {}, "中a", {{1, 1, "a"}}},
        {"\\W inside a class", "[\\W]", {}, "a中", {{1, 1, "中"}}},
        {"\\d is ASCII",
         "\\d",
         {},
         "\u0663"
         "5",
         {{1, 1, "5"}}},
        {"\\D inside a class", "[\\D]+", {}, "12ab3", {{2, 2, "ab"}}},
        {"\\S inside a class", "[\\S]+", {}, " ab ", {{1, 2, "ab"}}},
        {"\\b is an ASCII word boundary", "\\bab\\b", {}, "中ab中", {{1, 2, "ab"}}},
        {"\\B between ASCII word units", "a\\Bb", {}, "ab a b", {{0, 2, "ab"}}},
        {"[\\b] is a backspace", "[\\b]", {}, "a\bb", {{1, 1, "\b"}}},
        {"\\v is the vertical tab", "\\v", {}, "a\nb\x0B", {{3, 1, "\x0B"}}},
        {"unknown letter escapes are the letter", "\\A\\Qz", {}, "xAQz", {{1, 3, "AQz"}}},
        {"a hyphen after a set in a class is a hyphen", "[\\d-z]", {}, "a-5z", {{1, 1, "-"}, {2, 1, "5"}, {3, 1, "z"}}},
        {"a hyphen before a set in a class is a hyphen", "[a-\\w]", {}, "-a中", {{0, 1, "-"}, {1, 1, "a"}}},
        {"ranges stay ranges", "[a-c\\d]+", {}, "xab9cz", {{1, 4, "ab9c"}}},
        {"named groups and their back references",
         "(?<q>['\"])\\w*\\k<q>",
         {},
         "x = \"ab\" & 'c'",
         {{4, 4, "\"ab\""}, {11, 3, "'c'"}}},
        {"no POSIX classes: [ is literal in a class", "[[:alph]]", {}, "[:a]", {{2, 2, "a]"}}},
    };
    for (const ExecuteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each row, so that no row depends on the one before.
        RegExp re;
        Configure(re, c.pattern, c.flags);
        EXPECT_EQ(ExecuteAll(re, c.text), c.expected);
        // Test has to agree with Execute on every row, including those whose only matches are
        // empty.
        EXPECT_EQ(re.Test(c.text), !c.expected.empty());
    }
}

TEST(RegExpExecute, SubMatchesGiveEachGroupAndEmptyForUnset)
{
    RegExp re;
    // The third group is optional, so one pattern gives both a match that leaves it unset and one
    // that fills it.
    Configure(re, "(\\d+)\\.(\\d+)(x)?", {});
    auto matches = re.Execute("v 1.22 and 3.4x");
    ASSERT_EQ(matches.Count(), 2);

    vbscript::SubMatches first = matches.Item(0).SubMatches();
    ASSERT_EQ(first.Count(), 3);
    EXPECT_EQ(first.Item(0), "1");
    EXPECT_EQ(first.Item(1), "22");
    EXPECT_EQ(first.Item(2), "");
    // The text of an unset group is empty; IsSet is what tells it from a group that matched
    // nothing.
    EXPECT_FALSE(first.IsSet(2));

    vbscript::SubMatches second = matches.Item(1).SubMatches();
    EXPECT_EQ(second.Item(0), "3");
    EXPECT_EQ(second.Item(1), "4");
    EXPECT_EQ(second.Item(2), "x");
    EXPECT_TRUE(second.IsSet(2));
    EXPECT_EQ(matches.Item(1).Value(), "3.4x");
    EXPECT_EQ(matches.Item(1).FirstIndex(), 11);

    // The version number in a longer run: the first match, four groups.
    Configure(re, "(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)", {true, true});
    // The four groups take 1, 02, 3 and 4. What remains is ".5", too short for a second match, so
    // the count is 1 although the search is global.
    auto version = re.Execute("Version: 1.02.3.4.5\r\n");
    ASSERT_EQ(version.Count(), 1);
    auto groups = version.Item(0).SubMatches();
    EXPECT_EQ(QStringList({groups.Item(0), groups.Item(1), groups.Item(2), groups.Item(3)}).join('.'), "1.02.3.4");
}

TEST(RegExpExecute, OutOfRangeItemsRaiseError5)
{
    RegExp re;
    Configure(re, "(a)", {});
    auto matches = re.Execute("aa");
    ASSERT_EQ(matches.Count(), 2);
    // Items count from 0, so with two matches -1 and 2 are the nearest indexes on either side of
    // the valid ones.
    for (int32_t bad : {-1, 2}) {
        try {
            matches.Item(bad);
            ADD_FAILURE() << "Item(" << bad << ") did not raise";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), 5);
        }
    }
    auto sub = matches.Item(0).SubMatches();
    // The pattern has one group and that is item 0. The whole match is not counted among the
    // groups, so item 1 is already out of range.
    EXPECT_THROW(sub.Item(1), vb::Error);
    EXPECT_THROW(sub.Item(-1), vb::Error);
}

TEST(RegExpExecute, MatchesOutliveTheTextAndTheObject)
{
    // Declared outside the block, so that the matches are read after both the text and the RegExp
    // have been destroyed.
    std::optional<vbscript::MatchCollection> matches;
    {
        QString text = "one two";
        RegExp re;
        Configure(re, "\\w+", {});
        matches = re.Execute(text);
        // If the matches looked into the caller's text, the first value would now begin with X.
        text[0] = u'X';  // the caller changes its text afterwards
    }
    ASSERT_EQ(matches->Count(), 2);
    EXPECT_EQ(matches->Item(0).Value(), "one");
    EXPECT_EQ(matches->Item(1).Value(), "two");
}

TEST(RegExpExecute, ChangingAPropertyTakesEffectOnTheNextUse)
{
    RegExp re;
    Configure(re, "^a", {true, false, false});
    const QString text = "b\r\nA\r\na";
    // Without multi-line, ^ holds only at 0, where the text has a "b".
    EXPECT_EQ(re.Execute(text).Count(), 0);
    re.setMultiline(true);
    EXPECT_EQ(ExecuteAll(re, text), (std::vector<Found>{{6, 1, "a"}}));
    re.setIgnoreCase(true);
    // The lines start at 0, 3 and 6. With case ignored the capital A at 3 joins the match at 6.
    EXPECT_EQ(ExecuteAll(re, text), (std::vector<Found>{{3, 1, "A"}, {6, 1, "a"}}));
    // Only the pattern changes; multi-line and ignoring case stay as they were set.
    re.setPattern("^b");
    EXPECT_EQ(ExecuteAll(re, text), (std::vector<Found>{{0, 1, "b"}}));
    re.setGlobal(false);
    re.setPattern("^.");
    // "^." would match at the start of all three lines, so a single result shows that the change
    // of global took effect together with the new pattern.
    EXPECT_EQ(ExecuteAll(re, text), (std::vector<Found>{{0, 1, "b"}}));
}

TEST(RegExpExecute, ManyLinesInOneExecute)
{
    QString text;
    const int lines = 20000;
    for (int i = 0; i < lines; ++i)
        text += (i % 3 == 0 ? QStringLiteral("    Dim x%1 As Long\r\n") : QStringLiteral("    x = x + %1\r\n")).arg(i);
    RegExp re;
    Configure(re, "^\\s*Dim (\\w+)", {true, true, true});
    auto matches = re.Execute(text);
    // This is 20000 / 3 rounded up: 20002 / 3 gives 6667.
    ASSERT_EQ(matches.Count(), (lines + 2) / 3);
    const vbscript::Match last = matches.Item(matches.Count() - 1);
    // The last multiple of 3 below 20000: 19999 / 3 is 6666 in whole numbers, times 3 is 19998.
    EXPECT_EQ(last.SubMatches().Item(0), QStringLiteral("x%1").arg((lines - 1) / 3 * 3));
    // Cutting the text at the reported position must give the match again, which would show any
    // drift of the offsets over the many lines.
    EXPECT_EQ(text.mid(last.FirstIndex(), last.Length()), last.Value());
}

namespace {

// The last three fields are all texts, so their order matters when adding a row: the input, the
// replacement, then the result.
struct ReplaceCase {
    const char* name;
    QString pattern;
    Flags flags;
    QString text;
    QString replacement;
    QString expected;
};

}  // namespace

TEST(RegExpReplace, ReplacesWithEveryToken)
{
    // Ten groups make $10 a real group, for comparison with the row in which only one exists.
    const QString tenGroups = "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)";
    // Two digits are read as one group number only if that group exists. With ten groups $10 is
    // "j", while $11 falls back to $1 followed by a 1 and gives "a1"; with one group $10 gives
    // "a0". A number without a group stays as written. Empty matches insert text without removing
    // any: x* on "axxb" puts a dash before a, one for "xx", one before b and one at the end,
    // giving "-a--b-".
    const std::vector<ReplaceCase> cases = {
        {"global replaces all", "a", {}, "banana", "o", "bonono"},
        {"no global replaces the first", "a", {false}, "banana", "o", "bonana"},
        {"no match gives the text", "q", {}, "banana", "o", "banana"},
        {"groups swap", "(\\w+) (\\w+)", {}, "John Smith", "$2 $1", "Smith John"},
        {"$& is the match", "b", {}, "banana", "[$&]", "[b]anana"},
        {"$` is the text before", "n", {false}, "banana", "<$`>", "ba<ba>ana"},
        {"$' is the text after", "n", {false}, "banana", "<$'>", "ba<ana>ana"},
        {"$$ is a dollar", "a", {false}, "a", "$$", "$"},
        {"$0 is literal", "a", {}, "a", "$0", "$0"},
        {"$1 without a group is literal", "a", {}, "a", "$1", "$1"},
        {"$2 beyond the groups is literal", "(a)", {}, "a", "$2", "$2"},
        {"$10 with one group is $1 then 0", "(a)", {}, "a", "$10", "a0"},
        {"$10 with ten groups", tenGroups, {}, "abcdefghij", "$10", "j"},
        {"$11 with ten groups is $1 then 1", tenGroups, {}, "abcdefghij", "$11", "a1"},
        {"$01 is group 1", "(a)", {}, "a", "[$01]", "[a]"},
        {"unset group gives nothing", "(a)?b", {}, "b", "[$1]", "[]"},
        {"a lone dollar at the end", "a", {}, "a", "x$", "x$"},
        {"unknown token is literal", "a", {}, "a", "$x$", "$x$"},
        {"empty matches everywhere", "x*", {}, "abc", "-", "-a-b-c-"},
        {"empty and full matches", "x*", {}, "axxb", "-", "-a--b-"},
        {"empty matches keep CR LF whole", "x*", {}, "a\r\nb", "-", "-a-\r\n-b-"},
        {"multi-line end of every line", "$", {true, true}, "a\r\nb\r\n", ";", "a;\r\nb;\r\n;"},
        {"look-behind across later starts", "(?<=a)b", {}, "abab", "X", "aXaX"},
        {"multi-line line starts", "^", {true, true}, "a\r\nb\nc", "> ", "> a\r\n> b\n> c"},
        {"single-line start once", "^", {true, false}, "a\r\nb", "> ", "> a\r\nb"},
        {"ignore case", "DIM", {true, false, true}, "Dim x: dim y", "Private", "Private x: Private y"},
        {"Chinese", "文", {}, "中文文", "字", "中字字"},
        {"replacement grows the text", "(\\w)", {}, "ab", "$1$1$&", "aaabbb"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        RegExp re;
        Configure(re, c.pattern, c.flags);
        EXPECT_EQ(re.Replace(c.text, c.replacement), c.expected);
    }
}

TEST(RegExpErrors, InvalidPatternsRaise5017WithTheReason)
{
    // Unclosed and unopened brackets, a quantifier with nothing to repeat or doubled, reversed
    // bounds and a trailing backslash.
    const std::vector<QString> patterns = {"(", "a)", "[a", "*a", "a{2,1}", "[z-a]", "\\", "(?<n", "a**"};
    for (const QString& p : patterns) {
        SCOPED_TRACE(p.toStdString());
        RegExp re;
        re.setPattern(p);  // assigning never fails
        re.setGlobal(true);
        int raised = 0;
        // The three rounds go through Test, Execute and Replace on the same object. Each must
        // raise again; the failure of the first use must not let the later ones pass.
        for (int use = 0; use < 3; ++use) {
            try {
                if (use == 0)
                    re.Test("abc");
                else if (use == 1)
                    re.Execute("abc");
                else
                    re.Replace("abc", "x");
            } catch (const vb::Error& e) {
                ++raised;
                EXPECT_EQ(e.Number(), vbscript::rxerr::SyntaxError);
                EXPECT_TRUE(e.Description().startsWith("Syntax error in regular expression: ")) << e.what();
                EXPECT_TRUE(e.Description().contains("at position")) << e.what();
                // The fixed opening is 36 characters long and "at position" another 11, so more
                // than 50 requires some reason besides.
                EXPECT_GT(e.Description().size(), 50) << e.what();
            }
        }
        EXPECT_EQ(raised, 3);
        // The object recovers once the pattern is valid.
        re.setPattern("b");
        // An earlier failure must not stick to the object.
        EXPECT_TRUE(re.Test("abc"));
    }
}

TEST(RegExpErrors, PositionOfTheFaultIsReported)
{
    {
        // Positions count in the pattern as written.
        RegExp re;
        // The pattern has 7 characters. The missing bracket is noticed at its end, which is
        // position 8 when counting from 1.
        re.setPattern("\\d\\w\\b[");
        try {
            re.Test("x");
            // Lets the test go on to the second pattern even if this one raises nothing.
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_TRUE(e.Description().contains("position 8")) << e.what();
        }
    }
    RegExp re;
    // Again one past the end: five characters, position 6. The reason must also name what is
    // missing.
    re.setPattern("ab(cd");
    try {
        re.Test("x");
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_TRUE(e.Description().contains("position 6")) << e.what();
        EXPECT_TRUE(e.Description().contains("parenthesis")) << e.what();
    }
}

TEST(RegExpErrors, RunawayBacktrackingRaisesInsteadOfHanging)
{
    RegExp re;
    // A run of 40 a's can be split into ones and twos in 165580141 ways, and the b after it makes
    // $ fail for every one of them. A plain backtracking search would try them all.
    re.setPattern("(a|aa)+$");
    re.setGlobal(true);
    const QString text = QString(40, u'a') + "b";
    try {
        re.Test(text);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        // The search is given up with an error; returning false would claim that the text had been
        // searched to the end.
        EXPECT_EQ(e.Number(), 28);
        EXPECT_TRUE(e.Description().startsWith("Out of stack space")) << e.what();
    }
    re.setPattern("a+$");
    // The same object and text work again with a pattern that needs little backtracking. The
    // result is false because the text ends in b.
    EXPECT_FALSE(re.Test(text));
}

TEST(RegExpErrors, AReplacementLongerThanMemoryHoldsRaisesInsteadOfCrashing)
{
    // Every position of the text matches, and each match is replaced by the text after it,
    // twice: about 10^8 characters asked for by a template of four.
    RegExp re;
    // An empty pattern matches at each position and at the end, so 10000 characters give 10001
    // matches.
    re.setPattern("");
    re.setGlobal(true);
    const QString text(10000, u'x');
    try {
        // The texts after the matches are 10000, 9999 and so on down to 0 characters long,
        // 50005000 together. The template asks for each of them twice, which makes 100010000.
        re.Replace(text, "$'$'");
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        // The size of the result has to end in this error, which a caller can catch like any other
        // vb::Error.
        EXPECT_EQ(e.Number(), vb::rt::OutOfMemory);
        EXPECT_TRUE(e.Description().startsWith("Out of memory")) << e.what();
    }
    // Below the limit the same template works.
    EXPECT_EQ(re.Replace("ab", "[$']"), "[ab]a[b]b[]");
}
