#pragma once
// The keeper of the hotkeys' keys: the hotkey manager reads and writes each hotkey's key
// through it (IHotkeyManager::LoadAll, SaveAll). `Info` is what the caller of LoadAll or
// SaveAll passed along; `FuncName` names the hotkey (one name per hotkey, stable between
// runs); `DefaultValue` and `Value` are keys in the manager's text form ("Ctrl+Q", "" for none).
#include <QString>
#include <QVariant>

namespace keyloom {

class IHotkeyKeeper {
public:
    virtual ~IHotkeyKeeper() = default;
    // The stored key text of `FuncName`, or `DefaultValue` when none is stored.
    virtual QString LoadHotkey(const QVariant& Info, const QString& FuncName, const QString& DefaultValue) = 0;
    virtual void SaveHotkey(const QVariant& Info, const QString& FuncName, const QString& Value) = 0;
};

}  // namespace keyloom
