/*
 * Keeps the host's projects in the order they were appended and finds them by 1-based position or
 * by name, ignoring case. Both lookups raise a host error when nothing matches, instead of
 * returning null.
 */
#include "host/HostVBProjects.h"

#include "host/HostError.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"

#include <algorithm>

namespace host {

int32_t HostVBProjects::Count()
{
    return static_cast<int32_t>(m_list.size());
}

std::shared_ptr<vbide::VBProject> HostVBProjects::Item(int32_t index)
{
    // Index 1 is m_list[0] and Count() is the last entry. Testing first also keeps 0 and negative
    // values out of the cast to size_t.
    if (index < 1 || index > Count())
        RaiseHostError(vb::rt::SubscriptOutOfRange,
                       QStringLiteral("there is no project %1 (the host has %2)").arg(index).arg(Count()));
    return m_list[static_cast<size_t>(index - 1)];
}

std::shared_ptr<vbide::VBProject> HostVBProjects::Item(const QString& name)
{
    for (const auto& p : m_list)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    RaiseHostError(vb::rt::SubscriptOutOfRange, QStringLiteral("there is no project named \"%1\"").arg(name));
}

std::shared_ptr<vbide::VBE> HostVBProjects::VBE()
{
    return m_vbe.lock();
}

void HostVBProjects::Append(const std::shared_ptr<HostVBProject>& project)
{
    m_list.push_back(project);
}

void HostVBProjects::Remove(const std::shared_ptr<HostVBProject>& project)
{
    m_list.erase(std::remove(m_list.begin(), m_list.end(), project), m_list.end());
}

}  // namespace host
