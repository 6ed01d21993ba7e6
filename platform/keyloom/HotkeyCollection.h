#pragma once
// The manager's hotkeys, in the order they were added (see IHotkeyCollection). Raises
// Changed after a hotkey was added or removed or its key changed.
#include "keyloom/IHotkeyCollection.h"
#include "keyloom/Hotkey.h"

#include "vbrt/Event.h"

#include <functional>
#include <memory>
#include <vector>

namespace keyloom {

class HotkeyCollection : public IHotkeyCollection {
public:
    std::shared_ptr<IHotkey> Add(const QString& Description, com::IDispatchLike* Object, const QString& MethodName,
                                 int32_t KeyCode, int32_t Shift) override;
    std::shared_ptr<IHotkey> Add(const QString& Description, const std::shared_ptr<com::IDispatchLike>& Object,
                                 const QString& MethodName, int32_t KeyCode, int32_t Shift) override;
    int32_t Count() const override { return static_cast<int32_t>(m_items.size()); }
    std::shared_ptr<IHotkey> Item(int32_t Index) const override;
    void Remove(int32_t Index) override;
    void Clear() override;

    // The first hotkey of a key; nullptr when none has it.
    std::shared_ptr<Hotkey> Find(int32_t keyCode, int32_t shift) const;
    // The collection's own hotkey behind an IHotkey of it; nullptr for a stranger.
    std::shared_ptr<Hotkey> Own(const std::shared_ptr<IHotkey>& hotkey) const;
    const std::vector<std::shared_ptr<Hotkey>>& Items() const { return m_items; }

    vb::Event<> Changed;

private:
    std::shared_ptr<IHotkey> Insert(std::shared_ptr<Hotkey> hotkey);
    std::function<void()> Notifier();

    std::vector<std::shared_ptr<Hotkey>> m_items;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace keyloom
