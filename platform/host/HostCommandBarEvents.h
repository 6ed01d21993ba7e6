#pragma once
#include "vbide/CommandBarEvents.h"

namespace host {

// The click events of one command-bar control.
class HostCommandBarEvents : public vbide::CommandBarEvents {};

}  // namespace host
