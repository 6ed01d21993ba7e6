/*
 * Links the hotkey manager to the add-in's commands and to its stored settings. The constructor
 * creates the manager and registers the Commands table with it, each command by the name of a
 * method published here. Before a hotkey runs, the manager's BeforeProcess event lets this class
 * cancel it. When the settings are loaded or saved, their events bring the application name and
 * section, which are kept here for the IHotkeyKeeper callbacks that read or write the single
 * hotkeys.
 */
#include "core/support/HotkeyProxy.h"

#include "core/addin/Connect.h"
#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "resources/StringIds.h"
#include "vbide/CommandBarControl.h"
#include "vbide/Window.h"
#include "ui/result_window/Page.h"
#include "ui/result_window/PageManager.h"
#include "ui/search_dialog/frmSearchDialog.h"

#include "com/Activation.h"
#include "forms/Constants.h"
#include "vbrt/Error.h"
#include "vbrt/Settings.h"

namespace {
// The virtual-key codes of the default hotkeys.
constexpr int32_t VirtualKeyQ = 'Q';
// A letter key has the code of its capital ('Q' is 81), but punctuation keys do not: the comma
// character is 44, its key 188.
constexpr int32_t VirtualKeyComma = 188;
constexpr int32_t VirtualKeyFullStop = 190;
constexpr int32_t CtrlMask = vb::forms::vbCtrlMask;
}  // namespace

// MethodName does double duty: it must match a method published in the constructor, and it is the
// name under which the user's hotkey is stored, so renaming one loses the saved key. Rows with 0,
// 0 have no default key.
const HotkeyProxy::Command HotkeyProxy::Commands[5] = {
    {strings::HotkeyShowSearchDialog, "ShowSearchDialog", VirtualKeyQ, CtrlMask},
    {strings::HotkeyLocatePrevResult, "LocatePrevResult", VirtualKeyComma, CtrlMask},
    {strings::HotkeyLocateNextResult, "LocateNextResult", VirtualKeyFullStop, CtrlMask},
    {strings::HotkeyShowResultList, "ShowResultList", 0, 0},
    {strings::HotkeyRefreshResult, "RefreshResult", 0, 0},
};

HotkeyProxy::HotkeyProxy()
{
    PublishProperty(
        QStringLiteral("Manager"), [this] { return scripting::ObjectVariant(Manager); },
        [this](const QVariant& v) {
            // Goes through SetManager so that the BeforeProcess connection moves along with the
            // manager.
            SetManager(scripting::IsObject(v) ? v.value<scripting::ObjectRef>().As<keyloom::IHotkeyManager>()
                                              : nullptr);
        });
    PublishMethod(QStringLiteral("ShowSearchDialog"), &HotkeyProxy::ShowSearchDialog);
    PublishMethod(QStringLiteral("LocatePrevResult"), &HotkeyProxy::LocatePrevResult);
    PublishMethod(QStringLiteral("LocateNextResult"), &HotkeyProxy::LocateNextResult);
    PublishMethod(QStringLiteral("ShowResultList"), &HotkeyProxy::ShowResultList);
    PublishMethod(QStringLiteral("RefreshResult"), &HotkeyProxy::RefreshResult);

    SetManager(com::CreateObjectAs<keyloom::IHotkeyManager>(QStringLiteral("Keyloom.HotkeyManager")));
    for (const Command& c : Commands) {
        const QString description = gobjLanguage()->GetString(c.TextId);
        // Passes a plain this, as shared_from_this() does not work inside a constructor.
        Manager->Hotkeys().Add(description, this, QString::fromLatin1(c.MethodName), c.KeyCode, c.Shift);
    }
}

HotkeyProxy::~HotkeyProxy()
{
    // An exception leaving a destructor would end the program, so errors are held here. The event
    // goes first because its handler captures this.
    vb::Try([this] {
        mobjBeforeProcess.Disconnect();
        if (Manager)
            Manager->Stop();
        Manager.reset();
    });
}

