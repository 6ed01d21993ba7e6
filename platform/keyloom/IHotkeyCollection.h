#pragma once
// The hotkeys of a manager, in the order they were added.
#include "keyloom/IHotkey.h"

#include "com/IDispatchLike.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace keyloom {

class IHotkeyCollection {
public:
    virtual ~IHotkeyCollection() = default;
    // A new hotkey: when its key is pressed (and BeforeProcess does not cancel) the manager
    // calls the public method `MethodName` of `Object` by name, without arguments.
    // `Object` is an observer: it must outlive the manager, or stop it first (the usual case:
    // the object owns the manager). The shared_ptr form keeps only a weak reference; a call
    // to an object that is gone raises 91 to the manager.
    virtual std::shared_ptr<IHotkey> Add(const QString& Description, com::IDispatchLike* Object,
                                         const QString& MethodName, int32_t KeyCode, int32_t Shift) = 0;
    virtual std::shared_ptr<IHotkey> Add(const QString& Description, const std::shared_ptr<com::IDispatchLike>& Object,
                                         const QString& MethodName, int32_t KeyCode, int32_t Shift) = 0;
    virtual int32_t Count() const = 0;
    // 1-based; raises 9 outside 1..Count.
    virtual std::shared_ptr<IHotkey> Item(int32_t Index) const = 0;
    virtual void Remove(int32_t Index) = 0;
    virtual void Clear() = 0;
};

}  // namespace keyloom
