#pragma once
// A host of the Visual Basic 6 flavour in which the system's add-in object is connected and
// disconnected as the host would do it: the host's add-in list knows the add-in's class, and
// tool-window documents come from the add-in's own class table.
#include "CoreTest.h"

#include "core/addin/AddinIdentity.h"
#include "assembly/AddinServer.h"
#include "core/addin/Connect.h"
#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"
#include "core/support/ErrorManager.h"
#include "core/support/ModSEH.h"
#include "core/support/ObjStat.h"
#include "core/support/Utilities.h"
#include "ui/search_dialog/frmSearchDialog.h"

#include "forms/FormBase.h"
#include "host/HostAddIn.h"
#include "host/HostAddins.h"
#include "host/HostCommandBar.h"
#include "host/HostCommandBarControl.h"
#include "host/HostCommandBarControls.h"
#include "host/HostCommandBars.h"
#include "host/HostVBE.h"
#include "host/HostWindow.h"
#include "host/HostWindows.h"
#include "support/SingletonNames.h"
#include "vbrt/App.h"
#include "vbrt/Error.h"
#include "vbrt/MsgBoxSeam.h"
#include "vbrt/Settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace addintest {

using testsupport::SingletonNames;

// The keys as strings, in the order the collection gives them, so that they can be compared with
// SingletonNames() element by element.
inline QStringList RegistryKeys()
{
    QStringList keys;
    for (const QVariant& k : gcolSingletons.Keys())
        keys << k.toString();
    return keys;
}

// The settings section as stored: key and text, in writing order.
inline std::vector<std::pair<QString, QString>> StoredSettings()
{
    return vb::GetAllSettings(GlobalSetting::AppName, GlobalSetting::SectionName);
}

class AddinTest : public ::testing::Test {
public:
    void SetUp() override
    {
        vb::MsgBoxSeam::Activate();
        coretest::UseLanguage(0);
        vb::Try([] { vb::DeleteSetting(GlobalSetting::AppName, GlobalSetting::SectionName); });
        AttachHost(host::HostVBE::Create(host::HostFlavour::VB6));
        connect = NewConnect();
    }

    // Makes `host` the host the add-in connects to: its tool-window documents come from the
    // add-in's class table and its add-in list knows the add-in (a test may hand it the object
    // model of a whole stand-in IDE before it connects).
    void AttachHost(const std::shared_ptr<host::HostVBE>& host)
    {
        vbe = host;
        vbe->SetDocumentFactory([](const std::shared_ptr<vbide::AddIn>&, const QString& progId) {
            host::ToolDocument doc;
            auto object = AddinServer::Module().CreateInstance(progId);
            if (auto* view = dynamic_cast<vb::forms::FormBase*>(object.get()))
                doc.widget = view->Widget();
            doc.object = object;
            return doc;
        });
        entry = vbe->AddinList()->Add(QStringLiteral("TrovexForVB6.Connect"), QStringLiteral("Trovex"));
    }

    // Disconnects first, while the add-in, its list entry and the host still exist, then drops the
    // references with the host last.
    void TearDown() override
    {
        if (connected)
            Disconnect();
        connect.reset();
        gobjConnect.reset();
        gobjVBE.reset();
        gobjResultWindow.reset();
        entry.reset();
        vbe.reset();
        ModSEH::InstallExceptionFilter(false);
        vb::App().SetTitle(AddinIdentity::BuiltInTitle());
        // Delivers deletions put off with deleteLater, so that widgets of this test do not linger
        // into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        coretest::UseLanguage(0);
        vb::MsgBoxSeam::Reset();
    }

    static std::shared_ptr<Connect> NewConnect()
    {
        return std::dynamic_pointer_cast<Connect>(
            AddinServer::Module().CreateInstance(QStringLiteral("TrovexForVB6.Connect")));
    }

    // Calls the add-in directly, so an error it raises reaches the test. The flag is set only
    // after the call returns: when connecting fails, TearDown does not try to disconnect.
    void ConnectAddin(vbide::ext_ConnectMode mode = vbide::ext_cm_Startup)
    {
        QVariantList custom;
        connect->AddinInstance_OnConnection(vbe, mode, entry, custom);
        connected = true;
    }

    void Disconnect()
    {
        QVariantList custom;
        connect->AddinInstance_OnDisconnection(vbide::ext_dm_UserClosed, custom);
        connected = false;
    }

    std::shared_ptr<host::HostCommandBar> AddInsBar() const { return vbe->Bars()->Find(QStringLiteral("Add-Ins")); }

    // The tool windows the add-in made, in creation order.
    std::vector<std::shared_ptr<host::HostWindow>> ToolWindows() const
    {
        // Keeps only windows of the tool-window type, since the host's list also holds its other
        // windows.
        std::vector<std::shared_ptr<host::HostWindow>> list;
        for (const auto& w : vbe->WindowList()->List())
            if (w->Type() == vbide::vbext_wt_ToolWindow)
                list.push_back(w);
        return list;
    }

    // Error boxes shown since the seam was last reset.
    static const std::vector<vb::MsgBoxSeam::Box>& Boxes() { return vb::MsgBoxSeam::Shown(); }

    std::shared_ptr<host::HostVBE> vbe;
    std::shared_ptr<host::HostAddIn> entry;
    std::shared_ptr<Connect> connect;
    bool connected = false;
};

}  // namespace addintest
