#pragma once
// One hotkey of the manager: a described command (a public method of an object, called by
// name without arguments) and the key that runs it.
//
// Keys are Windows virtual-key codes (65 "A", 188 comma, 112 F1, ...) with VB's shift mask
// (1 Shift, 2 Ctrl, 4 Alt); key code 0 is no key, and a hotkey without a key never runs.
#include <QString>

#include <cstdint>

namespace keyloom {

class IHotkey {
public:
    virtual ~IHotkey() = default;
    virtual QString Description() const = 0;
    virtual QString MethodName() const = 0;
    virtual int32_t KeyCode() const = 0;
    virtual int32_t Shift() const = 0;
    // Sets the key; (0, any) is no key. A code outside 0..255 or a shift outside 0..7 raises 380.
    virtual void SetKey(int32_t keyCode, int32_t shift) = 0;
    // The key as text ("Ctrl+Q", "Ctrl+Shift+F3", "" for none).
    virtual QString KeyText() const = 0;
    // The key as it was given when the hotkey was added.
    virtual QString DefaultKeyText() const = 0;
    // The name the keeper stores this hotkey's key under.
    virtual QString KeyName() const = 0;
};

}  // namespace keyloom
