#pragma once
// The click events of one command-bar control. Keep the object to keep receiving them.
#include "vbide/HostObject.h"
#include "vbrt/Event.h"

#include <memory>

namespace vbide {

class CommandBarControl;

class CommandBarEvents : public HostObject {
public:
    // Click(the control, handled, cancel default): raised once per click.
    vb::Event<std::shared_ptr<CommandBarControl>, bool&, bool&> Click;
};

}  // namespace vbide
