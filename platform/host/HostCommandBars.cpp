/*
 * Holds the host's command bars in the order they were added, with names that are unique without
 * regard to case. Add relies on Find to keep them so, and Remove compares names in the same way.
 */
#include "host/HostCommandBars.h"

#include "host/HostCommandBar.h"
#include "host/HostError.h"

#include <algorithm>

namespace host {

int32_t HostCommandBars::Count()
{
    return static_cast<int32_t>(m_list.size());
}

std::shared_ptr<vbide::CommandBar> HostCommandBars::Item(int32_t index)
{
    if (index < 1 || index > Count())
        RaiseHostError(vb::rt::SubscriptOutOfRange,
                       QStringLiteral("there is no command bar %1 (the host has %2)").arg(index).arg(Count()));
    return m_list[static_cast<size_t>(index - 1)];
}

std::shared_ptr<vbide::CommandBar> HostCommandBars::Item(const QString& name)
{
    // An unknown name gives null here, whereas an index out of range raises an error.
    return Find(name);
}

std::shared_ptr<HostCommandBar> HostCommandBars::Find(const QString& name) const
{
    for (const auto& b : m_list)
        if (b->Name().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

std::shared_ptr<HostCommandBar> HostCommandBars::Add(const QString& name)
{
    // Adding a name twice is harmless to the list: after "Standard", a call with "STANDARD"
    // returns the first bar, spelling unchanged.
    if (auto existing = Find(name))
        return existing;
    auto bar = HostCommandBar::Create(m_vbe, name);
    m_list.push_back(bar);
    return bar;
}

void HostCommandBars::Remove(const QString& name)
{
    m_list.erase(std::remove_if(m_list.begin(), m_list.end(),
                                [&](const auto& b) { return b->Name().compare(name, Qt::CaseInsensitive) == 0; }),
                 m_list.end());
}

}  // namespace host
