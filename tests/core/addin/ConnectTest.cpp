// Start-up and shut-down of the add-in object in the host stand-in: the order of the
// singletons, the connect modes, the application title, the result tool window, and what
// shut-down does after an ordinary start-up, after one that ended early, and past failures.
#include "AddinFixture.h"

#include "core/support/HotkeyProxy.h"
#include "core/support/ILib.h"
#include "keyloom/IHotkeyManager.h"
#include "resources/StringIds.h"
#include "ui/dialogs/Updater.h"
#include "ui/result_window/PageManager.h"
#include "ui/result_window/ResultDialog.h"

#include "forms/DTab.h"
#include "forms/Form.h"
#include "forms/vbalDTabControl.h"
#include "support/SettingsKeys.h"
#include "vbrt/Error.h"
#include "vbrt/LoadResString.h"

using addintest::AddinTest;
using addintest::RegistryKeys;
using addintest::SingletonNames;
using addintest::StoredSettings;

namespace {

// Keeps order and duplicates, so comparing the result with the expected keys also checks the order
// in which they were written.
QStringList KeysOf(const std::vector<std::pair<QString, QString>>& pairs)
{
    QStringList keys;
    for (const auto& p : pairs)
        keys << p.first;
    return keys;
}

// Leaves out ResultDialog, because the host's tool window keeps its document alive after shutdown.
// A test that still holds a shared pointer to another singleton must drop it first, or its count
// stays above 0.
void ExpectNoSingletonCounted()
{
    for (const QString& name : SingletonNames()) {
        if (name != QLatin1String("ResultDialog")) {
            EXPECT_EQ(ObjStat::Count(name), 0) << name.toStdString();
        }
    }
}

// Checks what shutdown has to clear. gobjVBE, gobjConnect and gobjResultWindow are not listed
// because they outlast a shutdown.
void ExpectSingletonGlobalsEmpty()
{
    EXPECT_EQ(gcolSingletons.Count(), 0);
    EXPECT_FALSE(gobjUtilities);
    EXPECT_FALSE(gobjErrorManager);
    EXPECT_FALSE(gobjSetting);
    EXPECT_FALSE(gobjPageManager);
    EXPECT_FALSE(gobjUpdater);
    EXPECT_FALSE(gobjHotkeyProxy);
    EXPECT_FALSE(gobjResultDoc);
}

// A singleton of the tests that fails its tear-down and writes down that it was asked.
class FailingLib : public ILib {
public:
    // Keeps a reference to the caller's list, which must therefore outlive this object.
    explicit FailingLib(QStringList& log) : m_log(log) {}
    void Setup() override { m_log << QStringLiteral("setup"); }
    void TearDown() override
    {
        // Written before the error is raised, so the list shows the call even though it fails.
        m_log << QStringLiteral("teardown");
        vb::Err().Raise(5, QStringLiteral("FailingLib"), QStringLiteral("tear-down failed"));
    }

private:
    QStringList& m_log;
};

// A window of the add-in whose unloading can be made to fail.
class TestForm : public vb::forms::Form {
public:
    explicit TestForm(const QString& name, bool failUnload) : Form(name)
    {
        // Puts the form in the add-in's own library, so that once loaded it appears in
        // Globals::LoadedForms() and shutdown tries to unload it.
        SetLibrary(Globals::FormLibrary());
        if (failUnload)
            m_unload = Unload.Connect(
                [](int16_t&) { vb::Err().Raise(7, QStringLiteral("TestForm"), QStringLiteral("unload failed")); });
    }
    // Takes the failing handler off, so that the test can unload the form itself at its end.
    void AllowUnload() { m_unload.Disconnect(); }

private:
    vb::Connection m_unload;
};

}  // namespace

