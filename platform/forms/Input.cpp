/*
 * Translates between Qt's key, modifier, cursor and button values and the ones VB code expects,
 * with no state beyond a constant table. Letters, digits and function keys are converted by offset
 * within their runs; keys that fit no run or special case are looked up in kKeys, which VbKeyCode
 * reads from Qt to VB and QtKey the other way. The two are not exact inverses, because several Qt
 * keys share a VB code. A value without a counterpart gives 0, or the arrow for a cursor.
 */
#include "forms/Input.h"

#include "forms/Constants.h"

#include <QKeyEvent>

namespace vb::forms {

namespace {

struct KeyPair {
    int qt;
    int16_t vb;
};

// Row order matters where two Qt keys share a VB code, because QtKey takes the first match: 186
// gives Key_Semicolon, not Key_Colon, and vbKeyReturn gives Key_Return, not Key_Enter. The
// unshifted key therefore stands before its shifted partner.
const KeyPair kKeys[] = {
    {Qt::Key_Backspace, vbKeyBack},
    {Qt::Key_Tab, vbKeyTab},
    {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn},
    {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},
    {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},
    {Qt::Key_CapsLock, vbKeyCapital},
    {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},
    {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
    {Qt::Key_Help, 47},
    {Qt::Key_Print, 42},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Menu, 93},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

}  // namespace

int16_t VbKeyCode(int key, bool keypad)
{
    // The keypad must be tested before the general ranges: 5 on the keypad gives vbKeyNumpad0 + 5,
    // while the same Qt key without the flag gives vbKey0 + 5. Keypad keys not named here, such as
    // Enter or the arrows, fall through and get the same code as on the main keyboard.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return static_cast<int16_t>(vbKeyNumpad0 + (key - Qt::Key_0));
        switch (key) {
        case Qt::Key_Asterisk: return vbKeyMultiply;
        case Qt::Key_Plus: return vbKeyAdd;
        case Qt::Key_Minus: return vbKeySubtract;
        case Qt::Key_Period: return vbKeyDecimal;
        case Qt::Key_Slash: return vbKeyDivide;
        default: break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<int16_t>(vbKeyA + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<int16_t>(vbKey0 + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return static_cast<int16_t>(vbKeyF1 + (key - Qt::Key_F1));
    // Shifted digits still report their digit key, as a keyboard's scan code would.
    switch (key) {
    case Qt::Key_Exclam: return vbKey0 + 1;
    case Qt::Key_At: return vbKey0 + 2;
    case Qt::Key_NumberSign: return vbKey0 + 3;
    case Qt::Key_Dollar: return vbKey0 + 4;
    case Qt::Key_Percent: return vbKey0 + 5;
    case Qt::Key_AsciiCircum: return vbKey0 + 6;
    case Qt::Key_Ampersand: return vbKey0 + 7;
    // Reached only without the keypad flag; the keypad's asterisk has already returned
    // vbKeyMultiply.
    case Qt::Key_Asterisk: return vbKey0 + 8;
    case Qt::Key_ParenLeft: return vbKey0 + 9;
    case Qt::Key_ParenRight: return vbKey0;
    default: break;
    }
    for (const auto& k : kKeys)
        if (k.qt == key)
            return k.vb;
    return 0;
}

int16_t VbKeyCode(const QKeyEvent& event)
{
    return VbKeyCode(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

int QtKey(int16_t code)
{
    if (code >= vbKeyA && code <= vbKeyZ)
        return Qt::Key_A + (code - vbKeyA);
    if (code >= vbKey0 && code <= vbKey9)
        return Qt::Key_0 + (code - vbKey0);
    // 15 past F1 is F16, the same upper end as in VbKeyCode.
    if (code >= vbKeyF1 && code <= vbKeyF1 + 15)
        return Qt::Key_F1 + (code - vbKeyF1);
    // Numpad digits come back as the plain digit keys, so the keypad distinction is lost:
    // vbKeyNumpad0 + 7 gives Key_7.
    if (code >= vbKeyNumpad0 && code <= vbKeyNumpad0 + 9)
        return Qt::Key_0 + (code - vbKeyNumpad0);
    for (const auto& k : kKeys)
        if (k.vb == code)
            return k.qt;
    return 0;
}

// The bits combine, so Shift with Ctrl gives vbShiftMask | vbCtrlMask. Other modifiers, the keypad
// flag among them, are ignored.
int16_t VbShift(Qt::KeyboardModifiers m)
{
    int16_t s = 0;
    if (m.testFlag(Qt::ShiftModifier))
        s |= vbShiftMask;
    if (m.testFlag(Qt::ControlModifier))
        s |= vbCtrlMask;
    if (m.testFlag(Qt::AltModifier))
        s |= vbAltMask;
    return s;
}

Qt::CursorShape CursorShapeOf(int16_t pointer)
{
    switch (pointer) {
    case vbArrow: return Qt::ArrowCursor;
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbSizePointer:
    case vbSizeAll: return Qt::SizeAllCursor;
    case vbSizeNESW: return Qt::SizeBDiagCursor;
    case vbSizeNS: return Qt::SizeVerCursor;
    case vbSizeNWSE: return Qt::SizeFDiagCursor;
    case vbSizeWE: return Qt::SizeHorCursor;
    case vbUpArrow: return Qt::UpArrowCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbNoDrop: return Qt::ForbiddenCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    case vbArrowQuestion: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

int16_t VbButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

// Left and right held together give vbLeftButton | vbRightButton; a move with no button down gives
// 0.
int16_t VbButtons(Qt::MouseButtons b)
{
    int16_t r = 0;
    if (b.testFlag(Qt::LeftButton))
        r |= vbLeftButton;
    if (b.testFlag(Qt::RightButton))
        r |= vbRightButton;
    if (b.testFlag(Qt::MiddleButton))
        r |= vbMiddleButton;
    return r;
}

}  // namespace vb::forms
