// The replace text's escapes (\t, \r, \n, \\) decoded from any text.
// Input: the flags byte (unused), then the text as UTF-8.
#include "FuzzSupport.h"

#include "core/support/Utilities.h"
#include "vbrt/Error.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Input in(data, size, 1);
    const QString text = in.Text(0);
    Utilities u;
    try {
        const QString decoded = u.ReplaceSpecialChar(text);
        // Each escape turns two characters into one or none; nothing else changes.
        if (decoded.size() > text.size())
            std::abort();
        if (!text.contains(u'\\') && decoded != text)
            std::abort();
    } catch (const vb::Error& e) {
        // Only a text too long for VB's loop counter is refused.
        if (e.Number() != vb::rt::Overflow)
            std::abort();
    }
    return 0;
}
