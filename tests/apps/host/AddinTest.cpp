// Add-ins loaded as the real host loads them: registered in the registry by their own
// DllRegisterServer, connected at start-up (mode 1), from the Add-In Manager (mode 0) and
// from the command line (mode 3), disconnected by the Add-In Manager (remove mode 1) and when
// the IDE closes (mode 0); failures are reported and the IDE goes on.
#include "IdeTestSupport.h"

#include "apps/host/AddInManager.h"
#include "apps/host/CommandBarMenu.h"
#include "apps/host/ToolWindowDock.h"
#include "com/Registration.h"
#include "host/HostAddIn.h"
#include "host/HostAddins.h"
#include "host/HostWindows.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

using namespace idetest;

namespace {

// Fixture for tests that drive a registered test add-in through a real IDE object. A test
// registers the add-in with a chosen start-up setting, calls MakeIde and usually Start, then
// connects or disconnects it by one of the host's routes. What happened is read back from three
// places: the log the add-in writes ("connect 1", "disconnect 0"), the Add-Ins menu and the IDE's
// window list. Registration has to come before MakeIde, because the tests find the loader's
// entries already filled in once the IDE exists.
class IdeAddins : public IdeTest {
protected:
    // The base teardown runs first, then the registration goes. The whole Addins key is deleted as
    // well, so entries a test wrote by hand, such as the missing add-in's, do not show up in the
    // next test.
    void TearDown() override
    {
        IdeTest::TearDown();
        UnregisterTestAddin();
        win32::RegistryStore::Instance().DeleteKeyTree(
            win32::HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Visual Basic\\6.0\\Addins"));
    }

    // Gives the menu as the user sees it: hidden actions and separators are left out, and the text
    // keeps its "&" mnemonic. Comparing the whole list therefore also catches a button left behind
    // after a disconnect.
    QStringList AddInsItems()
    {
        QStringList out;
        for (QAction* a : ide->Frame().AddInsMenu()->actions())
            if (a->isVisible() && !a->isSeparator())
                out.push_back(a->text());
        return out;
    }

    // Matches on both window type and caption and returns the first hit. Null means no such window
    // is listed, which is how the tests check that a disconnect removed it.
    std::shared_ptr<host::HostWindow> TestToolWindow()
    {
        for (const auto& w : ide->Vbe()->WindowList()->List())
            if (w->Type() == vbide::vbext_wt_ToolWindow && w->Caption() == TEST_ADDIN_TOOLWINDOW)
                return w;
        return nullptr;
    }

    // Opens the Add-In Manager from its menu item and runs `use` on it while it is shown.
    void WithAddInManager(const std::function<void(ide::AddInManager&)>& use)
    {
        bool ran = false;
        // Queued before the menu item is triggered, because trigger() does not return while the
        // modal dialog is up. The callback then runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            // The cast gives null when no modal widget is active or when it is some other dialog;
            // `ran` then stays false and the check at the end reports it.
            auto* dialog = qobject_cast<ide::AddInManager*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ran = true;
            use(*dialog);
            // An ASSERT that fails inside `use` leaves only that lambda, with the dialog still
            // open. Rejecting it here lets trigger() return instead of hanging the test.
            if (dialog->isVisible())
                dialog->reject();
        });
        // The manager's item has to be the first one in the menu, ahead of the buttons that
        // add-ins put there.
        QAction* manager = ide->Frame().AddInsMenu()->actions().front();
        ASSERT_EQ(manager->text(), "&Add-In Manager...");
        manager->trigger();
        ASSERT_TRUE(ran) << "the Add-In Manager did not open";
    }
};

}  // namespace

TEST_F(IdeAddins, RegistrationWritesWhatTheHostReads)
{
    RegisterTestAddin(0);
    EXPECT_EQ(com::ClsidFromProgId(TEST_ADDIN_PROGID), TEST_ADDIN_CLSID);
    MakeIde();
    const auto& entries = ide->Loader().Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].progId, TEST_ADDIN_PROGID);
    EXPECT_EQ(entries[0].friendlyName, QString::fromUtf8(TEST_ADDIN_NAME));
    EXPECT_EQ(entries[0].description, TEST_ADDIN_DESCRIPTION);
    // The object model lists the add-in although it has not been connected; only its Connect
    // property tells the two states apart.
    auto listed = ide->Vbe()->Addins()->Item(QStringLiteral(TEST_ADDIN_PROGID));
    EXPECT_EQ(listed->Description(), TEST_ADDIN_DESCRIPTION);
    EXPECT_EQ(listed->Guid(), TEST_ADDIN_CLSID);
    EXPECT_FALSE(listed->Connect());

    // The VBA editor lists only its own add-ins.
    ide.reset();
    // The registration is still in place under the Visual Basic 6.0 key, so the empty list comes
    // from the host flavour alone.
    MakeIde(host::HostFlavour::VBA);
    EXPECT_TRUE(ide->Loader().Entries().empty());
}

