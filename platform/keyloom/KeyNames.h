#pragma once
// Keys of the hotkey component: Windows virtual-key codes with VB's shift mask, from Qt's key
// events, and the text form the keeper stores.
//
// Text form: the modifiers in the order Ctrl, Shift, Alt, then the key, joined by "+":
// "Ctrl+Q", "Ctrl+,", "Ctrl+Shift+F3", "Alt+NumAdd", "" for no key. Letters and digits are
// themselves, punctuation keys their unshifted character (US layout), the others a name
// ("Space", "Enter", "Esc", "Tab", "Backspace", "Insert", "Delete", "Home", "End", "PageUp",
// "PageDown", "Left", "Up", "Right", "Down", "Pause", "PrintScreen", "Menu", "F1".."F24",
// "Num0".."Num9", "NumMultiply", "NumAdd", "NumSubtract", "NumDecimal", "NumDivide"), and a
// key without a name "#" and its code ("#146"). Reading accepts any order of modifiers,
// "Control" for "Ctrl", and any letter case.
#include <QString>
#include <Qt>

#include <cstdint>

namespace keyloom {

constexpr int32_t ShiftMask = 1;
constexpr int32_t CtrlMask = 2;
constexpr int32_t AltMask = 4;

// The virtual-key code of a Qt key (0 for a modifier alone and keys without one). A shifted
// character gives the key it is on ("!" is the 1 key, "<" the comma key).
int32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// VB's shift mask of Qt's modifiers.
int32_t ShiftOf(Qt::KeyboardModifiers modifiers);

QString KeyText(int32_t keyCode, int32_t shift);
// The modifiers alone, as the text form starts with them ("Ctrl+Shift+").
QString ModifierText(int32_t shift);
// False for a text that is no key; "" is no key and reads as (0, 0).
bool ParseKeyText(const QString& text, int32_t& keyCode, int32_t& shift);

}  // namespace keyloom
