#include "host/WildcardPattern.h"

#include "vbrt/Error.h"

#include <algorithm>

namespace host {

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
        case u'[': {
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
                if (j + 2 < n && pattern[j + 1] == u'-' && pattern[j + 2] != u']') {
                    char16_t b = pattern[j + 2].unicode();
                    char16_t lo = Fold(a), hi = Fold(b);
                    if (lo > hi)
                        throw vb::Error(93, QStringLiteral("VBIDE"),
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
                throw vb::Error(93, QStringLiteral("VBIDE"),
                                QStringLiteral("Invalid pattern string: \"%1\" opens a list with [ and never closes it")
                                    .arg(pattern));
            i = j;
            if (t.ranges.empty() && !t.negated)
                continue;  // [] matches the empty text
            if (t.ranges.empty() && t.negated) {
                t.kind = Kind::AnyChar;  // [!] is any character
                t.negated = false;
            }
            break;
        }
        default:
            t.kind = Kind::Literal;
            t.ch = Fold(c);
            break;
        }
        m_tokens.push_back(std::move(t));
    }
    m_cur.resize(m_tokens.size() + 1);
    m_next.resize(m_tokens.size() + 1);
}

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

void WildcardPattern::Closure(std::vector<uint8_t>& states) const
{
    // A star may match nothing: its state also stands in the state after it.
    const size_t m = m_tokens.size();
    for (size_t k = 0; k < m; ++k)
        if (states[k] && m_tokens[k].kind == Kind::Star)
            states[k + 1] = 1;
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

void WildcardPattern::MatchEnds(QStringView text, qsizetype start, qsizetype limit, std::vector<qsizetype>& ends) const
{
    ends.clear();
    const size_t m = m_tokens.size();
    std::fill(m_cur.begin(), m_cur.end(), 0);
    m_cur[0] = 1;
    Closure(m_cur);
    if (m_cur[m])
        ends.push_back(start);
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype pos = start; pos < limit; ++pos) {
        std::fill(m_next.begin(), m_next.end(), 0);
        bool any = false;
        const char16_t c = p[pos];
        for (size_t k = 0; k < m; ++k) {
            if (!m_cur[k])
                continue;
            const Token& t = m_tokens[k];
            if (t.kind == Kind::Star) {
                m_next[k] = 1;
                any = true;
            } else if (Accepts(t, c)) {
                m_next[k + 1] = 1;
                any = true;
            }
        }
        if (!any)
            break;
        Closure(m_next);
        m_cur.swap(m_next);
        if (m_cur[m])
            ends.push_back(pos + 1);
    }
    std::reverse(ends.begin(), ends.end());
}

}  // namespace host
