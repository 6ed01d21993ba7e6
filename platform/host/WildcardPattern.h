#pragma once
// The host's pattern search: * any run of characters, ? any one character, # one digit,
// [list] one character of the list, [!list] one character not in it; a list holds single
// characters and ranges such as a-z. Every other character stands for itself. A match never
// crosses a line.
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace host {

class WildcardPattern {
public:
    // Raises error 93 for a list without its closing bracket.
    WildcardPattern(const QString& pattern, bool matchCase);

    const QString& Pattern() const { return m_pattern; }
    bool MatchCase() const { return m_matchCase; }
    // Whether the pattern can match the empty text.
    bool CanMatchEmpty() const;

    // The leftmost match in text[from, limit), and of those starting there the longest, in
    // one pass over the text. With `wholeWord` no word character may touch the match; with
    // `passFrom` an empty match at `from` does not count.
    bool Search(QStringView text, qsizetype from, qsizetype limit, bool wholeWord, bool passFrom, qsizetype& matchStart,
                qsizetype& matchEnd) const;
    // The first character a match must start with, or a null QChar when it can start with
    // more than one.
    QChar FirstLiteral() const;

private:
    enum class Kind : uint8_t { Literal, AnyChar, Digit, Star, Set };
    struct Range {
        char16_t from;
        char16_t to;
    };
    struct Token {
        Kind kind;
        bool negated = false;
        char16_t ch = 0;
        std::vector<Range> ranges;
    };

    bool Accepts(const Token& t, char16_t c) const;
    char16_t Fold(char16_t c) const;
    void Closure(std::vector<qsizetype>& starts) const;
    // Reads the list that opens at pattern[i] into `t` and leaves `i` on its closing bracket;
    // false for a list that matches the empty text. Raises error 93 for a bad list.
    bool ReadList(const QString& pattern, qsizetype& i, Token& t) const;
    // Takes every partial match in m_cur that can still beat a match starting at `bestStart`
    // one character on, over `c`, leaving them in m_cur; whether any is still under way.
    bool Advance(char16_t c, qsizetype bestStart) const;

    QString m_pattern;
    bool m_matchCase;
    std::vector<Token> m_tokens;
    // Per state of the pattern: the earliest start of a partial match in that state.
    mutable std::vector<qsizetype> m_cur;
    mutable std::vector<qsizetype> m_next;
};

}  // namespace host
