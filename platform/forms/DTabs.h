#pragma once
// The tabs of a tab control, in bar order, found by key (exact, case-sensitive) or by 1-based
// position. Errors: a key already used 457, an unknown key 35601, a position outside 9.
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vb::forms {

class DTab;
class vbalDTabControl;

class DTabs {
public:
    explicit DTabs(vbalDTabControl& owner) : m_owner(owner) {}
    DTabs(const DTabs&) = delete;
    DTabs& operator=(const DTabs&) = delete;

    // The icon index of a tab without an icon.
    static constexpr int32_t NoIcon = -1;

    // Adds a tab with `key`, before the tab `keyBefore` (empty: at the end), with `caption`
    // and the icon `iconIndex` of the control's image list (NoIcon: none). The first tab of an
    // empty control becomes the selected one.
    std::shared_ptr<DTab> Add(const QString& key, const QString& keyBefore = {}, const QString& caption = {},
                              int32_t iconIndex = NoIcon);
    std::shared_ptr<DTab> Item(const QString& key) const;
    std::shared_ptr<DTab> Item(int32_t index) const;
    std::shared_ptr<DTab> operator()(const QString& key) const { return Item(key); }
    std::shared_ptr<DTab> operator()(int32_t index) const { return Item(index); }
    bool Exists(const QString& key) const;
    // Removes the tab; when it was the selected one, a neighbour is selected.
    void Remove(const QString& key);
    void Remove(int32_t index);
    void Clear();
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }

    using const_iterator = std::vector<std::shared_ptr<DTab>>::const_iterator;
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    // The 0-based position of `tab`, -1 when it is not here.
    int PositionOf(const DTab* tab) const;

private:
    friend class vbalDTabControl;
    int PositionOfKey(const QString& key) const;

    vbalDTabControl& m_owner;
    std::vector<std::shared_ptr<DTab>> m_items;
};

}  // namespace vb::forms
