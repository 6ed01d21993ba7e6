#pragma once
// OLE colours, as VB controls take them in their colour properties: 0x00BBGGRR for a plain
// colour, 0x800000nn for system colour nn (vbWindowBackground is 0x80000005, ...).
#include <QColor>

#include <cstdint>

namespace vb::forms {

constexpr int32_t vbBlack = 0x000000;
constexpr int32_t vbRed = 0x0000FF;
constexpr int32_t vbGreen = 0x00FF00;
constexpr int32_t vbBlue = 0xFF0000;
constexpr int32_t vbWhite = 0xFFFFFF;
constexpr int32_t vbWindowBackground = static_cast<int32_t>(0x80000005u);
constexpr int32_t vbWindowText = static_cast<int32_t>(0x80000008u);
constexpr int32_t vbButtonFace = static_cast<int32_t>(0x8000000Fu);

// The colour an OLE colour stands for; a system colour is read from the palette now.
QColor ColorFromOle(int32_t oleColor);
// The plain OLE colour of `color` (alpha dropped).
int32_t OleFromColor(const QColor& color);

}  // namespace vb::forms