TEST_F(AddinTest, StartupRegistersTheSingletonsInCreationOrderAndSetsUpTheFourLibraries)
{
    ConnectAddin();
    EXPECT_TRUE(Boxes().empty());
    // Compares names and order together; the lookups by name below rely on it, so a mismatch ends
    // the test.
    ASSERT_EQ(RegistryKeys(), SingletonNames());

    // Each singleton is held by its global and by the registry under its class name.
    EXPECT_EQ(gcolSingletons.ItemObject<Utilities>(QStringLiteral("Utilities")), gobjUtilities);
    EXPECT_EQ(gcolSingletons.ItemObject<ErrorManager>(QStringLiteral("ErrorManager")), gobjErrorManager);
    EXPECT_EQ(gcolSingletons.ItemObject<GlobalSetting>(QStringLiteral("GlobalSetting")), gobjSetting);
    EXPECT_EQ(gcolSingletons.ItemObject<PageManager>(QStringLiteral("PageManager")), gobjPageManager);
    EXPECT_EQ(gcolSingletons.ItemObject<Updater>(QStringLiteral("Updater")), gobjUpdater);
    EXPECT_EQ(gcolSingletons.ItemObject<HotkeyProxy>(QStringLiteral("HotkeyProxy")), gobjHotkeyProxy);
    auto document = gcolSingletons.ItemObject<ResultDialog>(QStringLiteral("ResultDialog"));
    ASSERT_TRUE(document);
    // The global is held as an interface pointer. Converting the document to the same base first
    // matters, since a base part may lie at another address than the whole object.
    EXPECT_EQ(static_cast<IResultListDoc*>(document.get()), gobjResultDoc.get());
    // A count of 2 would reveal a second instance that neither the global nor the registry shows.
    for (const QString& name : SingletonNames())
        EXPECT_EQ(ObjStat::Count(name), 1) << name.toStdString();

    // The libraries were set up: the page manager drives the document's tab control, the
    // document knows the page manager, and the settings events reach the updater and the
    // hotkeys (Load read their keys: the updater's defaults are in place).
    EXPECT_EQ(gobjPageManager->TabControl(), document->TabControl());
    EXPECT_EQ(document->PageMgr(), gobjPageManager);
    // SetUp deleted the stored section, so these values are defaults and not leftovers of an
    // earlier test.
    EXPECT_EQ(gobjUpdater->menumUpdateInterval, 2);
    EXPECT_EQ(gobjUpdater->menumSensibility, 2);
    EXPECT_TRUE(gobjUpdater->AutoCheck());
    EXPECT_TRUE(gobjHotkeyProxy->Manager->Started());
    EXPECT_EQ(gobjHotkeyProxy->Manager->Hotkeys().Count(), 5);
    EXPECT_TRUE(ModSEH::Installed());
    EXPECT_EQ(gobjVBE, vbe);
    EXPECT_EQ(gobjConnect, connect);
}

TEST_F(AddinTest, ResultToolWindowIsMadeByTheHostWithTheFixedPositionAndStaysHidden)
{
    ConnectAddin();
    const auto windows = ToolWindows();
    // Guards the windows[0] accesses below against an empty list.
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0], gobjResultWindow);
    EXPECT_EQ(windows[0]->GuidPosition(), QStringLiteral("{CCE2FDE8-B0EC-4528-9A82-23AE56A913CB}"));
    EXPECT_EQ(windows[0]->Caption(), vb::LoadResString(strings::ResultWindowCaption));
    EXPECT_FALSE(windows[0]->Visible());
    // A dynamic cast needs a polymorphic type to start from, so the stored object goes back to
    // IDispatchLike first and is then tested for being a ResultDialog.
    auto doc = std::dynamic_pointer_cast<ResultDialog>(
        std::static_pointer_cast<com::IDispatchLike>(windows[0]->Document().object));
    ASSERT_TRUE(doc);
    EXPECT_EQ(static_cast<IResultListDoc*>(doc.get()), gobjResultDoc.get());
    // The document begins with the permanent new-tab tab alone, which cannot be closed.
    auto& tabs = doc->TabControl()->Tabs();
    ASSERT_EQ(tabs.Count(), 1);
    EXPECT_FALSE(tabs.Item(QStringLiteral("AddNewTab"))->CanClose());
}

