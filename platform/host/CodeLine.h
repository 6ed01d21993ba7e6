#pragma once
// One line of a code module as the host stores it: the text and whether every character of
// it is ASCII, so that host columns of the line need no code-page look-up.
#include <QString>

#include <utility>

namespace host {

struct CodeLine {
    QString text;
    bool ascii = true;

    CodeLine() = default;
    explicit CodeLine(QString t) : text(std::move(t)), ascii(IsAscii(text)) {}

    static bool IsAscii(const QString& s)
    {
        const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
        const qsizetype n = s.size();
        char16_t acc = 0;
        for (qsizetype i = 0; i < n; ++i)
            acc |= p[i];
        return acc < 0x80;
    }
};

}  // namespace host
