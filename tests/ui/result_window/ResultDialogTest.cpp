// The result document on its own: its tab control with the new-tab tab, its menus in both
// languages, the preview check, and the page manager that drives its tab bar.
#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "core/support/ObjStat.h"
#include "resources/StringIds.h"
#include "ui/result_window/PageManager.h"
#include "ui/result_window/ResultDialog.h"

#include "forms/DTab.h"
#include "forms/ImageList.h"
#include "forms/Menu.h"
#include "forms/vbalDTabControl.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The document is made without the page manager; a test that needs one sets the globals itself.
class ResultDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = std::make_shared<ResultDialog>();
        ASSERT_NE(doc->Widget(), nullptr);
    }
    void TearDown() override
    {
        // The globals share ownership with the fixture, so they are emptied too; otherwise the
        // document would live on into the next test and spoil its object count.
        gobjResultDoc.reset();
        gobjPageManager.reset();
        doc.reset();
        // The language outlasts a test, and one of them switches it to 1.
        coretest::UseLanguage(0);
    }
    std::shared_ptr<ResultDialog> doc;
};

}  // namespace

TEST_F(ResultDialogTest, BeginsWithTheNewTabTabAloneAndCountsItself)
{
    EXPECT_EQ(ObjStat::Count(QStringLiteral("ResultDialog")), 1);
    auto tabs = doc->TabControl();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->Tabs().Count(), 1);
    // Tabs are numbered from 1, so this is the only one.
    auto tab = tabs->Tabs().Item(1);
    EXPECT_EQ(tab->Key(), QStringLiteral("AddNewTab"));
    EXPECT_EQ(tab->Caption(), QStringLiteral(" "));
    EXPECT_EQ(tab->IconIndex(), 0);
    EXPECT_FALSE(tab->CanClose());
    EXPECT_EQ(tabs->ImageList(), doc->ImageList1);
    EXPECT_EQ(doc->ImageList1->ListImages().Count(), 1);
    // Both ways of reaching the controls must lead to the same object, hence the comparison of
    // addresses.
    EXPECT_EQ(&doc->Controls(), &doc->UserDocument::Controls);
    EXPECT_EQ(doc->hwnd(), doc->hWnd());
    // The test still holds the tab control and its tab here, so a count of 0 also shows that
    // neither keeps the document alive.
    doc.reset();
    EXPECT_EQ(ObjStat::Count(QStringLiteral("ResultDialog")), 0);
}

// Captions are compared letter by letter, with the ampersands that mark the access keys, so any
// change of a text must be made here too.
TEST_F(ResultDialogTest, UpdateGivesTheFourteenItemsTheirTexts)
{
    // The language is chosen first, because Update gives the items the texts of the language in
    // force when it is called.
    coretest::UseLanguage(1);
    doc->Update();
    const std::pair<std::shared_ptr<vb::forms::Menu>, const char*> items[] = {
        {doc->mnuShowSearchDialog, "Show search &dialog"},
        {doc->mnuRefreshResult, "R&epeat search"},
        {doc->mnuCancelSearch, "Cancel search"},
        {doc->mnuCodePreview, "Code &preview"},
        {doc->mnuReplacePreview, "&Relpace preview"},
        {doc->mnuSetOption, "&Options"},
        {doc->mnuResetTab, "&Clear result list"},
        {doc->mnuSaveAs, "Result &save as ..."},
        {doc->mnuAbout, "&About ..."},
        {doc->mnuToNewTab, "To n&ew tab"},
        {doc->mnuToCurTab, "To c&urrent tab"},
        {doc->mnuCloseTab, "&Close tab"},
        {doc->mnuCloseOtherTabs, "Close &other tabs"},
        {doc->mnuCloseAllTabs, "Close &All tabs"},
    };
    for (const auto& [item, text] : items)
        EXPECT_EQ(item->Caption(), QString::fromLatin1(text));
    // The states the document starts with.
    EXPECT_FALSE(doc->mnuRefreshResult->Enabled());
    EXPECT_FALSE(doc->mnuCancelSearch->Enabled());
    EXPECT_FALSE(doc->mnuReplacePreview->Enabled());
    EXPECT_FALSE(doc->ShowPreview());
    // ShowPreview follows the check mark of the menu item, even when code sets it and no click
    // happens.
    doc->mnuCodePreview->SetChecked(true);
    EXPECT_TRUE(doc->ShowPreview());
}

