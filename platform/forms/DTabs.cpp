/*
 * Keeps the tabs in a vector whose order is the bar order, and tells the control after each
 * insertion or removal. Key lookups are linear scans giving a 0-based position, which the public
 * calls turn into a tab, an error or a 1-based index.
 */
#include "forms/DTabs.h"

#include "forms/DTab.h"
#include "forms/vbalDTabControl.h"
#include "vbrt/Error.h"

namespace vb::forms {

int DTabs::PositionOf(const DTab* tab) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == tab)
            return static_cast<int>(i);
    return -1;
}

int DTabs::PositionOfKey(const QString& key) const
{
    // An empty key matches nothing, so Add accepts several tabs without a key, and they can be
    // reached by position only.
    if (key.isEmpty())
        return -1;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Key() == key)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<DTab> DTabs::Add(const QString& key, const QString& keyBefore, const QString& caption,
                                 int32_t iconIndex)
{
    if (PositionOfKey(key) >= 0)
        RaiseRuntime(rt::DuplicateKey);
    int position = Count();
    if (!keyBefore.isEmpty()) {
        position = PositionOfKey(keyBefore);
        if (position < 0)
            RaiseRuntime(rt::ElementNotFound);
    }
    auto tab = std::make_shared<DTab>(key);
    tab->m_caption = caption;
    tab->m_iconIndex = iconIndex;
    // The owner is set before the control hears of the tab, so Inserted finds it complete and in
    // place.
    tab->m_owner = &m_owner;
    m_items.insert(m_items.begin() + position, tab);
    m_owner.Inserted(position);
    return tab;
}

std::shared_ptr<DTab> DTabs::Item(const QString& key) const
{
    const int p = PositionOfKey(key);
    if (p < 0)
        RaiseRuntime(rt::ElementNotFound);
    return m_items[static_cast<std::size_t>(p)];
}

std::shared_ptr<DTab> DTabs::Item(int32_t index) const
{
    if (index < 1 || index > Count())
        RaiseRuntime(rt::SubscriptOutOfRange);
    return m_items[static_cast<std::size_t>(index - 1)];
}

bool DTabs::Exists(const QString& key) const
{
    return PositionOfKey(key) >= 0;
}

void DTabs::Remove(const QString& key)
{
    const int p = PositionOfKey(key);
    if (p < 0)
        RaiseRuntime(rt::ElementNotFound);
    Remove(p + 1);
}

void DTabs::Remove(int32_t index)
{
    if (index < 1 || index > Count())
        RaiseRuntime(rt::SubscriptOutOfRange);
    const int position = index - 1;
    // This reference keeps the tab alive through the erase, so the control can still be handed it.
    std::shared_ptr<DTab> tab = m_items[static_cast<std::size_t>(position)];
    m_items.erase(m_items.begin() + position);
    tab->m_owner = nullptr;
    m_owner.Removed(position, tab);
}

void DTabs::Clear()
{
    // Removing from the end leaves the remaining positions unchanged.
    while (Count() > 0)
        Remove(Count());
}

}  // namespace vb::forms
