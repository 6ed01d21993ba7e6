/*
 * Keeps a tree of menu items, linked by non-owning pointers in both directions, and shows one
 * menu's items as a Qt popup. Popup runs the opening menu's Click, fills a QMenu from the state
 * that leaves, gets a choice from the user or the hook, and runs the chosen item's Click. Actions
 * carry their Menu pointer as data; handlers may destroy menus, so Popup checks that pointer
 * against weak references before using it.
 */
#include "forms/Menu.h"

#include "forms/Constants.h"
#include "forms/ControlCollection.h"
#include "forms/FormBase.h"
#include "win32/WindowFunctions.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace vb::forms {

namespace {

PopupMenuHook& Hook()
{
    static PopupMenuHook hook;
    return hook;
}

// The mouse position as the platform reports it (tests may place it).
QPoint MousePosition()
{
    win32::POINT p;
    if (win32::GetCursorPos(&p))
        return QPoint(p.x, p.y);
    return QCursor::pos();
}

}  // namespace

static const ControlClassRegistration registration(QStringLiteral("VB.Menu"), [] { return std::make_shared<Menu>(); });

Menu::Menu(Menu* parentMenu) : Control(nullptr, QString()), m_parentMenu(parentMenu)
{
    // Items register themselves as they are built, so the order of construction is the order
    // shown.
    if (m_parentMenu)
        m_parentMenu->m_items.push_back(this);
}

Menu::~Menu()
{
    // Both directions are unlinked, so parent and items may be destroyed in either order.
    if (m_parentMenu) {
        auto& v = m_parentMenu->m_items;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    for (Menu* item : m_items)
        item->m_parentMenu = nullptr;
}

Menu* Menu::ItemOf(const QAction* action)
{
    // The pointer was stored from a Menu*, so the cast back from void* must name the same type.
    return action ? static_cast<Menu*>(action->data().value<void*>()) : nullptr;
}

void Menu::Fill(QMenu& popup, Menu* defaultItem)
{
    // A sub-menu is filled again each time it opens, so the old entries go first.
    popup.clear();
    for (Menu* item : m_items) {
        if (!item->Visible())
            continue;
        if (item->IsSeparator()) {
            popup.addSeparator();
            continue;
        }
        if (!item->m_items.empty()) {
            QMenu* sub = popup.addMenu(item->Caption());
            sub->menuAction()->setData(QVariant::fromValue<void*>(item));
            sub->setEnabled(item->Enabled());
            std::weak_ptr<Control> weak = item->weak_from_this();
            // A sub-menu runs its own Click as it opens, then shows its items.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [weak, sub] {
                auto keep = weak.lock();
                if (!keep)
                    return;
                auto* m = static_cast<Menu*>(keep.get());
                m->Click();
                m->Fill(*sub, nullptr);
            });
            // Filled now as well, so a hook can look through the whole tree without opening
            // anything.
            item->Fill(*sub, nullptr);
            continue;
        }
        QAction* a = popup.addAction(item->Caption());
        a->setData(QVariant::fromValue<void*>(item));
        a->setEnabled(item->Enabled());
        // Checkable only while checked, so an unchecked item gets no empty check box.
        a->setCheckable(item->Checked());
        a->setChecked(item->Checked());
        if (item == defaultItem) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
    }
}

void Menu::Popup(FormBase& window, int16_t flags, std::optional<QPoint> at, Menu* defaultItem)
{
    // Click handlers may unload the window; these references keep the menu and the window until
    // the call ends.
    Alive keep = KeepAlive();
    std::shared_ptr<FormBase> keepWindow = window.weak_from_this().lock();
    // The opening menu's own Click comes first: it prepares the items.
    Click();
    QMenu popup(window.Widget());
    Fill(popup, defaultItem);
    // Items that close the window could unload it while the menu is open: hold the items.
    std::vector<std::weak_ptr<Control>> items;
    std::function<void(Menu*)> collect = [&](Menu* m) {
        for (Menu* i : m->m_items) {
            items.push_back(i->weak_from_this());
            collect(i);
        }
    };
    // Items at every depth are gathered, because the choice may come from a sub-menu.
    collect(this);

    Menu* chosen = nullptr;
    if (const PopupMenuHook& hook = Hook()) {
        chosen = hook(*this, popup);
    } else {
        // The point is the menu's left edge, its centre or its right edge.
        QPoint where = at ? *at : MousePosition();
        // At x 300 with a popup 120 wide, right alignment opens it at 180 and centre alignment at
        // 240.
        if (flags & vbPopupMenuRightAlign)
            where.rx() -= popup.sizeHint().width();
        else if (flags & vbPopupMenuCenterAlign)
            where.rx() -= popup.sizeHint().width() / 2;
        QAction* a = popup.exec(where);
        chosen = ItemOf(a);
    }
    if (!chosen)
        return;
    // The chosen pointer is only compared until a living item matches it; the lock then holds that
    // item through its Click.
    for (const auto& w : items)
        if (auto alive = w.lock(); alive.get() == chosen) {
            if (chosen->Enabled() && !chosen->IsSeparator())
                chosen->Click();
            return;
        }
}

void SetPopupMenuHook(PopupMenuHook hook)
{
    Hook() = std::move(hook);
}

}  // namespace vb::forms
