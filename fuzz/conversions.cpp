// VB's text-to-number and text-to-date conversions on any text, and CStr's text read back.
// Input: flags (bits 0-1 choose the regional settings), then the text.
#include "FuzzSupport.h"

#include "vbrt/Conversions.h"
#include "vbrt/Error.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    const fuzz::Input in(data, size, 1);
    static const QLocale::Language languages[] = {QLocale::English, QLocale::German, QLocale::Chinese, QLocale::French};
    static const QLocale::Territory territories[] = {QLocale::UnitedStates, QLocale::Germany, QLocale::China,
                                                     QLocale::France};
    const int region = in.flags & 3;
    QLocale::setDefault(QLocale(languages[region], territories[region]));
    const QString text = in.Text(0);
    try {
        const double d = vb::CDbl(text);
        // What CStr writes reads back to the same Double within its 15 digits.
        if (std::isfinite(d)) {
            const double back = vb::CDbl(vb::CStr(d));
            if (std::fabs(back - d) > std::fabs(d) * 1e-14)
                std::abort();
        }
    } catch (const vb::Error&) {
    }
    try {
        (void)vb::CInt(text);
    } catch (const vb::Error&) {
    }
    try {
        (void)vb::CLng(text);
    } catch (const vb::Error&) {
    }
    try {
        (void)vb::CBool(text);
    } catch (const vb::Error&) {
    }
    try {
        const QDateTime date = vb::CDate(text);
        // A date read from text is written as text that reads back to the same date.
        const QDateTime back = vb::CDate(vb::CStr(date));
        if (back != date && !(back.isValid() && date.isValid() && back.toSecsSinceEpoch() == date.toSecsSinceEpoch()))
            std::abort();
        (void)vb::CDbl(date);
    } catch (const vb::Error&) {
    }
    return 0;
}