// The manager and the document refer to each other only between Setup and TearDown, and the test
// checks both ends of that span.
TEST_F(ResultDialogTest, ThePageManagerDrivesTheTabBarOfTheDocumentWhileSetUp)
{
    // Both globals are filled before either Setup runs, so that each side can find the other.
    gobjResultDoc = doc;
    gobjPageManager = std::make_shared<PageManager>();
    gobjPageManager->Setup();
    doc->Setup();
    EXPECT_EQ(doc->PageMgr(), gobjPageManager);
    EXPECT_EQ(gobjPageManager->TabControl(), doc->TabControl());

    auto newTab = doc->TabControl()->Tabs().Item(QStringLiteral("AddNewTab"));
    // The new-tab tab cannot be closed to begin with. It is made closable so that the lock's
    // effect on it shows as a change.
    newTab->SetCanClose(true);
    gobjPageManager->SetBarEnabled(false);
    EXPECT_FALSE(gobjPageManager->BarEnabled());
    EXPECT_FALSE(doc->TabControl()->Enabled());
    EXPECT_FALSE(newTab->CanClose());
    gobjPageManager->SetBarEnabled(true);
    EXPECT_TRUE(doc->TabControl()->Enabled());

    gobjPageManager->TearDown();
    doc->TearDown();
    EXPECT_FALSE(gobjPageManager->TabControl());
    EXPECT_FALSE(doc->PageMgr());
    // Without a tab control the manager raises an error instead of answering with a default, so
    // callers must not ask after TearDown.
    EXPECT_THROW(gobjPageManager->BarEnabled(), vb::Error);
}

// --- the document's menus and commands, with the page manager and pages wired as at start-up ---

#include "ResultWindowFixture.h"

#include "core/search/ResultCollection.h"
#include "core/search/TaskManager.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "ui/search_dialog/frmCodePreview.h"

#include "forms/Timer.h"

namespace {

// Adds a ready searched page to the base fixture, for the tests that need matches or a task that
// has run.
class ResultDialogCommands : public resultwintest::ResultWindowTest {
protected:
    // A page whose search finds "Dim" in a module of three lines.
    std::shared_ptr<Page> SearchedPage()
    {
        // The module is added only while there is no project, so a second call does not double the
        // matches.
        if (!project)
            AddModule({"Dim a", "Dim b", "Dim c"});
        // The task reads its search text, mode and scope from the settings, so they are set before
        // Run.
        Condition(QStringLiteral("Dim"), gsCommon, gsAllProjects);
        pages->AddNewPage();
        auto page = pages->ActivePage();
        page->mobjTask->Run(ttSearch);
        return page;
    }
};

// One row of the preview test: the item clicked, and the state that both items and the preview
// window must have after it.
struct PreviewStep {
    const char* clicked;  // "code" or "replace"
    bool code;
    bool replace;
    bool replaceEnabled;
    // In the rows below it is 0 with both items off, 1 with code alone and 2 with replace as well.
    int32_t mode;  // of the code preview window
};

}  // namespace

TEST_F(ResultDialogCommands, ThePreviewItemsFollowEachOther)
{
    // The rows run on from one another. In the third, switching code off while replace is checked
    // clears and disables replace too; the fourth then brings code back with replace unchecked, so
    // the old choice is not restored.
    const PreviewStep steps[] = {
        {"code", true, false, true, 1},   {"replace", true, true, true, 2}, {"code", false, false, false, 0},
        {"code", true, false, true, 1},   {"replace", true, true, true, 2}, {"replace", true, false, true, 1},
        {"code", false, false, false, 0},
    };
    pages->AddNewPage();
    for (const auto& step : steps) {
        ChooseResultOption(std::string(step.clicked) == "code" ? doc->mnuCodePreview : doc->mnuReplacePreview);
        SCOPED_TRACE(step.clicked);
        EXPECT_EQ(doc->mnuCodePreview->Checked(), step.code);
        EXPECT_EQ(doc->mnuReplacePreview->Checked(), step.replace);
        EXPECT_EQ(doc->mnuReplacePreview->Enabled(), step.replaceEnabled);
        EXPECT_EQ(doc->ShowPreview(), step.code);
        EXPECT_EQ(frmCodePreview::Instance().Mode(), step.mode);
    }
    EXPECT_EQ(Boxes(), 0) << BoxTexts();
}

