#include "core/search/TextPositions.h"

#include "vbrt/Error.h"

#include <algorithm>
#include <cstdint>

TextPositions::TextPositions(int32_t baseLine, const QString& text, int32_t offset) : mlngBaseLine(baseLine)
{
    const qsizetype n = text.size();
    if (static_cast<int64_t>(offset) + n > INT32_MAX)
        vb::RaiseRuntime(vb::rt::Overflow);
    // The runtime's own character search, many characters at a time.
    const QStringView view(text);
    for (qsizetype i = view.indexOf(u'\n'); i >= 0; i = view.indexOf(u'\n', i + 1))
        mvecLF.push_back(offset + static_cast<int32_t>(i) + 1);
}

void TextPositions::Locate(int32_t p, int32_t& line, int32_t& column) const
{
    if (p < 0)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    // The LFs before p: an LF at p itself ends the line p lies on. Positions mostly come in
    // the order of the text, a few lines apart: the look starts where the last one ended.
    const size_t n = mvecLF.size();
    size_t k = mlngHint <= n && (mlngHint == 0 || mvecLF[mlngHint - 1] < p) ? mlngHint : 0;
    int steps = 0;
    while (k < n && mvecLF[k] < p) {
        if (++steps > 8) {
            k = static_cast<size_t>(std::lower_bound(mvecLF.begin() + static_cast<std::ptrdiff_t>(k), mvecLF.end(), p) -
                                    mvecLF.begin());
            break;
        }
        ++k;
    }
    mlngHint = k;
    const int64_t y = static_cast<int64_t>(mlngBaseLine) + static_cast<int64_t>(k);
    if (y > INT32_MAX)
        vb::RaiseRuntime(vb::rt::Overflow);
    line = static_cast<int32_t>(y);
    column = k > 0 ? p - mvecLF[k - 1] : p;
}
