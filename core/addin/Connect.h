#pragma once
// The add-in object. The host creates it through its class name ProjectName & ".Connect" and
// calls its connection handler when the add-in is connected (start-up: the exception filter,
// the singletons, the result tool window, the hotkeys, the settings, the update check, the
// menu button or the search dialog, the UI language) and its disconnection handler when it is
// disconnected (shut-down in the reverse sense, every error ignored).
//
// The class is declared here, where the UI language sees it; its code, which reaches the
// windows, is the add-in's assembly (assembly/Connect.cpp).
#include "core/support/IVersionUI.h"
#include "vbide/AddinInstance.h"

#include "com/IDispatchLike.h"
#include "vbrt/Event.h"

#include <QString>

#include <memory>

namespace vbide {
class CommandBarControl;
class CommandBarEvents;
}  // namespace vbide

class Connect : public com::IDispatchLike,
                public vbide::AddinInstance,
                public IVersionUI,
                public std::enable_shared_from_this<Connect> {
public:
    Connect();
    ~Connect() override;

    // The add-in's button on the host's "Add-Ins" command bar; nothing without one (connect
    // mode 2, or no such command bar).
    std::shared_ptr<vbide::CommandBarControl> mcbMenuCommandBar;
    // The deliverable's project name: "TrovexForVB6" or "TrovexForVBA".
    QString ProjectName() const;
    // Shows the search dialog (its one instance, created on first use). Errors go to the caller.
    void Show();
    // Appends a visible button captioned sCaption to the "Add-Ins" command bar and answers it;
    // nothing when there is no such bar. An error is shown and answers nothing.
    std::shared_ptr<vbide::CommandBarControl> AddToAddInCommandBar(const QString& sCaption);

    // Start-up. Catches every error: it is shown, and start-up ends at the failing step; an
    // error raised before the error reporter exists goes back to the host.
    void AddinInstance_OnConnection(const std::shared_ptr<vbide::HostObject>& Application,
                                    vbide::ext_ConnectMode ConnectMode, const std::shared_ptr<vbide::AddIn>& AddInInst,
                                    QVariantList& custom) override;
    // Shut-down. Every step runs; errors are ignored.
    void AddinInstance_OnDisconnection(vbide::ext_DisconnectMode RemoveMode, QVariantList& custom) override;

    // IVersionUI: the application title (text AppTitle) and the button's caption (text
    // AddinMenuCaption).
    void Update() override { IVersionUI_Update(); }

private:
    void IVersionUI_Update();
    void mobjMenuHandler_Click(const std::shared_ptr<vbide::CommandBarControl>& Ctrl, bool& handled,
                               bool& CancelDefault);

    // The host's click events of the button.
    std::shared_ptr<vbide::CommandBarEvents> mobjMenuHandler;
    vb::Connection mobjMenuHandlerClick;
};
