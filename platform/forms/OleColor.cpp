/*
 * Converts between the 32-bit colour numbers of VB properties and QColor; the top bit tells a
 * system colour from a plain one.
 */
#include "forms/OleColor.h"

#include "vbrt/Error.h"
#include "win32/Gdi.h"

namespace vb::forms {

QColor ColorFromOle(int32_t oleColor)
{
    const auto value = static_cast<uint32_t>(oleColor);
    if (value & 0x80000000u) {
        const uint32_t index = value & 0x00FFFFFFu;
        // 0x80000005 passes as index 5, while 0x81000005 raises because of the extra bit.
        if ((value & 0x7F000000u) != 0 || index > 30)
            RaiseRuntime(rt::InvalidPropertyValue);
        return win32::ColorFromColorref(win32::GetSysColor(static_cast<int>(index)));
    }
    if (value > 0x00FFFFFFu)
        RaiseRuntime(rt::InvalidPropertyValue);
    return win32::ColorFromColorref(value);
}

int32_t OleFromColor(const QColor& color)
{
    return static_cast<int32_t>(win32::ColorrefFromColor(color) & 0x00FFFFFFu);
}

}  // namespace vb::forms
