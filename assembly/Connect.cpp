/*
 * Takes the add-in through its life in the host. Connection sets the globals, makes and sets up
 * the singletons, loads the settings and then either opens the search dialog at once or adds a
 * menu button that opens it. Disconnection stops the hotkeys, saves, and takes everything down
 * again. The order within both matters, because later steps read globals that earlier ones set or
 * release.
 */
#include "core/addin/Connect.h"

#include "core/addin/AddinIdentity.h"
#include "assembly/GlobalsStartup.h"
#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"
#include "core/support/HotkeyProxy.h"
#include "core/support/ModSEH.h"
#include "core/support/Utilities.h"
#include "resources/StringIds.h"
#include "vbide/CommandBar.h"
#include "vbide/CommandBarControl.h"
#include "vbide/CommandBarControls.h"
#include "vbide/CommandBarEvents.h"
#include "vbide/CommandBars.h"
#include "vbide/Events.h"
#include "vbide/VBE.h"
#include "ui/dialogs/Updater.h"
#include "ui/search_dialog/frmSearchDialog.h"

#include "scripting/ObjectRef.h"
#include "vbrt/App.h"
#include "vbrt/Error.h"

Connect::Connect()
{
    PublishProperty(
        QStringLiteral("mcbMenuCommandBar"), [this] { return scripting::ObjectVariant(mcbMenuCommandBar); },
        [this](const QVariant& v) {
            // A value that is no object clears the button, after which HotkeyProxy no longer
            // consults it before running a command.
            mcbMenuCommandBar =
                scripting::IsObject(v) ? v.value<scripting::ObjectRef>().As<vbide::CommandBarControl>() : nullptr;
        });
    PublishProperty(QStringLiteral("ProjectName"), [this] { return QVariant(ProjectName()); });
    PublishMethod(QStringLiteral("Show"), &Connect::Show);
    // Wrapped by hand so that the count is checked before args[0] is read and the control goes
    // back as an object variant.
    PublishMethod(QStringLiteral("AddToAddInCommandBar"), Method([this](const QVariantList& args) {
                      if (args.size() != 1)
                          vb::RaiseRuntime(vb::rt::WrongNumberOfArguments);
                      return scripting::ObjectVariant(AddToAddInCommandBar(args[0].toString()));
                  }));
}

Connect::~Connect() = default;

QString Connect::ProjectName() const
{
    return AddinIdentity::Get().ProjectName;
}

void Connect::Show()
{
    frmSearchDialog::Instance().ShowEx();
}

std::shared_ptr<vbide::CommandBarControl> Connect::AddToAddInCommandBar(const QString& sCaption)
{
    // Filled only after the caption and visibility are set, so a missing "Add-Ins" bar or an error
    // on the way gives the caller null, not a half-made button.
    std::shared_ptr<vbide::CommandBarControl> result;
    ShowingErrors([&] {
        auto bar = vb::Obj(vb::Obj(gobjVBE).CommandBars()).Item(QStringLiteral("Add-Ins"));
        if (!bar)
            return;
        auto control = vb::Obj(bar->Controls()).Add(vbide::msoControlButton);
        vb::Obj(control).SetCaption(sCaption);
        control->SetVisible(true);
        result = control;
    });
    return result;
}

void Connect::AddinInstance_OnConnection(const std::shared_ptr<vbide::HostObject>& Application,
                                         vbide::ext_ConnectMode ConnectMode, const std::shared_ptr<vbide::AddIn>&,
                                         QVariantList&)
{
    vb::CatchAll(
        [&] {
            ModSEH::InstallExceptionFilter(true);
            auto vbe = std::dynamic_pointer_cast<vbide::VBE>(Application);
            if (!vbe)
                vb::RaiseRuntime(vb::rt::TypeMismatch);
            // Both globals must be set before CreateSingletons(), whose last step makes the result
            // window from gobjVBE and gobjConnect. shared_from_this() needs this object to be
            // owned by a shared_ptr already.
            gobjVBE = vbe;
            gobjConnect = shared_from_this();
            Globals::CreateSingletons();
            Globals::SetupSingletons();
            if (!vb::Obj(gobjUtilities).IsDebugging())
                vb::Obj(vb::Obj(gobjHotkeyProxy).Manager).Start();
            // Comes after SetupSingletons(), since HotkeyProxy starts listening to the settings'
            // load event only in its ILib_Setup; an earlier load would pass its hotkeys by.
            vb::Obj(gobjSetting).Load();
            vb::Obj(gobjUpdater).ScheduleUpdate();
            // In this mode no button is made, so mcbMenuCommandBar stays as it was and the code
            // that uses it has to accept null.
            if (ConnectMode == vbide::ext_cm_External) {
                Show();
            } else {
                const QString caption = gobjLanguage()->GetString(strings::AddinMenuCaption);
                mcbMenuCommandBar = AddToAddInCommandBar(caption);
                // Drops the connection of an earlier OnConnection first, so that one click is not
                // handled twice.
                mobjMenuHandlerClick.Disconnect();
                mobjMenuHandler = vb::Obj(gobjVBE->Events()).CommandBarEvents(mcbMenuCommandBar);
                mobjMenuHandlerClick = vb::Obj(mobjMenuHandler)
                                           .Click.Connect([this](std::shared_ptr<vbide::CommandBarControl> c, bool& h,
                                                                 bool& cd) { mobjMenuHandler_Click(c, h, cd); });
            }
            // Last, because IVersionUI_Update gives the button its caption only if the button
            // exists by then.
            gobjLanguage()->UpdateUI(this);
        },
        [] {
            // Before the error reporter exists nothing can show the error: the host gets it.
            if (!gobjErrorManager)
                throw vb::Err().ToError();
            gobjErrorManager->ShowErr();
        });
}

void Connect::AddinInstance_OnDisconnection(vbide::ext_DisconnectMode, QVariantList&)
{
    // Saving has to precede the teardown, which disconnects HotkeyProxy from the settings' save
    // event, and the release, which clears the globals. The button and its click connection are
    // members of this object, so they can still be removed after the globals are gone.
    vb::IgnoreErrors({
        [] {
            if (!vb::Obj(gobjUtilities).IsDebugging())
                vb::Obj(vb::Obj(gobjHotkeyProxy).Manager).Stop();
        },
        [] {
            // Settings that were never read from the store must not replace what it holds: a
            // start-up that ended before the settings were loaded leaves the store alone.
            if (vb::Obj(gobjSetting).Loaded())
                gobjSetting->Save();
        },
        [] { Globals::UnloadAllForms(); },
        [] { Globals::TearDownSingletons(); },
        [] { Globals::ReleaseSingletons(); },
        [this] {
            mobjMenuHandlerClick.Disconnect();
            mobjMenuHandler.reset();
        },
        [this] { vb::Obj(mcbMenuCommandBar).Delete(false); },
    });
}

void Connect::IVersionUI_Update()
{
    vb::App().SetTitle(gobjLanguage()->GetString(strings::AppTitle));
    // Without a button only the application title follows the language.
    if (mcbMenuCommandBar)
        mcbMenuCommandBar->SetCaption(gobjLanguage()->GetString(strings::AddinMenuCaption));
}

void Connect::mobjMenuHandler_Click(const std::shared_ptr<vbide::CommandBarControl>&, bool&, bool&)
{
    // Errors of a click are shown here instead of travelling into the host's event call; a program
    // that calls the published Show gets them itself.
    ShowingErrors([this] { Show(); });
}
