#pragma once
// Qt input translated to what VB events carry: key codes, shift bits, mouse buttons.
#include <Qt>

#include <cstdint>

class QKeyEvent;

namespace vb::forms {

// The VB key code of a key (vbKeyReturn, vbKeyA, vbKeyF1, ...); 0 for a key VB has no code for.
int16_t VbKeyCode(const QKeyEvent& event);
int16_t VbKeyCode(int qtKey, bool keypad = false);
// The Qt key of a VB key code (0 when it has none).
int QtKey(int16_t vbKeyCode);
// vbShiftMask, vbCtrlMask and vbAltMask.
int16_t VbShift(Qt::KeyboardModifiers modifiers);
// The Qt cursor of a MousePointer value (vbArrow, vbHourglass, ...; vbDefault and vbCustom
// give the arrow: the caller uses the default or its MouseIcon for those).
Qt::CursorShape CursorShapeOf(int16_t mousePointer);
// vbLeftButton, vbRightButton and vbMiddleButton: of one button, or of the buttons held down.
int16_t VbButton(Qt::MouseButton button);
int16_t VbButtons(Qt::MouseButtons buttons);

}  // namespace vb::forms