TEST_F(IdeAddins, LoadedAtStartupAndDisconnectedWhenTheIdeCloses)
{
    RegisterTestAddin(ide::AddinLoader::LoadAtStartup);
    MakeIde();
    ide->Start({});
    EXPECT_EQ(AddinLog(), QStringList{"connect 1"});
    EXPECT_TRUE(ide->Loader().IsConnected(TEST_ADDIN_PROGID));
    EXPECT_TRUE(ide->Vbe()->Addins()->Item(QStringLiteral(TEST_ADDIN_PROGID))->Connect());
    EXPECT_EQ(AddInsItems(), (QStringList{"&Add-In Manager...", TEST_ADDIN_BUTTON}));
    auto window = TestToolWindow();
    ASSERT_NE(window, nullptr);
    // Follows the add-in's window from the model to the screen: the frame has a dock for it, and
    // the dock's widget contains the label that the test looks up by object name.
    ide::ToolWindowDock* dock = ide->Frame().DockOf(window);
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(dock->widget(), nullptr);
    EXPECT_NE(dock->widget()->findChild<QLabel*>("TestDocumentLabel"), nullptr);

    // Its button's click reaches its handler.

    for (QAction* a : ide->Frame().AddInsMenu()->actions())
        if (a->text() == TEST_ADDIN_BUTTON)
            a->trigger();
    // The log adds up until it is cleared, so this also shows that the click caused no second
    // connection.
    EXPECT_EQ(AddinLog(), (QStringList{"connect 1", "click " TEST_ADDIN_BUTTON}));

    ClearAddinLog();
    // Agreeing to close already disconnects the add-in, while the IDE object still exists.
    // Destroying the IDE afterwards must not add a second "disconnect 0".
    EXPECT_TRUE(ide->QueryClose());
    EXPECT_EQ(AddinLog(), QStringList{"disconnect 0"});
    EXPECT_FALSE(ide->Loader().IsConnected(TEST_ADDIN_PROGID));
    EXPECT_EQ(AddInsItems(), QStringList{"&Add-In Manager..."});
    EXPECT_EQ(TestToolWindow(), nullptr);
    ide.reset();
    EXPECT_EQ(AddinLog(), QStringList{"disconnect 0"}) << "disconnected once only";
}

TEST_F(IdeAddins, DestroyingTheIdeDisconnectsInMode0)
{
    RegisterTestAddin(ide::AddinLoader::LoadAtStartup);
    MakeIde();
    ide->Start({});
    ClearAddinLog();
    // QueryClose is not called here: destroying the IDE has to disconnect the add-in by itself.
    ide.reset();
    EXPECT_EQ(AddinLog(), QStringList{"disconnect 0"});
}

