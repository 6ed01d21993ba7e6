#pragma once
// The hotkey editor control: lists a manager's hotkeys (function and key) and lets the user
// give the selected function a key by pressing it, or take its key away. Bound to a manager
// it shows and edits that manager's hotkeys; its changes go to the manager at once and the
// manager's Discard drops them again. Four captions: the function column, the hotkey field,
// the Add button and the Remove button.
#include "keyloom/IHotkeyManager.h"

#include <QString>

#include <memory>

namespace keyloom {

class IHotkeyEditor {
public:
    virtual ~IHotkeyEditor() = default;
    virtual void Bind(const std::shared_ptr<IHotkeyManager>& Manager) = 0;
    virtual void Unbind() = 0;

    virtual QString FunctionCaption() const = 0;
    virtual void SetFunctionCaption(const QString& caption) = 0;
    virtual QString HotkeyCaption() const = 0;
    virtual void SetHotkeyCaption(const QString& caption) = 0;
    virtual QString AddCaption() const = 0;
    virtual void SetAddCaption(const QString& caption) = 0;
    virtual QString RemoveCaption() const = 0;
    virtual void SetRemoveCaption(const QString& caption) = 0;
};

}  // namespace keyloom
