#pragma once
// The host's command bars (menus and toolbars).
#include "vbide/HostObject.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace vbide {

class CommandBar;

class CommandBars : public HostObject {
public:
    virtual int32_t Count() = 0;
    virtual std::shared_ptr<CommandBar> Item(int32_t index) = 0;  // 1-based; error 9 outside
    // The bar of that name ("Add-Ins"), or nothing when there is none.
    virtual std::shared_ptr<CommandBar> Item(const QString& name) = 0;
};

}  // namespace vbide
