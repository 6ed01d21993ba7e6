#pragma once
// VB's font object (StdFont): the font a program copies out of a control's Font property and
// keeps on its own, with the properties VB gives it. Changing a copy leaves the control alone.
#include <QFont>
#include <QString>

#include <cstdint>

namespace vb::forms {

struct StdFont {
    bool Bold = false;
    // The character set of the face (a Windows character set value: 0 ANSI, 134 GB2312...).
    int16_t Charset = 0;
    bool Italic = false;
    QString Name;
    // Points; VB keeps it as a Currency (four decimals).
    double Size = 0;
    bool Strikethrough = false;
    bool Underline = false;
    int16_t Weight = 400;

    // A copy of a Qt font, as VB hands out a control's font. The character set is the one of
    // the installed face that stands for the font's name: GB2312 for a face that writes
    // simplified Chinese, Big5, Shift-JIS and Hangul for the other East Asian scripts, ANSI
    // otherwise.
    static StdFont FromFont(const QFont& font);
};

}  // namespace vb::forms
