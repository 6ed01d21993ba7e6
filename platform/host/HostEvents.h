#pragma once
#include "vbide/Events.h"

namespace host {

// The host's event sources.
class HostEvents : public vbide::Events {
public:
    std::shared_ptr<vbide::CommandBarEvents> CommandBarEvents(
        const std::shared_ptr<vbide::CommandBarControl>& control) override;
};

}  // namespace host