// Runs a full connect and disconnect for each row, with a new add-in object each time, and checks
// that the bar and the dialog return to their state from before.
TEST_F(AddinTest, ConnectModesGiveAButtonOrTheSearchDialogAndTheTitleOfTheLanguage)
{
    struct Case {
        vbide::ext_ConnectMode mode;
        int32_t language;
        bool button;
        QString caption;
        QString title;
    };
    // Of the four modes, External alone adds no button and shows the search dialog at once. Both
    // languages appear in each group, because the title follows the language in either case.
    const Case cases[] = {
        {vbide::ext_cm_AfterStartup, 1, true, QStringLiteral("Trove&x"), QStringLiteral("Trovex add-in")},
        {vbide::ext_cm_Startup, 1, true, QStringLiteral("Trove&x"), QStringLiteral("Trovex add-in")},
        {vbide::ext_cm_CommandLine, 1, true, QStringLiteral("Trove&x"), QStringLiteral("Trovex add-in")},
        {vbide::ext_cm_Startup, 0, true, vb::LoadResString(strings::AddinMenuCaption), QStringLiteral("Trovex插件")},
        {vbide::ext_cm_External, 1, false, QString(), QStringLiteral("Trovex add-in")},
        {vbide::ext_cm_External, 0, false, QString(), QStringLiteral("Trovex插件")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", language " << c.language);
        // Set before the connection, whose last step takes the title from the current language.
        coretest::UseLanguage(c.language);
        connect = NewConnect();
        // Counts are compared with this starting value, so controls already on the bar do not
        // matter.
        const int before = AddInsBar()->ControlList()->Count();
        ConnectAddin(c.mode);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(vb::App().Title(), c.title);
        // Fetching the instance does not load the form; the check in the button branch relies on
        // that.
        auto& dialog = frmSearchDialog::Instance();
        if (c.button) {
            ASSERT_EQ(AddInsBar()->ControlList()->Count(), before + 1);
            // The new control is expected at the end of the list; the assertion on the count makes
            // back() valid.
            auto button = AddInsBar()->ControlList()->List().back();
            EXPECT_EQ(connect->mcbMenuCommandBar, button);
            EXPECT_EQ(button->Caption(), c.caption);
            EXPECT_TRUE(button->Visible());
            EXPECT_EQ(button->Type(), vbide::msoControlButton);
            EXPECT_FALSE(dialog.IsLoaded());
            // Runs the click handler: the dialog goes from not loaded to loaded and visible, which
            // proves that the button's events are bound.
            button->Execute();
            EXPECT_TRUE(dialog.IsLoaded());
            EXPECT_TRUE(dialog.Visible());
        } else {
            EXPECT_EQ(AddInsBar()->ControlList()->Count(), before);
            EXPECT_FALSE(connect->mcbMenuCommandBar);
            EXPECT_TRUE(dialog.Visible());
        }
        EXPECT_TRUE(Boxes().empty());
        Disconnect();
        EXPECT_EQ(AddInsBar()->ControlList()->Count(), before);
        EXPECT_FALSE(dialog.IsLoaded());
        // The title belongs to the whole process. Without this, a row with language 1 would hand
        // "Trovex add-in" on to the next row.
        vb::App().SetTitle(AddinIdentity::BuiltInTitle());
    }
}

TEST_F(AddinTest, TitleKeepsTheBuiltInTextUntilTheLastStep)
{
    // The built-in title equals that of language 0, so language 1 is the row that can show a
    // change: "Trovex插件" while the button is made, "Trovex add-in" afterwards.
    const std::pair<int32_t, QString> cases[] = {{1, QStringLiteral("Trovex add-in")},
                                                 {0, QStringLiteral("Trovex插件")}};
    for (const auto& [language, title] : cases) {
        SCOPED_TRACE(language);
        coretest::UseLanguage(language);
        connect = NewConnect();
        QStringList titles;
        // Notes the title at each control change, which gives a view into the middle of start-up.
        auto watch = vbe->CommandBarControlChanged.Connect(
            [&](std::shared_ptr<host::HostCommandBarControl>, host::ControlChange) { titles << vb::App().Title(); });
        ConnectAddin();
        // The handler refers to the local list, so it is detached before the disconnection changes
        // controls again and before the list goes out of scope.
        watch.Disconnect();
        // Shows that the handler ran at all, and makes front() valid.
        ASSERT_FALSE(titles.isEmpty());
        // While the button is made the title is still the built-in one; the last step applies
        // the language.
        EXPECT_EQ(titles.front(), QStringLiteral("Trovex插件"));
        EXPECT_EQ(vb::App().Title(), title);
        Disconnect();
        vb::App().SetTitle(AddinIdentity::BuiltInTitle());
    }
}

