// The result page in the stand-in host: its controls in the result document, its objects,
// the rendered lines and the status line of a search, blank lines hidden, stepping and
// locating without wrap-around, the keys and right clicks of the list and the status line,
// Reset, the layout, and TearDown. Screenshots of a page after a search in both languages.
#include "PageFixture.h"

#include "core/support/ObjStat.h"

#include "forms/Menu.h"
#include "forms/RichTextBox.h"
#include "resources/StringIds.h"
#include "ui/search_dialog/frmCodePreview.h"
#include "host/HostWindow.h"
#include "vbrt/Error.h"
#include "win32/Acp.h"

#include <QMouseEvent>
#include <QTest>

#include <algorithm>

using pagetest::PageTest;

namespace {

// Adds to the page fixture what these tests read back: the host's selection, keyboard focus in the
// list and the visibility of the tool window. The popup hook is installed by single tests and
// taken out in TearDown.
class ResultPageTest : public PageTest {
protected:
    void TearDown() override
    {
        // The hooks are lambdas that capture locals of the test body by reference. Those locals
        // are gone by now, so the hook is cleared before the add-in shuts down; a popup opened
        // during the shut-down would otherwise call into dead variables.
        vb::forms::SetPopupMenuHook({});
        PageTest::TearDown();
    }

    // The host's selection of the module's pane, in host columns.
    static QString SelectionOf(const std::shared_ptr<host::HostCodeModule>& m)
    {
        int32_t y1 = 0, x1 = 0, y2 = 0, x2 = 0;
        m->Pane()->GetSelection(y1, x1, y2, x2);
        return QStringLiteral("%1:%2-%3:%4").arg(y1).arg(x1).arg(y2).arg(x2);
    }

    // Shows the result document and gives the page's list the keyboard focus.
    void FocusList(Page& page)
    {
        // Key events need an active window, so the document is shown and activated before the list
        // takes the focus. A failed assertion returns only from this helper; the calling test goes
        // on.
        QWidget* w = Document().Widget();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        page.mlstResultList->SetFocus();
    }

