/*
 * Models one command-bar control, whose properties report changes to the host and whose clicks go
 * to event objects and then to an action. Execute and Click both end in RaiseClick, but Execute
 * raises an error where Click returns false. After Delete the object may live on in a caller's
 * hands, and its property calls then raise an error through CheckAlive.
 */
#include "host/HostCommandBarControl.h"

#include "host/HostCommandBarControls.h"
#include "host/HostCommandBarEvents.h"
#include "host/HostError.h"
#include "host/HostVBE.h"

#include <algorithm>

namespace host {

HostCommandBarControl::HostCommandBarControl(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostCommandBarControls> controls,
                                             vbide::MsoControlType type, bool temporary)
    : m_vbe(std::move(vbe)), m_controls(std::move(controls)), m_type(type), m_temporary(temporary)
{
}

void HostCommandBarControl::CheckAlive() const
{
    if (m_deleted)
        RaiseHostError(vb::rt::InvalidProcedureCall, QStringLiteral("the command-bar control has been deleted"));
}

void HostCommandBarControl::Notify(int change)
{
    if (auto vbe = m_vbe.lock())
        vbe->CommandBarControlChanged(shared_from_this(), static_cast<ControlChange>(change));
}

QString HostCommandBarControl::Caption()
{
    CheckAlive();
    return m_caption;
}

void HostCommandBarControl::SetCaption(const QString& caption)
{
    CheckAlive();
    // Setting the same value again sends no notice, so a listener that writes the value back does
    // not start a loop.
    if (m_caption == caption)
        return;
    m_caption = caption;
    Notify(static_cast<int>(ControlChange::Changed));
}

bool HostCommandBarControl::Visible()
{
    CheckAlive();
    return m_visible;
}

void HostCommandBarControl::SetVisible(bool visible)
{
    CheckAlive();
    if (m_visible == visible)
        return;
    m_visible = visible;
    Notify(static_cast<int>(ControlChange::Changed));
}

bool HostCommandBarControl::Enabled()
{
    CheckAlive();
    return m_enabled;
}

void HostCommandBarControl::SetEnabled(bool enabled)
{
    CheckAlive();
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Notify(static_cast<int>(ControlChange::Changed));
}

QString HostCommandBarControl::Tag()
{
    CheckAlive();
    return m_tag;
}

void HostCommandBarControl::SetTag(const QString& tag)
{
    CheckAlive();
    // Stored without a notice to the host, unlike caption, visibility and enabled state.
    m_tag = tag;
}

vbide::MsoControlType HostCommandBarControl::Type()
{
    CheckAlive();
    return m_type;
}

int32_t HostCommandBarControl::Index()
{
    CheckAlive();
    auto controls = m_controls.lock();
    // 0 means the control list no longer exists.
    return controls ? controls->IndexOf(this) : 0;
}

std::shared_ptr<vbide::CommandBar> HostCommandBarControl::Parent()
{
    CheckAlive();
    auto controls = m_controls.lock();
    return controls ? controls->Parent() : nullptr;
}

void HostCommandBarControl::Delete(bool /*temporary*/)
{
    CheckAlive();
    auto self = shared_from_this();  // the bar drops its reference below
    // Set before the removal and the notice, so code reached from either already finds the control
    // deleted, and a second Delete raises an error.
    m_deleted = true;
    if (auto controls = m_controls.lock())
        controls->Remove(this);
    Notify(static_cast<int>(ControlChange::Deleted));
}

void HostCommandBarControl::Execute()
{
    CheckAlive();
    if (!m_enabled)
        RaiseHostError(vb::rt::InvalidProcedureCall, QStringLiteral("the control \"%1\" is disabled").arg(m_caption));
    RaiseClick();
}

bool HostCommandBarControl::Click()
{
    if (m_deleted || !m_visible || !m_enabled)
        return false;
    RaiseClick();
    return true;
}

void HostCommandBarControl::AddEvents(const std::shared_ptr<HostCommandBarEvents>& events)
{
    // Drops entries whose event objects are gone, so the list does not grow with each request.
    m_events.erase(std::remove_if(m_events.begin(), m_events.end(), [](const auto& w) { return w.expired(); }),
                   m_events.end());
    m_events.push_back(events);
}

void HostCommandBarControl::RaiseClick()
{
    // Keeps the control alive while handlers run, since one of them may delete it.
    auto self = shared_from_this();
    bool handled = false;
    bool cancelDefault = false;
    const auto sources = m_events;  // a handler may ask for more event objects
    for (const auto& weak : sources)
        if (auto events = weak.lock())
            events->Click.Raise(self, handled, cancelDefault);
    // The action runs after the handlers, and only cancelDefault holds it back; handled has no
    // effect here.
    if (m_action && !cancelDefault)
        m_action();
}

}  // namespace host