TEST_F(AddinTest, WithoutTheAddInsBarStartupShowsTheHostsErrorAndEndsBeforeTheLanguageIsApplied)
{
    // Language 1 is needed here: with language 0 the final title equals the built-in one, and the
    // check could not tell that the last step was not reached.
    coretest::UseLanguage(1);
    vbe->Bars()->Remove(QStringLiteral("Add-Ins"));
    // Returns normally, because start-up shows this error in a box and does not throw it. The
    // fixture therefore counts the add-in as connected and disconnects it in TearDown.
    ConnectAddin();
    // No bar: no button and nothing shown for it; binding the click events to no button is
    // the host's error 424, shown under the built-in title.
    EXPECT_FALSE(connect->mcbMenuCommandBar);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, QStringLiteral("Trovex插件"));
    // Looks for the number alone, which leaves the wording around it free.
    EXPECT_TRUE(Boxes()[0].prompt.contains(QStringLiteral("424"))) << Boxes()[0].prompt.toStdString();
    EXPECT_EQ(vb::App().Title(), QStringLiteral("Trovex插件"));
    // Everything before that step stands.
    EXPECT_EQ(RegistryKeys(), SingletonNames());
    EXPECT_TRUE(gobjSetting->Loaded());
}

// Passes the command bars, a genuine host object of the wrong class. The error has to reach the
// caller, with no box shown.
TEST_F(AddinTest, AnApplicationObjectOfAnotherKindFailsBackToTheHost)
{
    QVariantList custom;
    try {
        // Called directly because ConnectAddin passes the fixture's own host. The connected flag
        // stays false, so TearDown does not disconnect.
        connect->AddinInstance_OnConnection(vbe->Bars(), vbide::ext_cm_Startup, entry, custom);
        ADD_FAILURE() << "the connection did not fail";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::rt::TypeMismatch);
    }
    EXPECT_TRUE(Boxes().empty());
    // The application is checked before the first singleton is made, so a refused connection
    // leaves none behind.
    EXPECT_EQ(gcolSingletons.Count(), 0);
    EXPECT_EQ(vb::App().Title(), QStringLiteral("Trovex插件"));
}

TEST_F(AddinTest, ShutdownSavesTheSettingsUnloadsTheWindowsAndReleasesTheSingletons)
{
    ConnectAddin();
    auto button = connect->mcbMenuCommandBar;
    ASSERT_TRUE(button);
    button->Execute();
    ASSERT_TRUE(frmSearchDialog::Instance().IsLoaded());
    std::weak_ptr<keyloom::IHotkeyManager> manager = gobjHotkeyProxy->Manager;
    // A strong reference keeps the manager alive past the release of its proxy, so the test can
    // see that shutdown stopped it and did not merely let go of it.
    auto keepManager = manager.lock();
    // Taken while the button is still on the bar, so one control fewer is expected after shutdown.
    const int controls = AddInsBar()->ControlList()->Count();

    Disconnect();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(KeysOf(StoredSettings()), testsupport::SettingsKeys());
    EXPECT_FALSE(keepManager->Started());
    EXPECT_FALSE(frmSearchDialog::Instance().IsLoaded());
    ExpectSingletonGlobalsEmpty();
    ExpectNoSingletonCounted();
    // The button is gone from its bar; the field keeps its reference.
    EXPECT_EQ(AddInsBar()->ControlList()->Count(), controls - 1);
    EXPECT_EQ(connect->mcbMenuCommandBar, button);
    // The host object, the add-in object and the tool window stay; the host keeps the
    // document.
    EXPECT_EQ(gobjVBE, vbe);
    EXPECT_EQ(gobjConnect, connect);
    ASSERT_EQ(ToolWindows().size(), 1u);
    EXPECT_EQ(gobjResultWindow, ToolWindows()[0]);
    // The one document still counted is the one in the host's window, the reason
    // ExpectNoSingletonCounted passes over this name.
    EXPECT_EQ(ObjStat::Count(QStringLiteral("ResultDialog")), 1);
}