void HotkeyProxy::SetManager(const std::shared_ptr<keyloom::IHotkeyManager>& manager)
{
    // Detaches from the old manager before the new one is stored; with null, no connection
    // remains.
    mobjBeforeProcess.Disconnect();
    Manager = manager;
    if (Manager)
        mobjBeforeProcess = Manager->BeforeProcess.Connect(
            [this](int32_t vkCode, int32_t shift, bool& cancel) { Manager_BeforeProcess(vkCode, shift, cancel); });
}

void HotkeyProxy::ShowSearchDialog()
{
    frmSearchDialog::Instance().ShowEx();
}

void HotkeyProxy::LocatePrevResult()
{
    // The page is looked up at each key press, so the command acts on whichever page is active
    // then.
    vb::Obj(vb::Obj(gobjPageManager).ActivePage()).LocatePrevResult();
}

void HotkeyProxy::LocateNextResult()
{
    vb::Obj(vb::Obj(gobjPageManager).ActivePage()).LocateNextResult();
}

void HotkeyProxy::RefreshResult()
{
    vb::Obj(vb::Obj(gobjPageManager).ActivePage()).RefreshResult();
}

void HotkeyProxy::ShowResultList()
{
    vb::Obj(gobjResultWindow).SetVisible(true);
}

void HotkeyProxy::Manager_BeforeProcess(int32_t, int32_t, bool& Cancel)
{
    // Without a menu button (the add-in was connected by another program) nothing disables
    // the commands: they run.
    auto connect = gobjConnect;
    // The local copy keeps the Connect object alive for both reads. A disabled button gives Cancel
    // = true, so its hotkeys rest along with it.
    if (connect && connect->mcbMenuCommandBar)
        Cancel = !connect->mcbMenuCommandBar->Enabled();
    else
        Cancel = false;
}

QString HotkeyProxy::IHotkeyKeeper_LoadHotkey(const QVariant&, const QString& FuncName, const QString& DefaultValue)
{
    // Relies on the names that Setting_LoadSetting stored; FuncName is the method name, such as
    // "ShowSearchDialog".
    return vb::GetSetting(mstrAppName, mstrSection, FuncName, DefaultValue);
}

void HotkeyProxy::IHotkeyKeeper_SaveHotkey(const QVariant&, const QString& FuncName, const QString& Value)
{
    vb::SaveSetting(mstrAppName, mstrSection, FuncName, Value);
}

void HotkeyProxy::Setting_LoadSetting(const QString& appname, const QString& section)
{
    // Both names must be in place before LoadAll, which gets this object as its keeper and reads
    // through them.
    mstrAppName = appname;
    mstrSection = section;
    vb::Obj(Manager).LoadAll(*this);
}

void HotkeyProxy::Setting_SaveSetting(const QString& appname, const QString& section)
{
    // Stored again, since a save may name another place than the last load did.
    mstrAppName = appname;
    mstrSection = section;
    vb::Obj(Manager).SaveAll(*this);
}

void HotkeyProxy::SetSetting(const std::shared_ptr<GlobalSetting>& setting)
{
    // Old connections go first, so setting up twice does not load or save twice. With null the
    // object just stops listening.
    mobjLoadSetting.Disconnect();
    mobjSaveSetting.Disconnect();
    Setting = setting;
    if (Setting) {
        mobjLoadSetting = Setting->LoadSetting.Connect(
            [this](const QString& appname, const QString& section) { Setting_LoadSetting(appname, section); });
        mobjSaveSetting = Setting->SaveSetting.Connect(
            [this](const QString& appname, const QString& section) { Setting_SaveSetting(appname, section); });
    }
}

void HotkeyProxy::ILib_Setup()
{
    // gobjSetting must exist by now; CreateSingletons makes it before this proxy.
    SetSetting(gobjSetting);
}

void HotkeyProxy::ILib_TearDown()
{
    SetSetting(nullptr);
}
