#pragma once
// VB's control-character constants, as characters.
#include <QChar>

namespace vb {

constexpr QChar vbTab = QChar(9);
constexpr QChar vbLf = QChar(10);
constexpr QChar vbCr = QChar(13);

}  // namespace vb
