/*
 * Turns a wildcard pattern into a row of tokens once, in the constructor, and runs it over text as
 * a state machine without backtracking. State k means that the first k tokens have matched, and
 * just the earliest start is kept per state, which is enough for the leftmost match. Search seeds
 * the starts, has Advance take one character and Closure step over stars, and records the ends
 * reached. It is const but overwrites the mutable state arrays, so two searches must not run on
 * one object at the same time.
 */
#include "host/WildcardPattern.h"

#include "vbrt/Error.h"

#include <algorithm>
#include <limits>

namespace host {

namespace {

// No partial match in this state.
constexpr qsizetype None = std::numeric_limits<qsizetype>::max();

}  // namespace

WildcardPattern::WildcardPattern(const QString& pattern, bool matchCase) : m_pattern(pattern), m_matchCase(matchCase)
{
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = pattern[i].unicode();
        Token t;
        switch (c) {
        case u'*':
            if (!m_tokens.empty() && m_tokens.back().kind == Kind::Star)
                continue;  // ** is *
            t.kind = Kind::Star;
            break;
        case u'?': t.kind = Kind::AnyChar; break;
        case u'#': t.kind = Kind::Digit; break;
        case u'[':
            // ReadList leaves i on the closing bracket, and the loop's ++i then steps past it.
            if (!ReadList(pattern, i, t))
                continue;  // [] matches the empty text
            break;
        default:
            t.kind = Kind::Literal;
            t.ch = Fold(c);
            break;
        }
        m_tokens.push_back(std::move(t));
    }
    // One state more than there are tokens: the last one is the complete match. An empty pattern
    // has that single state and matches the empty text.
    m_cur.resize(m_tokens.size() + 1);
    m_next.resize(m_tokens.size() + 1);
}

bool WildcardPattern::ReadList(const QString& pattern, qsizetype& i, Token& t) const
{
    const qsizetype n = pattern.size();
    qsizetype j = i + 1;
    t.kind = Kind::Set;
    if (j < n && pattern[j] == u'!') {
        t.negated = true;
        ++j;
    }
    bool closed = false;
    while (j < n) {
        char16_t a = pattern[j].unicode();
        if (a == u']') {
            closed = true;
            break;
        }
        // A dash makes a range only between two characters. In [a-] the bracket follows the dash,
        // so a and - are two single characters; in [-a] the dash comes first and is single too.
        if (j + 2 < n && pattern[j + 1] == u'-' && pattern[j + 2] != u']') {
            char16_t b = pattern[j + 2].unicode();
            char16_t lo = Fold(a), hi = Fold(b);
            // The ends are compared after folding: [Z-a] is in order when case counts, but becomes
            // z-a and raises when it does not.
            if (lo > hi)
                throw vb::Error(vb::rt::InvalidPatternString, QStringLiteral("VBIDE"),
                                QStringLiteral("Invalid pattern string: the range %1-%2 in \"%3\" runs backwards")
                                    .arg(QChar(a), QChar(b), pattern));
            t.ranges.push_back({lo, hi});
            j += 3;
        } else {
            t.ranges.push_back({Fold(a), Fold(a)});
            ++j;
        }
    }
    if (!closed)
        throw vb::Error(
            vb::rt::InvalidPatternString, QStringLiteral("VBIDE"),
            QStringLiteral("Invalid pattern string: \"%1\" opens a list with [ and never closes it").arg(pattern));
    i = j;
    if (t.ranges.empty() && !t.negated)
        return false;
    if (t.ranges.empty() && t.negated) {
        t.kind = Kind::AnyChar;  // [!] is any character
        t.negated = false;
    }
    return true;
}

// Pattern and text go through the same folding, so comparing the results is enough. It works on
// single UTF-16 units, and a character stored as a surrogate pair takes two ? to match.
char16_t WildcardPattern::Fold(char16_t c) const
{
    if (m_matchCase)
        return c;
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return QChar(c).toLower().unicode();
}