    // The result window as the host's own type, which lets a test hide it and read whether the
    // add-in has shown it again. The cast gives null if the global holds another kind of window.
    static std::shared_ptr<host::HostWindow> ToolWindow()
    {
        return std::dynamic_pointer_cast<host::HostWindow>(gobjResultWindow);
    }
};

TEST_F(ResultPageTest, SetupMakesTheThreeControlsAndTheObjectsOfThePage)
{
    // Counted before the page is made, so the check below measures the increase and does not
    // depend on how many filter managers exist already.
    const int32_t filters = ObjStat::Count("FilterManager");
    auto page = NewPage("Search7");
    auto& controls = Document().Controls();
    // Each control's name is a fixed prefix followed by the page key. That is how the controls of
    // several pages live side by side in the one collection of the document.
    EXPECT_EQ(controls.Item("mobjPanelSearch7"), page->mobjPanel);
    EXPECT_EQ(controls.Item("mobjLabelSearch7"), page->mobjLabel);
    EXPECT_EQ(controls.Item("mlstResultListSearch7"), page->mlstResultList);
    EXPECT_EQ(page->mobjLabel->Container(), page->mobjPanel.get());
    EXPECT_EQ(page->mlstResultList->Container(), page->mobjPanel.get());
    EXPECT_TRUE(page->mobjPanel->Visible());
    EXPECT_TRUE(page->mobjLabel->Visible());
    EXPECT_TRUE(page->mlstResultList->Visible());
    EXPECT_EQ(page->mobjTab->Panel(), page->mobjPanel);
    EXPECT_EQ(page->ListHWnd(), page->mlstResultList->hWnd());
    EXPECT_EQ(&page->Controls(), &controls);
    ASSERT_TRUE(page->mobjFilter);
    // The filter, the results and the task point back to their page through weak references. A
    // strong one would form a cycle with the page, and the use count checked in the TearDown test
    // could not fall to 1.
    EXPECT_EQ(page->mobjFilter->mobjParent.lock(), page);
    EXPECT_EQ(page->mcolResult->mobjParent.lock(), page);
    EXPECT_EQ(page->mobjTask->mobjParent.lock(), page);
    EXPECT_EQ(ObjStat::Count("FilterManager"), filters + 1);
    EXPECT_FALSE(page->CanRefresh());
    EXPECT_EQ(page->mobjLabel->Caption(), "");
    page->UpdateStatus();
    EXPECT_EQ(page->mobjLabel->Caption(), "") << "no status line before the first search";

    // A second page of the same document has controls of its own.
    auto other = NewPage("Search8");
    EXPECT_NE(other->mlstResultList, page->mlstResultList);
    EXPECT_EQ(controls.Item("mlstResultListSearch8"), other->mlstResultList);
}

TEST_F(ResultPageTest, ASearchFillsTheListAndTheStatusLineAndShowsTheToolWindow)
{
    auto m = AddModule("Module1", {"Sub Main()", "  abc = abc + 1", "End Sub"});
    AddModule("Module2", {"x = ABC"});
    auto page = NewPage();
    ToolWindow()->SetVisible(false);
    bool couldRefreshAtBegin = false;
    // Connected after the page was made, so the page's own handler has already run when this one
    // reads CanRefresh.
    auto c = page->mobjTask->TaskBegin.Connect([&](int32_t) { couldRefreshAtBegin = page->CanRefresh(); });
    Search(*page, m, "abc");
    EXPECT_TRUE(page->CanRefresh());
    EXPECT_TRUE(couldRefreshAtBegin) << "the page marks itself at TaskBegin, before later subscribers";
    EXPECT_EQ(page->mobjTab->Caption(), "Search 'abc'");
    EXPECT_EQ(Lines(*page), QStringList({"Project1\\Module1\\Proc\\Main[2,3]  abc = abc + 1",
                                         "Project1\\Module1\\Proc\\Main[2,9]  abc = abc + 1",
                                         "Project1\\Module2\\Proc\\(Declarations)[1,5]x = ABC"}));
    // The numbers are modules with a match, matches found and lines shown. The rest comes from the
    // page's snapshot of the condition, and the same text serves as the tab's tooltip.
    const QString status = "module:2 match:3 show:3 " + page->mobjCondSnap->Description();
    EXPECT_EQ(page->mobjLabel->Caption(), status);
    EXPECT_EQ(page->mobjTab->ToolTipText(), status);
    EXPECT_TRUE(ToolWindow()->Visible()) << "the first match shows the result window";

    // A search that finds nothing: three zeros, and the hidden window stays hidden.
    ToolWindow()->SetVisible(false);
    Search(*page, m, "NoSuchText");
    EXPECT_TRUE(page->mobjLabel->Caption().startsWith("module:0 match:0 show:0 "))
        << page->mobjLabel->Caption().toStdString();
    EXPECT_TRUE(Lines(*page).isEmpty());
    EXPECT_FALSE(ToolWindow()->Visible());

    // The repeat search runs the frozen condition again.
    gobjSetting->mstrSearchStr = "Main";
    page->RefreshResult();
    EXPECT_EQ(page->mcolResult->Count(), 0);
    EXPECT_EQ(page->mobjTab->Caption(), "Search 'NoSuchText'");
}

TEST_F(ResultPageTest, OnlyALineOfSpacesIsHiddenAndTheMatchStillCounts)
{
    auto m = AddModule("Module1", {"abc", "abc", "abc", "abc"});
    // The template picks the text by the line of the match, Y1, so each of the four matches
    // renders differently: a branch of spaces only, a tab, a line break, and an x between spaces.
    // XSLT drops white space standing alone in a stylesheet unless it is inside xsl:text, hence
    // the wrapping of the tab and the line break.
    gobjSetting->SetXSL(
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:output method='text'/>"
        "<xsl:template match='MatchItem'><xsl:choose>"
        "<xsl:when test='@Y1 = 1'>   </xsl:when>"
        "<xsl:when test='@Y1 = 2'><xsl:text>&#9;</xsl:text></xsl:when>"
        "<xsl:when test='@Y1 = 3'><xsl:text>&#13;&#10;</xsl:text></xsl:when>"
        "<xsl:otherwise> x </xsl:otherwise></xsl:choose></xsl:template></xsl:stylesheet>");
    auto page = NewPage();
    Search(*page, m, "abc");
    EXPECT_EQ(Lines(*page), QStringList({"\t", "\r\n", " x "}));
    // The item data carries the number of the match, counted from 1. With match 1 hidden, row 0
    // belongs to match 2, so a row index must not be used as a match number.
    EXPECT_EQ(page->mlstResultList->ItemData(0), 2);
    EXPECT_TRUE(page->mobjLabel->Caption().startsWith("module:1 match:4 show:3 "));
    EXPECT_TRUE(page->mobjFilter->Item(1)) << "the hidden match keeps its element";
}

TEST_F(ResultPageTest, LocatingStepsWithoutWrapAround)
{
    auto m = AddModule("Module1", {"abc", "  abc", "    abc"});
    auto page = NewPage();
    auto& list = *page->mlstResultList;

    // An empty list: nothing happens.
    page->LocateNextResult();
    page->LocatePrevResult();
    EXPECT_EQ(list.ListIndex(), -1);

    Search(*page, m, "abc");
    ASSERT_EQ(list.ListCount(), 3);
    page->LocatePrevResult();
    EXPECT_EQ(list.ListIndex(), -1) << "no selection: the previous one selects nothing";
    m->Pane()->SetSelection(1, 1, 1, 1);
    // Each step gives the direction, the row expected afterwards and the selection expected in the
    // pane. The steps build on each other, because each starts from the row the one before it left
    // selected.
    const struct {
        bool next;
        int32_t index;
        const char* selection;
    } steps[] = {
        {true, 0, "1:1-1:4"},  {true, 1, "2:3-2:6"},  {true, 2, "3:5-3:8"},
        {true, 2, "3:5-3:8"},  // the last line stays and is located again
        {false, 1, "2:3-2:6"}, {false, 0, "1:1-1:4"}, {false, 0, "1:1-1:4"},
    };
    for (const auto& s : steps) {
        // The selection is reset before each step so that a step which stays on its row still has
        // to locate. The fourth step keeps row 2 and passes only if it selects 3:5-3:8 anew.
        m->Pane()->SetSelection(1, 1, 1, 1);
        if (s.next)
            page->LocateNextResult();
        else
            page->LocatePrevResult();
        EXPECT_EQ(list.ListIndex(), s.index);
        EXPECT_EQ(SelectionOf(m), s.selection);
    }
}

TEST_F(ResultPageTest, ALocateThatFailsIsShownAndTheNextOneWorks)
{
    auto gone = AddModule("Module1", {"abc"});
    auto kept = AddModule("Module2", {"x abc"});
    auto page = NewPage();
    Search(*page, kept, "abc");
    ASSERT_EQ(page->mlstResultList->ListCount(), 2);
    // Removed after the search, so row 0 still stands in the list but refers to a module the
    // project no longer has, while row 1 stays good.
    project->RemoveComponent(std::dynamic_pointer_cast<host::HostVBComponent>(gone->Parent()));

    EXPECT_THROW(page->LocateNextResult(), vb::Error) << "the module of the first match was removed";
    // The row moves before the locating is tried and is not moved back on failure. The next call
    // therefore goes on to row 1 instead of failing on row 0 again.
    EXPECT_EQ(page->mlstResultList->ListIndex(), 0);
    page->LocateNextResult();
    EXPECT_EQ(page->mlstResultList->ListIndex(), 1);
    EXPECT_EQ(SelectionOf(kept), "1:3-1:6");

    // Through the list's keys the failure is shown in a message box.
    page->mlstResultList->SetListIndex(0);
    FocusList(*page);
    vb::MsgBoxSeam::Reset();
    vb::MsgBoxSeam::Activate();
    QTest::keyClick(page->mlstResultList->View(), Qt::Key_Return);
    EXPECT_EQ(Boxes().size(), 1u);
    page->LocateNextResult();
    EXPECT_EQ(SelectionOf(kept), "1:3-1:6");
    EXPECT_THROW(page->LocatePrevResult(), vb::Error);
    // Already on the first row, this call stays there and must fail once more. A quiet return
    // would mean that the first failure had left the method marked as busy.
    EXPECT_THROW(page->LocatePrevResult(), vb::Error) << "the previous-locate flag was cleared too";
    EXPECT_EQ(page->mlstResultList->ListIndex(), 0);
}

TEST_F(ResultPageTest, DuringASearchTheListDrawsItsLinesAndARightClickCancels)
{
    // Six matches leave three still to be found when the cancel takes effect, so a count of 3
    // cannot come from a search that simply ended.
    auto m = AddModule("Module1", {"abc", "abc", "abc", "abc", "abc", "abc"});
    auto page = NewPage();
    Document().Widget()->show();
    QCoreApplication::processEvents();
    // The lines drawn while the search runs: the yield after every match paints them.
    std::vector<int32_t> drawnWhileRunning;
    // Only paints that arrive while the task is running are recorded; a repaint after the end
    // would prove nothing about the yields. The lines must show up as rows 0 to 2.
    auto drawn = page->mlstResultList->DrawItem.Connect(
        [&](int32_t index, win32::HDC, bool, bool, int32_t, int32_t, int32_t, int32_t, bool) {
            if (index >= 0 && page->mobjTask->Running())
                drawnWhileRunning.push_back(index);
        });
    // After the second match the user right-clicks the list: the click waits in the queue until
    // the next yield, and Cancel is chosen from the menu it opens.
    QWidget* viewport = page->mlstResultList->View()->viewport();
    int progress = 0;
    // Posting, unlike sending, leaves the click in the queue until events are processed. Posted at
    // the second progress call, it is handled at the yield after match 3, which is why three
    // matches remain.
    auto clicked = page->mobjTask->OnProgress.Connect([&](bool&) {
        if (++progress != 2)
            return;
        const QPointF at(10, 3);
        const QPointF global = viewport->mapToGlobal(at);
        // Qt's event queue takes ownership of a posted event and deletes it, so it has to come
        // from new and must not be touched afterwards.
        QCoreApplication::postEvent(viewport, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::RightButton,
                                                              Qt::RightButton, Qt::NoModifier));
        // The second button argument is the state after the event: the right button is down for
        // the press, and none is down for the release.
        QCoreApplication::postEvent(viewport, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::RightButton,
                                                              Qt::NoButton, Qt::NoModifier));
    });
    int popups = 0;
    // The hook stands in for the user's choice: the menu it returns counts as the item picked, and
    // null, as in the test of keys and clicks, picks nothing.
    vb::forms::SetPopupMenuHook([&](vb::forms::Menu&, QMenu&) -> vb::forms::Menu* {
        ++popups;
        return Document().mnuCancelSearch.get();
    });
    EXPECT_THROW(Search(*page, m, "abc"), vb::Error) << "a cancelled search ends with its cancel error";
    drawn.Disconnect();
    clicked.Disconnect();
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(page->mcolResult->Count(), 3) << "cancelled at the yield after the third match";
    EXPECT_EQ(page->mlstResultList->ListCount(), 3);
    ASSERT_FALSE(drawnWhileRunning.empty());
    EXPECT_EQ(drawnWhileRunning.front(), 0) << "the first line is drawn while the search runs";
    EXPECT_EQ(*std::max_element(drawnWhileRunning.begin(), drawnWhileRunning.end()), 2)
        << "every line is drawn before the search ends";
    EXPECT_TRUE(page->mobjLabel->Caption().startsWith("module:1 match:3 show:3 "))
        << page->mobjLabel->Caption().toStdString();
}