TEST_F(IdeAddins, AddInManagerConnectsAndDisconnects)
{
    RegisterTestAddin(0);
    MakeIde();
    ide->Start({});
    EXPECT_TRUE(AddinLog().isEmpty()) << "not registered to load at start-up";

    WithAddInManager([&](ide::AddInManager& m) {
        ASSERT_EQ(m.List()->topLevelItemCount(), 1);
        EXPECT_EQ(m.List()->topLevelItem(0)->text(0), QString::fromUtf8(TEST_ADDIN_NAME));
        // The second column is empty for an add-in that is neither loaded nor set to load at
        // start-up.
        EXPECT_EQ(m.List()->topLevelItem(0)->text(1), "");
        ASSERT_TRUE(m.Select(TEST_ADDIN_PROGID));
        EXPECT_TRUE(m.DescriptionLabel()->text().startsWith("Writes down how the host connects it."));
        EXPECT_FALSE(m.LoadedBox()->isChecked());
        EXPECT_FALSE(m.StartupBox()->isChecked());
        // A real click changes the dialog's pending state and the list text at once, but the
        // add-in is not touched until accept().
        QTest::mouseClick(m.LoadedBox(), Qt::LeftButton);
        EXPECT_EQ(m.List()->topLevelItem(0)->text(1), "Loaded");
        EXPECT_TRUE(AddinLog().isEmpty()) << "nothing happens before OK";
        m.accept();
    });
    EXPECT_EQ(AddinLog(), QStringList{"connect 0"});
    EXPECT_TRUE(ide->Loader().IsConnected(TEST_ADDIN_PROGID));
    EXPECT_EQ(AddInsItems(), (QStringList{"&Add-In Manager...", TEST_ADDIN_BUTTON}));
    ASSERT_NE(TestToolWindow(), nullptr);

    // Cancel changes nothing.
    WithAddInManager([&](ide::AddInManager& m) {
        // No Select call is needed: with a single add-in listed, the boxes already describe it
        // when the dialog opens.
        EXPECT_TRUE(m.LoadedBox()->isChecked());
        QTest::mouseClick(m.LoadedBox(), Qt::LeftButton);
        m.reject();
    });
    // The log was not cleared since the first connection, so an unchanged single entry rules out
    // both a disconnect and a reconnect.
    EXPECT_EQ(AddinLog(), QStringList{"connect 0"});

    ClearAddinLog();
    WithAddInManager([&](ide::AddInManager& m) {
        EXPECT_EQ(m.List()->topLevelItem(0)->text(1), "Loaded");
        QTest::mouseClick(m.LoadedBox(), Qt::LeftButton);
        QTest::mouseClick(m.StartupBox(), Qt::LeftButton);
        // The two boxes are independent: the add-in is unloaded in this session yet set to load at
        // the next start. Accepting must both disconnect it and store LoadBehavior 1.
        EXPECT_EQ(m.List()->topLevelItem(0)->text(1), "Startup / Unloaded");
        m.accept();
    });
    EXPECT_EQ(AddinLog(), QStringList{"disconnect 1"});
    EXPECT_FALSE(ide->Loader().IsConnected(TEST_ADDIN_PROGID));
    EXPECT_EQ(AddInsItems(), QStringList{"&Add-In Manager..."});
    EXPECT_EQ(TestToolWindow(), nullptr) << "the add-in's tool window goes with it";
    EXPECT_EQ(win32::RegistryStore::Instance().GetDword(win32::HKEY_CURRENT_USER, AddinKey(), "LoadBehavior"),
              std::optional<win32::DWORD>(1));

    // Connected again, it makes everything anew.
    ClearAddinLog();
    ASSERT_TRUE(ide->Loader().Connect(TEST_ADDIN_PROGID, vbide::ext_cm_AfterStartup));
    EXPECT_EQ(AddinLog(), QStringList{"connect 0"});
    EXPECT_EQ(AddInsItems(), (QStringList{"&Add-In Manager...", TEST_ADDIN_BUTTON}));
    EXPECT_NE(TestToolWindow(), nullptr);
    // TestToolWindow returns only the first match and would miss a leftover duplicate, so the tool
    // windows are counted. Each comparison adds 0 or 1.
    int toolWindows = 0;
    for (const auto& w : ide->Vbe()->WindowList()->List())
        toolWindows += w->Type() == vbide::vbext_wt_ToolWindow;
    EXPECT_EQ(toolWindows, 1);
}

TEST_F(IdeAddins, ConnectedFromTheCommandLineInMode3)
{
    // Registered not to load at start-up, so the single "connect 3" can only come from the
    // --connect option.
    RegisterTestAddin(0);
    MakeIde();
    ide::IdeOptions options;
    QString error;
    ASSERT_TRUE(ide::IdeOptions::Parse({"--host", "vb6", "--connect", TEST_ADDIN_PROGID}, options, error));
    ide->Start(options);
    EXPECT_EQ(AddinLog(), QStringList{"connect 3"});
    EXPECT_TRUE(ide->Loader().IsConnected(TEST_ADDIN_PROGID));
}

TEST_F(IdeAddins, ConnectingThroughTheObjectModel)
{
    RegisterTestAddin(0);
    MakeIde();
    // The same object is kept through both changes, so Connect and Object must follow the add-in's
    // live state; Object is null again after the disconnect.
    auto addIn = ide->Vbe()->Addins()->Item(QStringLiteral(TEST_ADDIN_PROGID));
    addIn->SetConnect(true);
    EXPECT_EQ(AddinLog(), QStringList{"connect 0"});
    EXPECT_TRUE(addIn->Connect());
    EXPECT_NE(addIn->Object(), nullptr);
    addIn->SetConnect(false);
    EXPECT_EQ(AddinLog(), (QStringList{"connect 0", "disconnect 1"}));
    EXPECT_FALSE(addIn->Connect());
    EXPECT_EQ(addIn->Object(), nullptr);
}

