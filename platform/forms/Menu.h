#pragma once
// VB's Menu: an item of a window's menu tree with Caption ("-" makes a separator; "&" marks the
// access key), Checked, Enabled, Visible and Click. A menu with items opens as a popup through
// the window's PopupMenu: its own Click runs first (the place to set the items' states), then
// its visible items are shown, then the chosen item's Click runs.
//
// Menus are windowless controls of their window: `auto m = form.Add<Menu>("mnuFile");` and
// `form.Add<Menu>("mnuOpen", nullptr, m.get())` for an item of it.
#include "forms/Control.h"

#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QAction;
class QPoint;

namespace vb::forms {

class Menu : public Control {
public:
    explicit Menu(Menu* parentMenu = nullptr);
    ~Menu() override;

    Menu* ParentMenu() const { return m_parentMenu; }
    // The items, in order.
    const std::vector<Menu*>& Items() const { return m_items; }
    bool IsSeparator() const { return Caption() == QStringLiteral("-"); }

    bool Checked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }

    // Shows the items as a popup menu at `at` (screen pixels) or at the mouse position, that
    // point being the menu's left edge (or its centre or right edge by the flags
    // vbPopupMenuCenterAlign, vbPopupMenuRightAlign); runs the chosen item's Click. Returns
    // once the menu has closed. FormBase::PopupMenu calls this.
    void Popup(FormBase& window, int16_t flags = 0, std::optional<QPoint> at = {}, Menu* defaultItem = nullptr);

    // The item an action of a shown popup stands for.
    static Menu* ItemOf(const QAction* action);

private:
    void Fill(QMenu& popup, Menu* defaultItem);

    Menu* m_parentMenu = nullptr;
    std::vector<Menu*> m_items;
    bool m_checked = false;
};

// The seam for popup menus: when set, Popup builds the menu as usual (after the opening
// Click), then calls the hook instead of showing it; the hook looks at the popup and returns
// the chosen item (or nullptr for a menu dismissed), whose Click then runs.
using PopupMenuHook = std::function<Menu*(Menu& menu, QMenu& popup)>;
void SetPopupMenuHook(PopupMenuHook hook);  // an empty hook restores the real menu

}  // namespace vb::forms
