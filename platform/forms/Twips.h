#pragma once
// Twips, VB's unit of length: 1440 to the inch, 15 to a pixel on this platform's 96-dpi screen.
#include <QtGlobal>

#include <cstdint>

namespace vb::forms {

constexpr int32_t TwipsPerPixel = 15;

// Twips to whole pixels, rounded to the nearest pixel as VB places a window.
inline int PixelsFromTwips(double twips)
{
    return qRound(twips / TwipsPerPixel);
}
inline int32_t TwipsFromPixels(double pixels)
{
    return static_cast<int32_t>(qRound(pixels * TwipsPerPixel));
}

}  // namespace vb::forms
