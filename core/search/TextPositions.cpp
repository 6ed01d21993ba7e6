/*
 * Turns character positions in a module text into line and column by recording where its LFs lie
 * once and then binary-searching that list on every lookup.
 */
#include "core/search/TextPositions.h"

#include "vbrt/Error.h"

#include <algorithm>
#include <cstdint>

TextPositions::TextPositions(int32_t baseLine, const QString& text, int32_t offset) : mlngBaseLine(baseLine)
{
    const char16_t* d = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    if (static_cast<int64_t>(offset) + n > INT32_MAX)
        vb::RaiseRuntime(vb::rt::Overflow);
    for (qsizetype i = 0; i < n; ++i)
        if (d[i] == u'\n')
            mvecLF.push_back(offset + static_cast<int32_t>(i) + 1);
}

void TextPositions::Locate(int32_t p, int32_t& line, int32_t& column) const
{
    if (p < 0)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    // The LFs before p: an LF at p itself ends the line p lies on.
    const auto k = std::lower_bound(mvecLF.begin(), mvecLF.end(), p) - mvecLF.begin();
    const int64_t y = static_cast<int64_t>(mlngBaseLine) + k;
    if (y > INT32_MAX)
        vb::RaiseRuntime(vb::rt::Overflow);
    line = static_cast<int32_t>(y);
    column = k > 0 ? p - mvecLF[static_cast<size_t>(k - 1)] : p;
}