// The menu is opened before, during and after a search, and what it offers is noted each time.
TEST_F(ResultDialogCommands, RepeatAndCancelAreOfferedAsThePageAndItsTaskAllow)
{
    pages->AddNewPage();
    auto page = pages->ActivePage();
    // Opens the result-options menu, notes what it offers and chooses `choose` (or nothing).
    std::vector<std::pair<bool, bool>> offered;  // repeat, cancel
    auto open = [&](vb::forms::Menu* choose) {
        // The hook outlives the call of open, so it takes its own copy of the parameter; the
        // variables it refers to belong to the test and last long enough.
        AnswerPopups([&, choose](vb::forms::Menu&, QMenu& popup) {
            // The states are read from the popup's actions, which is what the user sees, and not
            // from the menu objects.
            offered.emplace_back(ActionOf(popup, doc->mnuRefreshResult)->isEnabled(),
                                 ActionOf(popup, doc->mnuCancelSearch)->isEnabled());
            return choose;
        });
        doc->PopupMenu();
    };
    open(nullptr);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], std::make_pair(false, false)) << "no search has run on the page";

    // While the search runs (it yields after every match) the menu offers Cancel only, and
    // Cancel stops the search; the tab bar stays locked until the task is done.
    AddModule({"Dim a", "Dim b", "Dim c"});
    Condition(QStringLiteral("Dim"), gsCommon, gsAllProjects);
    std::vector<bool> barDuringSearch;
    // The handler opens the menu from inside the running search, so the choice of Cancel arrives
    // before Run has returned.
    auto progress = page->mobjTask->OnProgress.Connect([&](bool&) {
        barDuringSearch.push_back(pages->BarEnabled());
        open(doc->mnuCancelSearch.get());
    });
    EXPECT_THROW(page->mobjTask->Run(ttSearch), vb::Error) << "a cancelled search ends with its cancel error";
    // Disconnected so that no later progress can open the menu again and add to the notes.
    progress.Disconnect();
    // One entry from the idle page and one from the search; a search that went on to the second
    // match would have added a third.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1], std::make_pair(false, true));
    EXPECT_EQ(barDuringSearch, std::vector<bool>{false}) << "cancelled after the first match";
    EXPECT_TRUE(page->mobjTask->mblnCancel);
    // The bar must be unlocked on the way out through the error too, not only after a normal end.
    EXPECT_TRUE(pages->BarEnabled());

    open(nullptr);
    EXPECT_EQ(offered.back(), std::make_pair(true, false)) << "after a search the page can repeat it";
}

// Choosing the item only starts a timer, and the search begins when the event loop runs again.
TEST_F(ResultDialogCommands, RepeatSearchRunsOnceFromTheTimerAfterTheMenuClosed)
{
    auto page = SearchedPage();
    std::vector<int32_t> begun;
    auto con = page->mobjTask->TaskBegin.Connect([&](int32_t tt) { begun.push_back(tt); });
    // The interval is in milliseconds and only has to let the menu close first.
    EXPECT_EQ(doc->TimerRunTask->Interval(), 10);
    EXPECT_FALSE(doc->TimerRunTask->Enabled());
    ChooseResultOption(doc->mnuRefreshResult);
    EXPECT_TRUE(begun.empty()) << "nothing runs while the menu is being closed";
    EXPECT_TRUE(doc->TimerRunTask->Enabled());
    // qWaitFor keeps the event loop going, without which the timer could not fire. The 5000 ms are
    // an upper limit, and the wait ends as soon as the task begins.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !begun.empty(); }, 5000));
    EXPECT_EQ(begun, std::vector<int32_t>{5});
    EXPECT_FALSE(doc->TimerRunTask->Enabled()) << "the timer is off again, so the search runs once";
    // Still 3 and not 6: the repeated search replaces the earlier matches instead of adding to
    // them.
    EXPECT_EQ(page->mcolResult->Count(), 3);
    EXPECT_EQ(Boxes(), 0) << BoxTexts();
}