TEST_F(ResultPageTest, KeysDoubleClickAndRightClicksOfTheListAndTheStatusLine)
{
    auto m = AddModule("Module1", {"abc", "abc"});
    auto page = NewPage();
    Search(*page, m, "abc");
    QWidget* list = page->mlstResultList->View();
    ASSERT_TRUE(list);
    QWidget* viewport = page->mlstResultList->View()->viewport();

    page->mlstResultList->SetListIndex(1);
    FocusList(*page);
    m->Pane()->SetSelection(1, 1, 1, 1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(SelectionOf(m), "2:1-2:4");

    page->mlstResultList->SetListIndex(0);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, page->mlstResultList->ItemRect(0).center());
    EXPECT_EQ(SelectionOf(m), "1:1-1:4");

    // The key code is passed by reference, and the page writes 0 into it to mark a key as used up.
    // A key it does not handle must come back unchanged.
    int16_t other = 65;
    page->ProcessKeyDown(other, 0);
    EXPECT_EQ(other, 65) << "other keys are left alone";
    EXPECT_TRUE(ToolWindow()->Visible());
    int16_t enter = 13;
    page->ProcessKeyDown(enter, 0);
    EXPECT_EQ(enter, 0) << "Enter is done by the page: the list does not locate again";
    FocusList(*page);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(ToolWindow()->Visible()) << "Esc hides the result window";
    ToolWindow()->SetVisible(true);

    QStringList popups;
    vb::forms::SetPopupMenuHook([&](vb::forms::Menu& menu, QMenu&) -> vb::forms::Menu* {
        popups << menu.Name();
        return nullptr;
    });
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(5, 5));
    page->mobjLabel->MouseDown.Raise(2, 0, 1.0f, 1.0f);
    page->mobjLabel->MouseDown.Raise(1, 0, 1.0f, 1.0f);
    // Four clicks were made, two on the list and two on the status line, where the events are
    // raised directly with button 2 for right and 1 for left. Only the right one of each pair
    // opens the menu.
    EXPECT_EQ(popups, QStringList({"mnuResultOption", "mnuResultOption"}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ResultPageTest, MovingTheMouseRebuildsThePreviewOnlyWhenTheMatchChanges)
{
    auto m = AddModule("Module1", {"abc one", "abc two"});
    auto page = NewPage();
    Search(*page, m, "abc");
    auto& list = *page->mlstResultList;
    QWidget* viewport = list.View()->viewport();
    Document().Widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Document().Widget()));
    auto& preview = frmCodePreview::Instance();
    Document().mnuCodePreview->SetChecked(true);
    // The text box does not exist until the preview window has been loaded, so a placeholder is
    // returned instead of reading through null.
    auto text = [&] { return preview.rtPreview ? preview.rtPreview->Text() : QStringLiteral("<not loaded>"); };
    // Overwrites the preview with a known text. If the marker survives a mouse move, nothing was
    // rebuilt; if it is gone, the preview was filled again.
    auto mark = [&] {
        ASSERT_TRUE(preview.rtPreview);
        preview.rtPreview->SetText("marker");
    };

    // The first preview loads the window and fills it with the match's lines.
    QTest::mouseMove(viewport, list.ItemRect(0).center());
    EXPECT_TRUE(text().contains("abc one")) << text().toStdString();
    mark();
    QTest::mouseMove(viewport, list.ItemRect(0).center() + QPoint(12, 0));
    EXPECT_EQ(text(), "marker") << "the same match is not rebuilt";
    QTest::mouseMove(viewport, QPoint(5, list.ItemRect(1).bottom() + 3 * list.ItemHeight()));
    EXPECT_EQ(text(), "marker") << "below the last line no match is previewed";
    QTest::mouseMove(viewport, list.ItemRect(1).center());
    EXPECT_NE(text(), "marker") << "another match is rebuilt";
    mark();

    // Without the check mark of the code preview, moving does nothing.
    Document().mnuCodePreview->SetChecked(false);
    // The pointer goes from row 1 to row 0, a move that would rebuild the preview if the menu item
    // were checked.
    QTest::mouseMove(viewport, list.ItemRect(0).center());
    EXPECT_EQ(text(), "marker");
    Document().mnuCodePreview->SetChecked(true);

    // With a single line the preview is rebuilt while its window is hidden.
    Search(*page, m, "two");
    ASSERT_EQ(list.ListCount(), 1);
    QTest::mouseMove(viewport, list.ItemRect(0).center() + QPoint(6, 0));
    mark();
    // The match under the pointer is the same before and after, so hiding the window is the only
    // reason left for a rebuild.
    preview.Hide();
    QTest::mouseMove(viewport, list.ItemRect(0).center() + QPoint(3, 0));
    EXPECT_NE(text(), "marker");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ResultPageTest, ResetEmptiesTheLookButKeepsTheMatches)
{
    auto m = AddModule("Module1", {"abc"});
    auto page = NewPage("Search3");
    Search(*page, m, "abc");
    ASSERT_EQ(page->mobjTab->Caption(), "Search 'abc'");
    // Kept for comparison, because Reset restores the caption to the page key but leaves the old
    // tooltip on the tab.
    const QString tip = page->mobjTab->ToolTipText();
    page->Reset();
    EXPECT_TRUE(Lines(*page).isEmpty());
    EXPECT_EQ(page->mobjLabel->Caption(), "");
    EXPECT_EQ(page->mobjTab->Caption(), "Search3");
    EXPECT_EQ(page->mobjTab->ToolTipText(), tip);
    EXPECT_FALSE(page->CanRefresh());
    EXPECT_EQ(page->mcolResult->Count(), 1);
    EXPECT_TRUE(page->mobjFilter->Item(1));
    // One match is still held here, yet the status line stays empty: it depends on whether a
    // search has begun since Reset, not on the number of matches.
    page->UpdateStatus();
    EXPECT_EQ(page->mobjLabel->Caption(), "") << "the status line waits for the next search";
}

