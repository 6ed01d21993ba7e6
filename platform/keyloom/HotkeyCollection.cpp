/*
 * Keeps hotkeys in a list of shared pointers and raises Changed after the list or a key in it
 * changes. Both Add overloads build a Hotkey with a callback from Notifier and pass it to Insert,
 * so a later SetKey on that hotkey reaches Changed too. Indexes given by callers count from 1.
 */
#include "keyloom/HotkeyCollection.h"

#include "vbrt/Error.h"

namespace keyloom {

std::function<void()> HotkeyCollection::Notifier()
{
    // A hotkey handed out may outlive the collection: it tells only a living one.
    return [this, alive = std::weak_ptr<int>(m_alive)] {
        // m_alive goes away with the collection; the lock then fails and the captured this is not
        // touched.
        if (alive.lock())
            Changed();
    };
}

std::shared_ptr<IHotkey> HotkeyCollection::Insert(std::shared_ptr<Hotkey> hotkey)
{
    m_items.push_back(hotkey);
    Changed();
    return hotkey;
}

std::shared_ptr<IHotkey> HotkeyCollection::Add(const QString& Description, com::IDispatchLike* Object,
                                               const QString& MethodName, int32_t KeyCode, int32_t Shift)
{
    if (!Object)
        vb::RaiseRuntime(vb::rt::ObjectNotSet);
    return Insert(std::make_shared<Hotkey>(Description, Object, std::weak_ptr<com::IDispatchLike>(), false, MethodName,
                                           KeyCode, Shift, Notifier()));
}

std::shared_ptr<IHotkey> HotkeyCollection::Add(const QString& Description,
                                               const std::shared_ptr<com::IDispatchLike>& Object,
                                               const QString& MethodName, int32_t KeyCode, int32_t Shift)
{
    if (!Object)
        vb::RaiseRuntime(vb::rt::ObjectNotSet);
    // Only a weak reference is stored: being listed here does not keep the object alive.
    return Insert(std::make_shared<Hotkey>(Description, nullptr, Object, true, MethodName, KeyCode, Shift, Notifier()));
}

std::shared_ptr<IHotkey> HotkeyCollection::Item(int32_t Index) const
{
    if (Index < 1 || Index > Count())
        vb::RaiseRuntime(vb::rt::SubscriptOutOfRange);
    return m_items[Index - 1];
}

void HotkeyCollection::Remove(int32_t Index)
{
    if (Index < 1 || Index > Count())
        vb::RaiseRuntime(vb::rt::SubscriptOutOfRange);
    m_items.erase(m_items.begin() + (Index - 1));
    Changed();
}

void HotkeyCollection::Clear()
{
    // Clearing an empty list raises no Changed.
    if (m_items.empty())
        return;
    m_items.clear();
    Changed();
}

std::shared_ptr<Hotkey> HotkeyCollection::Find(int32_t keyCode, int32_t shift) const
{
    // Two hotkeys may share a key; the one added first wins. Key code 0 finds nothing, as Matches
    // refuses it.
    for (const auto& h : m_items)
        if (h->Matches(keyCode, shift))
            return h;
    return nullptr;
}

std::shared_ptr<Hotkey> HotkeyCollection::Own(const std::shared_ptr<IHotkey>& hotkey) const
{
    for (const auto& h : m_items)
        if (h == hotkey)
            return h;
    return nullptr;
}

}  // namespace keyloom
