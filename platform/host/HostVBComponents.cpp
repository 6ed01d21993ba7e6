/*
 * Keeps a project's components in the order they were appended and finds them by position from 1
 * or by name without regard to case. Both lookups raise an error when nothing matches. Append and
 * Remove change only the list; the project's methods that call them raise the change event.
 */
#include "host/HostVBComponents.h"

#include "host/HostError.h"
#include "host/HostVBComponent.h"
#include "host/HostVBProject.h"

#include <algorithm>

namespace host {

int32_t HostVBComponents::Count()
{
    return static_cast<int32_t>(m_list.size());
}

std::shared_ptr<vbide::VBComponent> HostVBComponents::Item(int32_t index)
{
    if (index < 1 || index > Count())
        RaiseHostError(vb::rt::SubscriptOutOfRange,
                       QStringLiteral("there is no component %1 (the project has %2)").arg(index).arg(Count()));
    return m_list[static_cast<size_t>(index - 1)];
}

std::shared_ptr<vbide::VBComponent> HostVBComponents::Item(const QString& name)
{
    // Should two names differ only in case, the earlier component is returned, since Append does
    // not check for duplicates.
    for (const auto& c : m_list)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    RaiseHostError(vb::rt::SubscriptOutOfRange, QStringLiteral("there is no component named \"%1\"").arg(name));
}

std::shared_ptr<vbide::VBProject> HostVBComponents::Parent()
{
    return m_project.lock();
}

void HostVBComponents::Append(const std::shared_ptr<HostVBComponent>& component)
{
    m_list.push_back(component);
}

void HostVBComponents::Remove(const std::shared_ptr<HostVBComponent>& component)
{
    // Compares pointers, not names; a component that is not in the list changes nothing.
    m_list.erase(std::remove(m_list.begin(), m_list.end(), component), m_list.end());
}

}  // namespace host
