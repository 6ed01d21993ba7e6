#pragma once
// One control (a button) of a command bar.
#include "vbide/HostObject.h"
#include "vbide/VBIDEConstants.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace vbide {

class CommandBar;

class CommandBarControl : public HostObject {
public:
    virtual QString Caption() = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual bool Visible() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool Enabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual QString Tag() = 0;
    virtual void SetTag(const QString& tag) = 0;
    virtual MsoControlType Type() = 0;
    // 1-based position on its bar.
    virtual int32_t Index() = 0;
    virtual std::shared_ptr<CommandBar> Parent() = 0;
    // Removes the control from its bar; a deleted control raises error 5 when used.
    virtual void Delete(bool temporary = false) = 0;
    // Runs the control as a click would.
    virtual void Execute() = 0;
};

}  // namespace vbide
