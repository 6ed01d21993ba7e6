#pragma once
// VB's Screen object: the twips of one pixel and the size of the screen in twips.
// (sizes read from the primary QScreen)

namespace vb {

class ScreenObject {
public:
    // Fifteen twips per pixel, the 96 dots-per-inch measure the system's layouts assume.
    int TwipsPerPixelX() const { return 15; }
    int TwipsPerPixelY() const { return 15; }
    // The primary screen's size in twips (0 without a screen).
    int Width() const;
    int Height() const;
};

const ScreenObject& Screen();

}  // namespace vb
