/*
 * Builds a command bar together with its control list and answers queries from stored fields.
 */
#include "host/HostCommandBar.h"

#include "host/HostCommandBarControls.h"

namespace host {

std::shared_ptr<HostCommandBar> HostCommandBar::Create(std::weak_ptr<HostVBE> vbe, const QString& name)
{
    std::shared_ptr<HostCommandBar> bar(new HostCommandBar(name));
    // The list takes the bar as an argument, so the bar must exist first.
    bar->m_controls = std::make_shared<HostCommandBarControls>(std::move(vbe), bar);
    return bar;
}

QString HostCommandBar::Name()
{
    return m_name;
}

bool HostCommandBar::Visible()
{
    return m_visible;
}

std::shared_ptr<vbide::CommandBarControls> HostCommandBar::Controls()
{
    return m_controls;
}

}  // namespace host