TEST_F(ResultDialogCommands, TheTabMenuFollowsTheSelectedTabAndTheSearchTarget)
{
    struct Seen {
        bool closeTab, toNew, toCur;
    };
    std::vector<Seen> seen;
    // Only installs the answer; the popup itself is opened by the click that follows.
    auto look = [&](vb::forms::Menu* choose) {
        AnswerPopups([&, choose](vb::forms::Menu&, QMenu& popup) {
            seen.push_back({ActionOf(popup, doc->mnuCloseTab)->isEnabled(),
                            ActionOf(popup, doc->mnuToNewTab)->isChecked(),
                            ActionOf(popup, doc->mnuToCurTab)->isChecked()});
            return choose;
        });
    };
    // First without a page (the new-tab tab is the selected one and cannot be closed), then on
    // a closable page; each time one of the target items is chosen.
    const struct {
        // In the first row the target is 1, so "to current tab" is checked, and choosing "to new
        // tab" makes it 0. The second row starts from 0 and goes back to 1.
        bool withPage;
        const char* tab;
        int32_t targetBefore;
        std::shared_ptr<vb::forms::Menu> choose;
        Seen expected;
        int32_t targetAfter;
    } cases[] = {
        {false, "AddNewTab", 1, doc->mnuToNewTab, {false, false, true}, 0},
        {true, "Search1", 0, doc->mnuToCurTab, {true, true, false}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        if (c.withPage)
            pages->AddNewPage();
        // Set before the click, because the check marks are noted while the menu is open.
        gobjSetting->menumSearchTo = c.targetBefore;
        seen.clear();
        look(c.choose.get());
        ClickTab(QString::fromLatin1(c.tab), Qt::RightButton);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].closeTab, c.expected.closeTab);
        EXPECT_EQ(seen[0].toNew, c.expected.toNew);
        EXPECT_EQ(seen[0].toCur, c.expected.toCur);
        EXPECT_EQ(gobjSetting->menumSearchTo, c.targetAfter);
        // Exactly one of the two items may be checked, and it must agree with the setting after
        // the choice.
        EXPECT_EQ(doc->mnuToNewTab->Checked(), c.targetAfter == 0);
        EXPECT_EQ(doc->mnuToCurTab->Checked(), c.targetAfter == 1);
        EXPECT_EQ(pages->mcolPages->Count(), c.withPage ? 1 : 0) << "a right click makes no page";
    }

    // The bar outside the tabs opens the same menu.
    look(nullptr);
    auto* bar = Tabs().Bar();
    // The point lies 20 pixels below the bar's height and 5 from the right edge, so no tab is hit.
    QTest::mouseClick(Tabs().Widget(), Qt::RightButton, Qt::NoModifier,
                      QPoint(Tabs().Widget()->width() - 5, bar->height() + 20));
    // The list was emptied in the last pass and got one entry there, so 2 means that this click
    // opened the menu once.
    EXPECT_EQ(seen.size(), 2u);

    ChooseTabOption(QStringLiteral("Search1"), doc->mnuCloseTab);
    EXPECT_EQ(TabKeys(), QStringList{"AddNewTab"});
    EXPECT_EQ(Boxes(), 0) << BoxTexts();
}

