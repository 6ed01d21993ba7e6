/*
 * Connects a caller to the clicks of one control by making an event object and registering it with
 * that control.
 */
#include "host/HostEvents.h"

#include "host/HostCommandBarControl.h"
#include "host/HostCommandBarEvents.h"
#include "host/HostError.h"

namespace host {

std::shared_ptr<vbide::CommandBarEvents> HostEvents::CommandBarEvents(
    const std::shared_ptr<vbide::CommandBarControl>& control)
{
    if (!control)
        RaiseHostError(vb::rt::ObjectRequired, QStringLiteral("CommandBarEvents needs a command-bar control"));
    auto own = std::dynamic_pointer_cast<HostCommandBarControl>(control);
    if (!own)
        RaiseHostError(vb::rt::TypeMismatch, QStringLiteral("the control does not belong to this host"));
    auto events = std::make_shared<HostCommandBarEvents>();
    // The control stores its event objects as weak pointers, so the caller must hold on to the
    // returned one to keep receiving clicks.
    own->AddEvents(events);
    return events;
}

}  // namespace host