TEST_F(IdeAddins, FailuresAreReportedAndTheIdeGoesOn)
{
    RegisterTestAddin(ide::AddinLoader::LoadAtStartup);
    // An add-in whose connection fails, and one whose library is gone.
    win32::RegistryStore::Instance().SetDword(win32::HKEY_CURRENT_USER, TEST_ADDIN_LOG_KEY, "FailConnect", 1);
    const QString missing = "TrovexMissing.Connect";
    const QString clsid = "{7C1D2B3A-4E5F-4A6B-8C7D-9E0F1A2B3C4D}";
    // The ProgID and class are properly registered, but the library path names a file that is not
    // there, so the failure comes when the object is created.
    ASSERT_TRUE(com::RegisterClass(
        {missing, clsid, "gone", QDir(qEnvironmentVariable("TROVEX_TEST_DIR")).filePath("gone.so")}));
    auto& store = win32::RegistryStore::Instance();
    const QString missingKey = "Software\\Microsoft\\Visual Basic\\6.0\\Addins\\" + missing;
    store.SetString(win32::HKEY_CURRENT_USER, missingKey, "FriendlyName", "Missing add-in");
    store.SetDword(win32::HKEY_CURRENT_USER, missingKey, "LoadBehavior", 1);

    MakeIde();
    auto project = AddProject("P", {{"M", vbide::vbext_ct_StdModule, {"' code"}}});
    ide->Start({});
    const auto& shown = vb::MsgBoxSeam::Shown();
    // One box for each add-in: the first failure must not keep the loader from trying the second.
    ASSERT_EQ(shown.size(), 2u);
    // Listed in name order: the missing one first.
    EXPECT_TRUE(shown[0].prompt.contains("Missing add-in")) << shown[0].prompt.toStdString();
    // 429 is Visual Basic's run-time error for an object that cannot be created.
    EXPECT_TRUE(shown[0].prompt.contains("429")) << shown[0].prompt.toStdString();
    EXPECT_TRUE(shown[1].prompt.contains(QString::fromUtf8(TEST_ADDIN_NAME))) << shown[1].prompt.toStdString();
    EXPECT_TRUE(shown[1].prompt.contains("the test asked the connection to fail"));
    // The mask keeps the icon bits and drops the button set in the low bits: vbCritical is 16, and
    // 16 & 0xF0 is 16.
    EXPECT_EQ(shown[1].buttons & 0xF0, vb::vbCritical);
    EXPECT_EQ(shown[1].title, "Microsoft Visual Basic");
    EXPECT_FALSE(ide->Loader().IsConnected(TEST_ADDIN_PROGID));
    EXPECT_FALSE(ide->Loader().IsConnected(missing));
    EXPECT_EQ(AddInsItems(), QStringList{"&Add-In Manager..."});

    // The IDE goes on: code windows work, a later connection works.
    PaneOf(project, 0)->Show();
    EXPECT_NE(ViewOf(PaneOf(project, 0)), nullptr);
    store.SetDword(win32::HKEY_CURRENT_USER, TEST_ADDIN_LOG_KEY, "FailConnect", 0);
    ClearAddinLog();
    EXPECT_TRUE(ide->Loader().Connect(TEST_ADDIN_PROGID, vbide::ext_cm_AfterStartup));
    EXPECT_EQ(AddinLog(), QStringList{"connect 0"});

    // An unknown class on the command line is reported too.
    vb::MsgBoxSeam::Reset();
    vb::MsgBoxSeam::Activate();
    EXPECT_FALSE(ide->Loader().Connect("Nobody.Connect", vbide::ext_cm_CommandLine));
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    EXPECT_TRUE(vb::MsgBoxSeam::Shown()[0].prompt.contains("Nobody.Connect"));
    // A failed connection by name must not leave an entry behind in the add-in list.
    EXPECT_EQ(ide->Vbe()->AddinList()->Find("Nobody.Connect"), nullptr);
    // The test registered this class itself, apart from the test add-in, and so removes it itself.
    com::UnregisterClass(missing, clsid);
}
