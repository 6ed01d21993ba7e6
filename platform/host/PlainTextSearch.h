#pragma once
// The host's search for a plain text in a long text (a module's joined code): the same
// matches as QStringMatcher with the same case sensitivity, found by first looking, many
// characters at a time, for places where the text's first and last characters stand, and
// comparing only there, character by character. Without match case a character stands for
// every character that folds to the same one (at most three); where the first or the last
// character has more, or is half of a surrogate pair, the search is QStringMatcher's alone,
// and where another character does, QStringMatcher compares the places.
#include <QString>
#include <QStringMatcher>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

namespace host {

class PlainTextSearch {
public:
    // The text to find and the case sensitivity; the same values keep what was prepared.
    void Prepare(const QString& target, Qt::CaseSensitivity cs);
    // The index of the first match at or after `from` that lies wholly in `text`, or -1.
    qsizetype IndexIn(QStringView text, qsizetype from) const;

private:
    // The characters that compare equal to one character of the target (at most three).
    struct Choices {
        std::array<char16_t, 3> units{};
        bool Has(char16_t c) const { return c == units[0] || c == units[1] || c == units[2]; }
    };
    static bool ChoicesOf(char16_t c, Qt::CaseSensitivity cs, Choices& out);
    bool At(QStringView text, qsizetype i) const;

    QStringMatcher m_matcher;
    bool m_filtered = false;  // whether the first and last characters sift the places first
    Choices m_first;
    Choices m_last;
    // The choices of every character of the target, when each has some: a place is then
    // compared with them, without the matcher.
    std::vector<Choices> m_all;
};

}  // namespace host