TEST_F(ResultDialogCommands, CloseOtherAndAllTabsLeaveTheNewTabTabAndAllClosesTheToolWindow)
{
    for (int i = 0; i < 3; ++i)
        pages->AddNewPage();
    // The tab clicked is the one that stays: of Search1 to Search3 only Search2 is left.
    ChooseTabOption(QStringLiteral("Search2"), doc->mnuCloseOtherTabs);
    EXPECT_EQ(PageKeys(), QStringList{"Search2"});
    // A second page gives "close all" more to do than closing the tab that was clicked.
    pages->AddNewPage();
    // Shown beforehand, so that the hidden state checked below can only come from closing the last
    // tabs.
    gobjResultWindow->SetVisible(true);
    ChooseTabOption(QStringLiteral("Search2"), doc->mnuCloseAllTabs);
    EXPECT_EQ(pages->mcolPages->Count(), 0);
    EXPECT_EQ(TabKeys(), QStringList{"AddNewTab"});
    EXPECT_FALSE(gobjResultWindow->Visible());
    EXPECT_EQ(Boxes(), 0) << BoxTexts();
}

// The key must work even with no page to pass it to.
TEST_F(ResultDialogCommands, EscWithoutAPageHidesTheToolWindow)
{
    gobjResultWindow->SetVisible(true);
    // The keys go where the user's would: to the control that has the focus (the tab bar).
    Tabs().Bar()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Tabs().Bar());
    // An ordinary key comes first, to show that Esc hides the window and not just any key press.
    QTest::keyClick(Tabs().Bar(), Qt::Key_A);
    EXPECT_TRUE(gobjResultWindow->Visible());
    QTest::keyClick(Tabs().Bar(), Qt::Key_Escape);
    EXPECT_FALSE(gobjResultWindow->Visible());
    EXPECT_EQ(Boxes(), 0) << BoxTexts();
}

TEST_F(ResultDialogCommands, TheWatchedTaskLocksTheBarAndAReplaceAllUnlocksIt)
{
    auto first = SearchedPage();
    EXPECT_EQ(doc->WatchedTask(), first->mobjTask);
    // The new page becomes the active one, and the document must move its watch from the first
    // task to the second.
    pages->AddNewPage();
    auto second = pages->ActivePage();
    EXPECT_EQ(doc->WatchedTask(), second->mobjTask);

    std::vector<bool> bar;
    // These handlers are connected after the document's own, so they see the bar as the document
    // has left it.
    auto begin = second->mobjTask->TaskBegin.Connect([&](int32_t) { bar.push_back(pages->BarEnabled()); });
    auto done = second->mobjTask->TaskDone.Connect([&](int32_t) { bar.push_back(pages->BarEnabled()); });
    gobjSetting->menumMode = gsRegular;
    // "Dim" is replaced by itself; the search text is still the one SearchedPage set. The task
    // runs in full while the module's text stays as it was.
    gobjSetting->mstrReplaceStr = QStringLiteral("Dim");
    second->mobjTask->Run(ttReplaceAll);
    // The document's handlers run first: locked at the beginning, open again at the end.
    EXPECT_EQ(bar, (std::vector<bool>{false, true}));
    EXPECT_TRUE(pages->BarEnabled());

    pages->mcolPages->RemoveAll();
    // With every page gone the document must let go of the task and not keep the last one.
    EXPECT_EQ(doc->WatchedTask(), nullptr);
    EXPECT_EQ(Boxes(), 0) << BoxTexts();
}

// Captions are set in two ways, by the language manager's update and by showing the document, and
// each is tried alone.
TEST_F(ResultDialogCommands, AChangeOfLanguageAndEveryShowSetTheCaptions)
{
    gobjLanguage()->Language = lngChinese;
    gobjLanguage()->UpdateAllUI();
    EXPECT_EQ(doc->mnuCloseAllTabs->Caption(), gobjLanguage()->GetString(strings::MenuCloseAllTabs));
    // Guards the line above, which would also hold if the language had not changed at all.
    EXPECT_NE(doc->mnuCloseAllTabs->Caption(), QStringLiteral("Close &All tabs"));
    // UpdateAllUI is left out this time, so the English texts can only come from the hide and show
    // that follow.
    gobjLanguage()->Language = lngEnglish;
    doc->Widget()->hide();
    doc->Widget()->show();
    EXPECT_EQ(doc->mnuCloseAllTabs->Caption(), QStringLiteral("Close &All tabs"));
    EXPECT_EQ(doc->mnuShowSearchDialog->Caption(), QStringLiteral("Show search &dialog"));
}
