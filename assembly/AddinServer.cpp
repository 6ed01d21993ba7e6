/*
 * Builds the table of classes that COM clients can create from this deliverable and ties the
 * add-in's own registry record to their registration. Names, class identifiers and the host's key
 * root come from AddinIdentity::Get(), so nothing here is specific to one host. Module() fills the
 * table at its first call and hooks the writing and removal of the record to it; both find the key
 * through AddinKeyPath(), so they cannot disagree about its place.
 */
#include "assembly/AddinServer.h"

#include "core/addin/AddinIdentity.h"
#include "core/addin/Connect.h"
#include "assembly/IniFileClass.h"
#include "core/support/HotkeyProxy.h"
#include "ui/result_window/ResultDialog.h"

#include "vbrt/App.h"
#include "win32/RegistryStore.h"

#include <QStringList>

// Both deliverables carry version 4.13.0.129.
VB_APP_VERSION(AddinIdentity::Major, AddinIdentity::Minor, AddinIdentity::Revision)

namespace {

// The application title is the built-in one until the add-in applies its UI language.
const bool kTitleSet = [] {
    // Runs while this file's statics are initialised, before any connection; BuiltInTitle()
    // answers a literal and needs no language object.
    vb::App().SetTitle(AddinIdentity::BuiltInTitle());
    return true;
}();

QString ClassName(const QString& cls)
{
    // With the project name "TrovexForVB6", "Connect" becomes "TrovexForVB6.Connect".
    // CreateResultWindow builds the same names by hand, so the two must stay in step.
    return AddinIdentity::Get().ProjectName + u'.' + cls;
}

}  // namespace

QString AddinIdentity::BuiltInTitle()
{
    return QStringLiteral("Trovex插件");
}

namespace AddinServer {

com::ServerModule& Module()
{
    static com::ServerModule module([] {
        const AddinIdentity& id = AddinIdentity::Get();
        return std::vector<com::ClassEntry>{
            com::ClassEntry::Of<Connect>(ClassName(QStringLiteral("Connect")), id.ConnectClsid, id.DisplayName),
            com::ClassEntry::Of<ResultDialog>(ClassName(QStringLiteral("ResultDialog")), id.ResultDialogClsid),
            com::ClassEntry::Of<HotkeyProxy>(ClassName(QStringLiteral("HotkeyProxy")), id.HotkeyProxyClsid),
            com::ClassEntry::Of<IniFileClass>(ClassName(QStringLiteral("IniFile")), id.IniFileClsid),
        };
    }());
    // A second static, so the hooks are set once however often Module() is called. A failed write
    // is passed on as false, while removal answers true even if there was no record.
    static const bool hooked = [] {
        module.SetRegisterHook([](const QString&) { return WriteAddinRecord(); });
        module.SetUnregisterHook([] {
            RemoveAddinRecord();
            return true;
        });
        return true;
    }();
    (void)hooked;
    return module;
}

QString AddinKeyPath()
{
    return AddinIdentity::Get().HostKeyRoot + QStringLiteral("\\Addins\\") + ClassName(QStringLiteral("Connect"));
}

QString Description()
{
    static const QStringList features = {
        QStringLiteral("普通/模式搜索、替换字符串"),
        QStringLiteral("正则搜索、替换字符串"),
        QStringLiteral("搜索结果列表"),
        QStringLiteral("搜索结果相关代码预览"),
        QStringLiteral("替换结果相关代码预览"),
        QStringLiteral("可取消当前搜索操作"),
        QStringLiteral("双击定位结果代码"),
    };
    QString text;
    for (const QString& f : features)
        text += QStringLiteral("* ") + f + QStringLiteral("\r\n");
    return text;
}

bool WriteAddinRecord()
{
    win32::HKEY root = 0;
    QString path;
    if (!win32::RegistryStore::SplitFullPath(AddinKeyPath(), root, path))
        return false;
    auto& store = win32::RegistryStore::Instance();
    // The first value that fails ends the chain; values written before it stay in the store.
    return store.SetString(root, path, QStringLiteral("FriendlyName"), AddinIdentity::Get().DisplayName) &&
           store.SetString(root, path, QStringLiteral("Description"), Description()) &&
           store.SetDword(root, path, QStringLiteral("LoadBehavior"), LoadBehavior) &&
           store.SetDword(root, path, QStringLiteral("CommandLineSafe"), 0);
}

void RemoveAddinRecord()
{
    win32::HKEY root = 0;
    QString path;
    if (win32::RegistryStore::SplitFullPath(AddinKeyPath(), root, path))
        win32::RegistryStore::Instance().DeleteKeyTree(root, path);
}

}  // namespace AddinServer