// Settings that were not fully loaded must not be saved, or partial values would replace what the
// user had stored. Each case stops start-up at a different point and compares the store before and
// after.
TEST_F(AddinTest, StartupThatEndsBeforeTheSettingsAreLoadedLeavesTheStoreAlone)
{
    struct Case {
        const char* name;
        // Receives the fixture because a case may have to damage the host's state and not just the
        // store.
        std::function<void(AddinTest&)> breakIt;
        QStringList registered;
    };
    // The first case stops at the tool window, so the six singletons made before the document are
    // registered. The second gets past it and stops while loading, with the document registered
    // too.
    const Case cases[] = {
        // The host does not list the add-in: the tool window cannot be made.
        {"no add-in entry", [](AddinTest& t) { t.vbe->AddinList()->Remove(QStringLiteral("TrovexForVB6.Connect")); },
         SingletonNames().mid(0, 6)},
        // A stored value that does not convert ends the loading of the settings.
        {"unreadable interval",
         [](AddinTest&) {
             // The interval is a number, and "soon" cannot be converted to one.
             vb::SaveSetting(GlobalSetting::AppName, GlobalSetting::SectionName, QStringLiteral("UpdateInterval"),
                             QStringLiteral("soon"));
         },
         SingletonNames()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the list of shown boxes, so the count of 1 below belongs to this case alone.
        vb::MsgBoxSeam::Reset();
        vb::MsgBoxSeam::Activate();
        // Two known values make the comparison meaningful: an ordinary save would write the
        // complete set of keys over them.
        vb::SaveSetting(GlobalSetting::AppName, GlobalSetting::SectionName, QStringLiteral("SearchItem"),
                        QStringLiteral("kept"));
        vb::SaveSetting(GlobalSetting::AppName, GlobalSetting::SectionName, QStringLiteral("ShowSearchDialog"),
                        QStringLiteral("Ctrl+F9"));
        c.breakIt(*this);
        // Taken after breakIt, so in the second case it includes the unreadable interval, which
        // must also survive.
        const auto stored = StoredSettings();
        connect = NewConnect();
        ConnectAddin();
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(RegistryKeys(), c.registered);
        EXPECT_FALSE(connect->mcbMenuCommandBar);
        EXPECT_EQ(vb::App().Title(), QStringLiteral("Trovex插件"));

        Disconnect();
        // Still the one box from start-up: shutdown adds none of its own.
        EXPECT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(StoredSettings(), stored);
        ExpectSingletonGlobalsEmpty();
        ExpectNoSingletonCounted();

        // Clears the values, the unreadable one included, and below puts back the list entry the
        // first case removed, so that the next case starts from a working host.
        vb::DeleteSetting(GlobalSetting::AppName, GlobalSetting::SectionName);
        if (!vbe->AddinList()->Find(QStringLiteral("TrovexForVB6.Connect")))
            entry = vbe->AddinList()->Add(QStringLiteral("TrovexForVB6.Connect"), QStringLiteral("Trovex"));
    }
}

// With a null application nothing gets created, so each shutdown step meets empty globals and must
// get past them without a box or an exception.
TEST_F(AddinTest, ShutdownAfterAStartupThatFailedAtOnceRunsEveryStepSilently)
{
    QVariantList custom;
    EXPECT_THROW(connect->AddinInstance_OnConnection(nullptr, vbide::ext_cm_Startup, entry, custom), vb::Error);
    // Stored after the failed connection, to show that shutdown neither rewrites nor removes it.
    vb::SaveSetting(GlobalSetting::AppName, GlobalSetting::SectionName, QStringLiteral("SearchItem"),
                    QStringLiteral("kept"));
    const auto stored = StoredSettings();
    EXPECT_NO_THROW(Disconnect());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(StoredSettings(), stored);
    ExpectSingletonGlobalsEmpty();
}

// Places a failing singleton among the real ones and checks that those behind it are still torn
// down and that the settings are still written.
TEST_F(AddinTest, AFailingTearDownStopsNeitherTheOthersNorTheSavedSettings)
{
    ConnectAddin();
    // A singleton that fails its tear-down, right after the first one.
    QStringList log;
    auto failing = std::make_shared<FailingLib>(log);
    // Holds the keys and items while the registry is emptied and refilled in the new order: first
    // entry, FailingLib, then the rest.
    std::vector<std::pair<QVariant, QVariant>> entries;
    for (const auto& e : gcolSingletons)
        entries.emplace_back(e.Key, e.Item);
    gcolSingletons.RemoveAll();
    gcolSingletons.Add(entries[0].first, entries[0].second);
    gcolSingletons.AddObject(QStringLiteral("FailingLib"), failing);
    for (size_t i = 1; i < entries.size(); ++i)
        gcolSingletons.Add(entries[i].first, entries[i].second);
    // These copies are strong references and would keep the singletons counted after shutdown.
    entries.clear();
    // Held past the shutdown so that the state of the objects can be examined afterwards.
    auto pages = gobjPageManager;
    auto document = gcolSingletons.ItemObject<ResultDialog>(QStringLiteral("ResultDialog"));
    auto setting = gobjSetting;
    // Without a tab control at this point, the check for its absence after shutdown would prove
    // nothing.
    ASSERT_TRUE(pages->TabControl());

    Disconnect();
    // No "setup" line is expected, since the object joined the registry after start-up had set up
    // its libraries.
    EXPECT_EQ(log, QStringList{QStringLiteral("teardown")});
    // The page manager and the document were added behind the failing entry, yet both have let go
    // of their partners.
    EXPECT_FALSE(pages->TabControl());
    EXPECT_FALSE(document->PageMgr());
    EXPECT_EQ(KeysOf(StoredSettings()), testsupport::SettingsKeys());
    // Torn down: nothing follows the settings events any more.
    EXPECT_EQ(setting->LoadSetting.HandlerCount(), 0);
    EXPECT_EQ(gcolSingletons.Count(), 0);
    // Both have to be dropped before the counts are checked. The document may stay, because
    // ResultDialog is not checked there.
    pages.reset();
    setting.reset();
    ExpectNoSingletonCounted();
}

TEST_F(AddinTest, AWindowThatFailsToUnloadEndsTheUnloadingButNotTheShutdown)
{
    // External mode loads the search dialog at once, which puts it ahead of the two test forms.
    ConnectAddin(vbide::ext_cm_External);
    auto& dialog = frmSearchDialog::Instance();
    ASSERT_TRUE(dialog.IsLoaded());
    TestForm failing(QStringLiteral("frmFailing"), true);
    TestForm later(QStringLiteral("frmLater"), false);
    vb::forms::Load(failing);
    vb::forms::Load(later);
    // The loaded forms are the dialog, frmFailing and frmLater.
    ASSERT_EQ(Globals::LoadedForms().size(), 3u);

    Disconnect();
    EXPECT_TRUE(Boxes().empty());
    // Unloading takes the dialog, stops at frmFailing and does not reach frmLater, so the last two
    // stay loaded while the later shutdown steps still run.
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_TRUE(failing.IsLoaded());
    EXPECT_TRUE(later.IsLoaded());
    ExpectSingletonGlobalsEmpty();
    ExpectNoSingletonCounted();
    EXPECT_EQ(KeysOf(StoredSettings()), testsupport::SettingsKeys());

    // Both forms are local objects, so they are unloaded before they go out of scope. The failing
    // handler has to come off first, or this unload would fail too.
    failing.AllowUnload();
    vb::forms::Unload(failing);
    vb::forms::Unload(later);
}

TEST_F(AddinTest, ALaterConnectionStartsEverythingAnew)
{
    ConnectAddin();
    // Weak pointers to const void fit objects of different classes into one list and do not keep
    // them alive, so expiry shows that shutdown released them.
    const std::vector<std::weak_ptr<const void>> first = {gobjUtilities,   gobjErrorManager, gobjSetting,
                                                          gobjPageManager, gobjUpdater,      gobjHotkeyProxy};
    // Holding the first document keeps its address from being reused, so the later inequality
    // really means a second object.
    auto firstDocument = gcolSingletons.ItemObject<ResultDialog>(QStringLiteral("ResultDialog"));
    auto firstWindow = gobjResultWindow;
    Disconnect();
    // Taken out by hand, so that finding it installed again below is the work of the second
    // start-up.
    ModSEH::InstallExceptionFilter(false);

    // The host makes a new add-in object for the new connection.
    connect = NewConnect();
    ConnectAddin();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(RegistryKeys(), SingletonNames());
    EXPECT_TRUE(ModSEH::Installed());
    // New singletons: the first ones are gone (the first document lives on in its window).
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i].expired()) << SingletonNames()[static_cast<int>(i)].toStdString();
    auto document = gcolSingletons.ItemObject<ResultDialog>(QStringLiteral("ResultDialog"));
    EXPECT_NE(document, firstDocument);
    EXPECT_EQ(gobjPageManager->TabControl(), document->TabControl());
    // A second tool window with the same position identifier; one button on the bar.
    const auto windows = ToolWindows();
    // Shutdown does not close the first tool window, so the second connection makes another beside
    // it.
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0], firstWindow);
    EXPECT_EQ(windows[1], gobjResultWindow);
    EXPECT_EQ(windows[1]->GuidPosition(), windows[0]->GuidPosition());
    // Adds 1 for each control that is the current button, so a button listed twice would give 2.
    int buttons = 0;
    for (const auto& c : AddInsBar()->ControlList()->List())
        buttons += c == connect->mcbMenuCommandBar;
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(AddInsBar()->ControlList()->List().back(), connect->mcbMenuCommandBar);
    // ResultDialog is left out because two documents are alive at this point, the first one and
    // the new one.
    for (const QString& name : SingletonNames().mid(0, 6))
        EXPECT_EQ(ObjStat::Count(name), 1) << name.toStdString();
}

