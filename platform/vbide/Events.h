#pragma once
// The host's event sources.
#include "vbide/HostObject.h"

#include <memory>

namespace vbide {

class CommandBarControl;
class CommandBarEvents;

class Events : public HostObject {
public:
    // An event source that raises Click for every click on `control`; nothing raises error 5.
    virtual std::shared_ptr<vbide::CommandBarEvents> CommandBarEvents(
        const std::shared_ptr<CommandBarControl>& control) = 0;
};

}  // namespace vbide
