#include "host/HostCommandBarControls.h"

#include "host/HostCommandBar.h"
#include "host/HostCommandBarControl.h"
#include "host/HostError.h"
#include "host/HostVBE.h"

#include <algorithm>

namespace host {

int32_t HostCommandBarControls::Count()
{
    return static_cast<int32_t>(m_list.size());
}

std::shared_ptr<vbide::CommandBarControl> HostCommandBarControls::Item(int32_t index)
{
    if (index < 1 || index > Count())
        RaiseHostError(vb::rt::SubscriptOutOfRange,
                       QStringLiteral("there is no control %1 on the bar (it has %2)").arg(index).arg(Count()));
    return m_list[static_cast<size_t>(index - 1)];
}

std::shared_ptr<vbide::CommandBarControl> HostCommandBarControls::Add(vbide::MsoControlType type, int32_t before,
                                                                      bool temporary)
{
    if (type != vbide::msoControlButton)
        RaiseHostError(vb::rt::InvalidProcedureCall,
                       QStringLiteral("control type %1 cannot be added; only buttons (1) can").arg(type));
    if (before < 0 || before > Count() + 1)
        RaiseHostError(
            vb::rt::InvalidProcedureCall,
            QStringLiteral("a control cannot go before position %1 (the bar has %2)").arg(before).arg(Count()));
    auto control = std::make_shared<HostCommandBarControl>(m_vbe, weak_from_this(), type, temporary);
    if (before == 0 || before == Count() + 1)
        m_list.push_back(control);
    else
        m_list.insert(m_list.begin() + (before - 1), control);
    if (auto vbe = m_vbe.lock())
        vbe->CommandBarControlChanged(control, ControlChange::Added);
    return control;
}

std::shared_ptr<HostCommandBarControl> HostCommandBarControls::AddButton(const QString& caption, int32_t before)
{
    auto control = std::static_pointer_cast<HostCommandBarControl>(Add(vbide::msoControlButton, before, false));
    // Add has already raised Added by now, so listeners of that event run before this caption is
    // set.
    control->SetCaption(caption);
    return control;
}

std::shared_ptr<vbide::CommandBar> HostCommandBarControls::Parent()
{
    return m_bar.lock();
}

int32_t HostCommandBarControls::IndexOf(const HostCommandBarControl* control) const
{
    for (size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i].get() == control)
            return static_cast<int32_t>(i + 1);
    // Positions start at 1, so 0 can only mean that the control is not on this bar.
    return 0;
}

void HostCommandBarControls::Remove(const HostCommandBarControl* control)
{
    // Raises no event itself, and an unknown pointer leaves the list as it was.
    m_list.erase(std::remove_if(m_list.begin(), m_list.end(), [&](const auto& c) { return c.get() == control; }),
                 m_list.end());
}

}  // namespace host
