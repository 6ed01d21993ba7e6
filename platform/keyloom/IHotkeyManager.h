#pragma once
// The hotkey manager: watches every key pressed in the host process between Start and Stop
// and runs the hotkey of that key.
//
// For a pressed hotkey it raises BeforeProcess(key code, shift, Cancel) and, unless a handler
// set Cancel, calls the hotkey's method by name on its object. A hotkey's key is taken from the
// keyboard before the host's own shortcuts see it. Errors raised by a handler or by the method
// stay inside the manager (the key press cannot carry them anywhere); they become the current
// error (vb::Err) and are reported by the implementation.
//
// LoadAll asks the keeper for each hotkey's key (LoadHotkey with the hotkey's key name and
// its default key, the one it was added with) and sets what it answers; a text that is no
// key leaves the hotkey's key as it is. SaveAll hands each hotkey's key to the keeper.
// Discard undoes the changes made through an editor control since one was last bound.
#include "keyloom/IHotkeyCollection.h"
#include "keyloom/IHotkeyKeeper.h"

#include "vbrt/Event.h"

#include <QVariant>

#include <cstdint>

namespace keyloom {

class IHotkeyManager {
public:
    virtual ~IHotkeyManager() = default;

    virtual IHotkeyCollection& Hotkeys() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool Started() const = 0;
    virtual void LoadAll(IHotkeyKeeper& Keeper, const QVariant& Info = QVariant()) = 0;
    virtual void SaveAll(IHotkeyKeeper& Keeper, const QVariant& Info = QVariant()) = 0;
    virtual void Discard() = 0;

    vb::Event<int32_t /*vkCode*/, int32_t /*Shift*/, bool& /*Cancel*/> BeforeProcess;
};

}  // namespace keyloom
