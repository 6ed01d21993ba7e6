/*
 * Holds the host's add-ins in the order they were added, found by a position counted from 1 or by
 * program id without regard to case. Both forms of Item raise an error for a miss, while Find
 * returns null.
 */
#include "host/HostAddins.h"

#include "host/HostAddIn.h"
#include "host/HostError.h"

#include <algorithm>

namespace host {

int32_t HostAddins::Count()
{
    return static_cast<int32_t>(m_list.size());
}

std::shared_ptr<vbide::AddIn> HostAddins::Item(int32_t index)
{
    if (index < 1 || index > Count())
        RaiseHostError(vb::rt::SubscriptOutOfRange,
                       QStringLiteral("there is no add-in %1 (the host has %2)").arg(index).arg(Count()));
    return m_list[static_cast<size_t>(index - 1)];
}

std::shared_ptr<vbide::AddIn> HostAddins::Item(const QString& progId)
{
    if (auto a = Find(progId))
        return a;
    RaiseHostError(vb::rt::SubscriptOutOfRange, QStringLiteral("there is no add-in \"%1\"").arg(progId));
}

void HostAddins::Update()
{
    if (m_update)
        m_update(*this);
}

std::shared_ptr<HostAddIn> HostAddins::Add(const QString& progId, const QString& description, const QString& guid)
{
    // Adding a known id changes just the description; the entry keeps its guid, object and
    // connected state, and references to it stay valid.
    if (auto existing = Find(progId)) {
        existing->SetDescription(description);
        return existing;
    }
    auto a = std::make_shared<HostAddIn>(weak_from_this(), progId, description, guid);
    m_list.push_back(a);
    return a;
}

std::shared_ptr<HostAddIn> HostAddins::Find(const QString& progId) const
{
    for (const auto& a : m_list)
        if (a->ProgId().compare(progId, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

void HostAddins::Remove(const QString& progId)
{
    // An unknown id is no error. The entry is dropped without calling the connector, and holders
    // of a reference keep the object.
    m_list.erase(std::remove_if(m_list.begin(), m_list.end(),
                                [&](const auto& a) { return a->ProgId().compare(progId, Qt::CaseInsensitive) == 0; }),
                 m_list.end());
}

}  // namespace host