bool WildcardPattern::Accepts(const Token& t, char16_t c) const
{
    switch (t.kind) {
    case Kind::Literal: return Fold(c) == t.ch;
    case Kind::AnyChar: return true;
    case Kind::Digit: return c >= u'0' && c <= u'9';
    case Kind::Star: return true;
    case Kind::Set: {
        const char16_t f = Fold(c);
        bool in = false;
        for (const Range& r : t.ranges)
            if (f >= r.from && f <= r.to) {
                in = true;
                break;
            }
        return in != t.negated;
    }
    }
    return false;
}

void WildcardPattern::Closure(std::vector<qsizetype>& starts) const
{
    // A star may match nothing: what stands before it also stands after it.
    const size_t m = m_tokens.size();
    // Going upwards carries a start through in one pass; the smaller start wins.
    for (size_t k = 0; k < m; ++k)
        if (m_tokens[k].kind == Kind::Star && starts[k] < starts[k + 1])
            starts[k + 1] = starts[k];
}

bool WildcardPattern::CanMatchEmpty() const
{
    for (const Token& t : m_tokens)
        if (t.kind != Kind::Star)
            return false;
    return true;
}

QChar WildcardPattern::FirstLiteral() const
{
    if (!m_tokens.empty() && m_tokens.front().kind == Kind::Literal)
        return QChar(m_tokens.front().ch);
    return QChar();
}

bool WildcardPattern::Advance(char16_t c, qsizetype bestStart) const
{
    // One character on: every partial match that can take it.
    const size_t m = m_tokens.size();
    std::fill(m_next.begin(), m_next.end(), None);
    bool alive = false;
    for (size_t k = 0; k < m; ++k) {
        const qsizetype s = m_cur[k];
        if (s == None || s > bestStart)
            continue;  // a later start cannot beat the match found
        const Token& t = m_tokens[k];
        // A star stays in its state and takes the character; any other token moves on to k + 1 if
        // it accepts it. m + 1 is no state and marks a partial match that ends here.
        const size_t to = t.kind == Kind::Star ? k : (Accepts(t, c) ? k + 1 : m + 1);
        if (to <= m && s < m_next[to]) {
            m_next[to] = s;
            alive = true;
        }
    }
    Closure(m_next);
    m_cur.swap(m_next);
    return alive;
}

bool WildcardPattern::Search(QStringView text, qsizetype from, qsizetype limit, bool wholeWord, bool passFrom,
                             qsizetype& matchStart, qsizetype& matchEnd) const
{
    const size_t m = m_tokens.size();
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype len = text.size();
    auto isWord = [](char16_t c) { return c == u'_' || QChar(c).isLetterOrNumber(); };
    // Both tests look at the whole text, so a word that began before from or runs on past limit
    // still counts as touching.
    auto startOk = [&](qsizetype s) { return !wholeWord || s == 0 || !isWord(p[s - 1]); };
    auto endOk = [&](qsizetype e) { return (!passFrom || e > from) && (!wholeWord || e == len || !isWord(p[e])); };
    const QChar first = FirstLiteral();
    const QStringView searchable = text.left(limit);

    std::fill(m_cur.begin(), m_cur.end(), None);
    qsizetype bestStart = None, bestEnd = -1;
    bool alive = false;  // some partial match is under way
    // The limit itself is visited because a match may end there. With a*b over xaabb the scan
    // jumps to 1, completes a match from 1 at position 4, goes on because the star is still open,
    // and ends with 1 to 5.
    for (qsizetype pos = from; pos <= limit; ++pos) {
        if (!alive && bestStart == None && !first.isNull()) {
            // Nothing under way: jump to where a match can begin.
            pos = searchable.indexOf(first, pos, m_matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
            if (pos < 0)
                break;
        }
        // Once a match is found a later start could only lose, so none is seeded.
        if (bestStart == None && startOk(pos)) {
            if (pos < m_cur[0])
                m_cur[0] = pos;
            Closure(m_cur);
        }
        if (m_cur[m] != None && endOk(pos)) {
            if (m_cur[m] < bestStart) {
                bestStart = m_cur[m];
                bestEnd = pos;
            } else if (m_cur[m] == bestStart) {
                bestEnd = pos;
            }
        }
        if (pos == limit)
            break;
        alive = Advance(p[pos], bestStart);
        if (!alive && bestStart != None)
            break;
    }
    if (bestStart == None)
        return false;
    matchStart = bestStart;
    matchEnd = bestEnd;
    return true;
}

}  // namespace host
