#pragma once
// A window of the host: the main frame, a code window, a tool window...
#include "vbide/HostObject.h"
#include "vbide/VBIDEConstants.h"

#include <QString>
#include <memory>

namespace vbide {

class Windows;

class Window : public HostObject {
public:
    virtual QString Caption() = 0;
    virtual vbext_WindowType Type() = 0;
    virtual bool Visible() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual vbext_WindowState WindowState() = 0;
    virtual void SetWindowState(vbext_WindowState state) = 0;
    // A code window closes; a tool window hides and can be shown again.
    virtual void Close() = 0;
    virtual void SetFocus() = 0;
    virtual std::shared_ptr<Windows> Collection() = 0;
};

}  // namespace vbide
