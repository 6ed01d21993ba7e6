#pragma once
// A menu of the menu bar that shows one command bar of the model: an item per control, in the
// bar's order, with its caption (an ampersand marks the access key), shown, hidden, enabled and
// disabled as the control says, added and removed as controls are added and deleted. Choosing
// an item is a click on its control: the control raises Click on its event objects.
#include "vbrt/Event.h"

#include <QMenu>

#include <map>
#include <memory>

namespace host {
class HostCommandBar;
class HostCommandBarControl;
class HostVBE;
}  // namespace host

namespace ide {

class CommandBarMenu : public QMenu {
    Q_OBJECT
public:
    CommandBarMenu(const std::shared_ptr<host::HostVBE>& vbe, std::shared_ptr<host::HostCommandBar> bar,
                   const QString& title, QWidget* parent = nullptr);
    ~CommandBarMenu() override;

    // The menu item of a control, nullptr when it has none.
    QAction* ActionOf(const std::shared_ptr<host::HostCommandBarControl>& control) const;

private:
    void Rebuild();
    void ShowControl(QAction* action, host::HostCommandBarControl& control);

    std::shared_ptr<host::HostCommandBar> m_bar;
    std::map<QAction*, std::weak_ptr<host::HostCommandBarControl>> m_actions;
    vb::Connection m_changed;
};

}  // namespace ide
