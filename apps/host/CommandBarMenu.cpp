/*
 * Keeps a QMenu in step with a command bar by listening to one change event of the model. A
 * changed control has its item refreshed in place, while an added or deleted one makes Rebuild
 * create the items anew from the bar's current list. The item-to-control map serves the refresh
 * and the test for deleted controls, so it has to be refilled together with the menu.
 */
#include "apps/host/CommandBarMenu.h"

#include "host/HostCommandBar.h"
#include "host/HostCommandBarControl.h"
#include "host/HostCommandBarControls.h"
#include "host/HostVBE.h"
#include "vbrt/Error.h"
#include "vbrt/MsgBox.h"

#include <QPointer>

#include <algorithm>

namespace ide {

CommandBarMenu::CommandBarMenu(const std::shared_ptr<host::HostVBE>& vbe, std::shared_ptr<host::HostCommandBar> bar,
                               const QString& title, QWidget* parent)
    : QMenu(title, parent), m_bar(std::move(bar))
{
    m_changed = vbe->CommandBarControlChanged.Connect(
        [this](std::shared_ptr<host::HostCommandBarControl> control, host::ControlChange change) {
            // A control without an item here, such as one of another bar, is passed over.
            if (change == host::ControlChange::Changed) {
                if (QAction* a = ActionOf(control))
                    ShowControl(a, *control);
                return;
            }
            // Added or deleted: only when it is a control of this bar.
            if (change == host::ControlChange::Deleted ? ActionOf(control) != nullptr
                                                       : m_bar->ControlList()->IndexOf(control.get()) > 0)
                Rebuild();
        });
    Rebuild();
}

CommandBarMenu::~CommandBarMenu() = default;

QAction* CommandBarMenu::ActionOf(const std::shared_ptr<host::HostCommandBarControl>& control) const
{
    // The map is keyed by item, so a control is found by walking it and comparing object identity.
    for (const auto& [action, weak] : m_actions)
        if (weak.lock() == control)
            return action;
    return nullptr;
}

void CommandBarMenu::Rebuild()
{
    // A control may be deleted by the handler of its own click: the old items go later.
    for (const auto& [action, weak] : m_actions) {
        removeAction(action);
        action->deleteLater();
    }
    m_actions.clear();
    // Separators are not in the map and need a pass of their own. actions() returns a copy, so
    // removing while looping is allowed.
    for (QAction* a : actions())
        if (a->isSeparator()) {
            removeAction(a);
            a->deleteLater();
        }
    const auto controls = m_bar->ControlList()->List();
    // Three controls give item, separator, item, item; a single control gives no separator.
    for (size_t i = 0; i < controls.size(); ++i) {
        const auto& control = controls[i];
        auto* action = new QAction(this);
        m_actions[action] = control;
        std::weak_ptr<host::HostCommandBarControl> weak = control;
        // The item holds its control weakly: once the control is gone, a late click does nothing.
        connect(action, &QAction::triggered, this, [weak] {
            auto c = weak.lock();
            if (!c)
                return;
            // Qt does not support exceptions that leave a slot, so they end here in a message box.
            try {
                c->Click();
            } catch (const vb::Error& e) {
                // What a click handler lets through is the host's to report.
                vb::MsgBox(QStringLiteral("Error %1: %2").arg(e.Number()).arg(e.Description()), vb::vbCritical,
                           QString());
            } catch (const std::exception& e) {
                vb::MsgBox(QString::fromLocal8Bit(e.what()), vb::vbCritical, QString());
            }
        });
        ShowControl(action, *control);
        addAction(action);
        // The host's own first entry stands apart from the add-ins' entries.
        if (i == 0 && controls.size() > 1)
            addSeparator()->setObjectName(QStringLiteral("AddInsSeparator"));
    }
}

void CommandBarMenu::ShowControl(QAction* action, host::HostCommandBarControl& control)
{
    if (control.Deleted())
        return;
    action->setText(control.Caption());
    action->setVisible(control.Visible());
    action->setEnabled(control.Enabled());
}

}  // namespace ide
