#pragma once
// The controls of one command bar, in order.
#include "vbide/HostObject.h"
#include "vbide/VBIDEConstants.h"

#include <cstdint>
#include <memory>

namespace vbide {

class CommandBar;
class CommandBarControl;

class CommandBarControls : public HostObject {
public:
    virtual int32_t Count() = 0;
    virtual std::shared_ptr<CommandBarControl> Item(int32_t index) = 0;  // 1-based; error 9 outside
    // A new control of `type` (1: a button) before the control at `before` (0: at the end).
    // A temporary control is not kept beyond this session of the host.
    virtual std::shared_ptr<CommandBarControl> Add(MsoControlType type = msoControlButton, int32_t before = 0,
                                                   bool temporary = false) = 0;
    virtual std::shared_ptr<CommandBar> Parent() = 0;
};

}  // namespace vbide