TEST_F(ResultPageTest, TheLayoutFollowsThePanelAndToleratesATinyOne)
{
    auto page = NewPage();
    // Sizes are in twips and land on whole pixels of 15 twips. The left edge of 100 becomes 7
    // pixels, 105; the label width of 5045 becomes 336 pixels, 5040.
    page->mobjPanel->Move(0, 0, 6000, 3000);
    EXPECT_EQ(page->mobjLabel->Left(), 105);    // 100 twips, on the 15-twip pixel grid
    EXPECT_EQ(page->mobjLabel->Width(), 5040);  // 6000 - 955, on the grid
    EXPECT_EQ(page->mlstResultList->Top(), 285);
    EXPECT_EQ(page->mlstResultList->Width(), 6000);
    EXPECT_EQ(page->mlstResultList->Height(), 2700);
    // Here the same sums go below zero: the label would be 300 - 955 = -655 wide, and the list
    // starts at 285 in a panel only 150 high. Both sizes must stop at 0 without raising an error
    // box.
    page->mobjPanel->Move(0, 0, 300, 150);
    EXPECT_EQ(page->mobjLabel->Width(), 0);
    EXPECT_EQ(page->mlstResultList->Height(), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ResultPageTest, TearDownRemovesTheControlsAndReleasesEverything)
{
    const int32_t filters = ObjStat::Count("FilterManager");
    const int32_t collections = ObjStat::Count("ResultCollection");
    auto m = AddModule("Module1", {"abc"});
    auto page = NewPage("Search4");
    // Drops the fixture's reference to the page, so that once the manager lets go too, the use
    // count below includes only the local variable.
    pages.clear();
    Search(*page, m, "abc");
    // Holding one match keeps it alive past the removal, which makes it possible to see that
    // tearing down the results cleared its code object.
    auto pi = page->mcolResult->Item(1);
    gobjPageManager->mcolPages->Remove("Search4", false);  // tears the page down
    EXPECT_EQ(pi->mobjCodeObject, nullptr) << "the results were torn down";
    EXPECT_FALSE(Document().Controls().Find("mobjPanelSearch4"));
    EXPECT_FALSE(Document().Controls().Find("mobjLabelSearch4"));
    EXPECT_FALSE(Document().Controls().Find("mlstResultListSearch4"));
    EXPECT_EQ(page->mlstResultList, nullptr);
    EXPECT_EQ(page->mobjPanel, nullptr);
    EXPECT_EQ(page->mobjLabel, nullptr);
    EXPECT_EQ(page->mobjTask, nullptr);
    EXPECT_EQ(page->mcolResult, nullptr);
    EXPECT_EQ(page->mobjFilter, nullptr);
    EXPECT_EQ(page->mobjCondSnap, nullptr);
    EXPECT_NE(page->mobjTab, nullptr) << "the tab stays until the page goes";
    EXPECT_EQ(ObjStat::Count("FilterManager"), filters);
    EXPECT_EQ(ObjStat::Count("ResultCollection"), collections);
    // One owner left means that no child object, event handler or collection still holds the page.
    EXPECT_EQ(page.use_count(), 1);
    page->TearDown();  // a second time: every step fails and is ignored
    EXPECT_THROW(page->RefreshResult(), vb::Error);
}

TEST_F(ResultPageTest, ScreenshotsOfAPageAfterASearch)
{
    // Code lines reach the list as bytes of the ANSI code page: the Chinese one shows them.
    win32::SetACPForTesting(936);
    auto m = AddModule("Module1", {"Sub Main()", "  total = total + 1 ' 合计", "  MsgBox \"共 \" & total", "End Sub"});
    // Language 1 gives the English picture and 0 the Chinese one. The first page is still open in
    // the second pass, so that pass needs another key: the page collection refuses a name already
    // in use.
    for (int language : {1, 0}) {
        gobjLanguage()->Language = language;
        Document().Update();
        auto page = NewPage(language ? "Search1" : "Search2");
        ToolWindow()->SetVisible(true);
        QWidget* w = Document().Widget();
        w->resize(720, 200);
        Search(*page, m, "total");
        page->mlstResultList->SetListIndex(1);
        QCoreApplication::processEvents();
        // The word occurs twice in the assignment and once in the MsgBox line, hence three rows.
        ASSERT_EQ(page->mlstResultList->ListCount(), 3);
        EXPECT_TRUE(page->mobjLabel->Caption().contains(gobjLanguage()->GetString(strings::PageMatchCountLabel)));
        const QString name = QStringLiteral("result-page-%1-search").arg(language ? "en" : "zh");
        EXPECT_TRUE(w->grab().save(ScreenshotPath(name)));
    }
    // The code page set above is not tied to this fixture, so it is reset here to keep it from
    // reaching the tests that run later.
    win32::SetACPForTesting(0);
}

}  // namespace