TEST_F(AddinTest, MenuButtonDisabledRefusesTheHotkeys)
{
    ConnectAddin();
    bool cancel = false;
    // Raises the manager's event by hand. Both calls pass the same arguments, so the button's
    // enabled state is all that differs: enabled leaves cancel false, disabled sets it to true.
    gobjHotkeyProxy->Manager->BeforeProcess(81, 2, cancel);
    EXPECT_FALSE(cancel);
    connect->mcbMenuCommandBar->SetEnabled(false);
    gobjHotkeyProxy->Manager->BeforeProcess(81, 2, cancel);
    EXPECT_TRUE(cancel);
}

// Clears two globals behind the add-in's back and expects the remaining steps to run as usual:
// windows unloaded, singletons released, button removed.
TEST_F(AddinTest, ShutdownGoesOnPastStepsWhoseObjectsAreMissing)
{
    ConnectAddin();
    connect->mcbMenuCommandBar->Execute();
    ASSERT_TRUE(frmSearchDialog::Instance().IsLoaded());
    const int controls = AddInsBar()->ControlList()->Count();
    // The first two steps fail: no utilities to ask, no settings to save.
    gobjUtilities.reset();
    // Clears the global alone. The registry still refers to both objects, and shutdown has to
    // release them from there.
    gobjSetting.reset();

    Disconnect();
    EXPECT_TRUE(Boxes().empty());
    // SetUp emptied the section and no save took place, so any key found here would have been
    // written by shutdown.
    EXPECT_TRUE(StoredSettings().empty());
    EXPECT_FALSE(frmSearchDialog::Instance().IsLoaded());
    ExpectSingletonGlobalsEmpty();
    ExpectNoSingletonCounted();
    EXPECT_EQ(AddInsBar()->ControlList()->Count(), controls - 1);
}
