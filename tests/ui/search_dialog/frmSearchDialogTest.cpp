// The search dialog: its window and controls, the binding to the live condition, the comment
// box, the histories, Search, Replace All and Cancel, and its behaviour as a window.
#include "SearchDialogFixture.h"

#include "core/addin/Globals.h"
#include "core/settings/WebAddresses.h"

#include "browser/BrowserSeam.h"
#include "forms/Frame.h"
#include "forms/Menu.h"
#include "vbrt/MsgBox.h"
#include "vbrt/Screen.h"

#include <QImage>
#include <QMenu>
#include <QWindow>

#if __has_include(<qpa/qwindowsysteminterface.h>)
#include <qpa/qwindowsysteminterface.h>
#endif

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace searchdialogtest;

namespace {

// Small module that several tests search. It holds the word in two letter cases, once inside a
// string and once inside a comment, so match counts depend on the options. "Main" and "Debug"
// occur once each, which gives later searches a count that differs from the first. Changing a line
// shifts the counts and the column numbers used below.
const QStringList kModule = {
    u"Dim apple"_s, u"Sub Main()"_s, u"    apple = \"Apple\" ' an apple"_s, u"    Debug.Print apple, apple"_s,
    u"End Sub"_s,
};

}  // namespace

// The table lists the controls in tab order and the loop counts along with it, so a row's position
// is as much part of the check as its numbers. Inserting or moving a row changes the expected
// TabIndex of the rows after it.
TEST_F(SearchDialogTest, ControlsSitAtTheirPlacesInTabOrder)
{
    Show();
    struct Place {
        vb::forms::Control* control;
        int32_t left, top, width, height;
    };
    // Places are in twips and relative to the container: the options start again at 120, 240
    // inside their frames and follow each other every 240 twips. The option with index 3 stands
    // first in its frame, so the index is not the order on the screen.
    const Place places[] = {
        {dialog.lblMatch.get(), 180, 195, 645, 255},       {dialog.cmbSearch.get(), 840, 165, 4155, 300},
        {dialog.lblReplace.get(), 180, 510, 675, 255},     {dialog.cmbReplace.get(), 840, 480, 4155, 300},
        {dialog.frameArea.get(), 120, 840, 1575, 1575},    {&dialog.optArea(3), 120, 240, 1335, 255},
        {&dialog.optArea(0), 120, 480, 1335, 255},         {&dialog.optArea(1), 120, 720, 1335, 255},
        {&dialog.optArea(2), 120, 960, 1335, 255},         {&dialog.optArea(4), 120, 1200, 1335, 255},
        {dialog.frameMode.get(), 1800, 840, 1215, 1095},   {&dialog.optMode(0), 120, 240, 975, 255},
        {&dialog.optMode(1), 120, 480, 975, 255},          {&dialog.optMode(2), 120, 720, 975, 255},
        {dialog.frameOption.get(), 3120, 840, 1875, 1095}, {dialog.chkMatchCase.get(), 120, 240, 1710, 255},
        {dialog.chkWholeWord.get(), 120, 480, 1710, 255},  {dialog.chkIgnoreComment.get(), 120, 720, 1710, 255},
        {dialog.cmdSearch.get(), 5100, 120, 1155, 435},    {dialog.cmdReplace.get(), 5100, 600, 1155, 435},
        {dialog.cmdCancel.get(), 5100, 1080, 1155, 435},   {dialog.lblCurModule.get(), 1800, 2040, 3195, 375},
    };
    int16_t tabIndex = 0;
    for (const Place& p : places) {
        // Members of a control array share one name, so the index is added to tell a failing
        // option from its neighbours.
        SCOPED_TRACE(p.control->Name().toStdString() + " " + std::to_string(p.control->Index()));
        EXPECT_EQ(p.control->Left(), p.left);
        EXPECT_EQ(p.control->Top(), p.top);
        EXPECT_EQ(p.control->Width(), p.width);
        EXPECT_EQ(p.control->Height(), p.height);
        EXPECT_EQ(p.control->TabIndex(), tabIndex++);
    }
    EXPECT_EQ(dialog.ScaleWidth(), 6360);
    EXPECT_EQ(dialog.ScaleHeight(), 2535);
    EXPECT_EQ(dialog.BorderStyle(), vb::forms::vbFixedDialog);
    EXPECT_TRUE(dialog.KeyPreview());
    // The default button is what lets the Return key in the search box start a search. Cancel has
    // its place in the layout but stays hidden until a task runs.
    EXPECT_TRUE(dialog.cmdSearch->Default());
    EXPECT_FALSE(dialog.cmdCancel->Visible());
    // Centred on the screen.
    const vb::ScreenObject& screen = vb::Screen();
    // Positions are kept in whole pixels of 15 twips, so halving the free space may miss the exact
    // value by up to one pixel.
    EXPECT_NEAR(dialog.Left(), (screen.Width() - dialog.Width()) / 2, 15);
    EXPECT_NEAR(dialog.Top(), (screen.Height() - dialog.Height()) / 2, 15);
}

// Checks the captions in English, then the access keys they define, then the captions again after
// a change of language. The later parts build on the state left by the earlier ones: the mode
// chosen by Alt+X is still active when the Chinese captions are read.
TEST_F(SearchDialogTest, TextsFollowTheLanguageAndAccessKeysWork)
{
    Show();
    EXPECT_EQ(dialog.Caption(), u"Trovex"_s);
    EXPECT_EQ(dialog.lblMatch->Caption(), u"&Find"_s);
    EXPECT_EQ(dialog.optArea(gsCurProcedure).Caption(), u"Procedu&re"_s);
    EXPECT_EQ(dialog.optMode(gsRegular).Caption(), u"Rege&xp"_s);
    EXPECT_EQ(dialog.chkWholeWord->Caption(), u"&Whole word"_s);
    EXPECT_EQ(dialog.chkIgnoreComment->ToolTipText(), u"Only search in comment when gray"_s);
    EXPECT_EQ(dialog.mnuToCurTab->Caption(), u"To c&urrent tab"_s);

    // Alt and the letter choose the control as a click does, and the condition follows.
    dialog.Widget()->activateWindow();
    // The key goes to the edit inside the search combo, so this also shows that an access key
    // works while another control has the focus. Choosing the regexp mode gives the whole word box
    // its other meaning, hence the new caption.
    QTest::keyClick(dialog.cmbSearch->Edit(), Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(dialog.optMode(gsRegular).Value());
    EXPECT_EQ(gobjSetting->menumMode, gsRegular);
    EXPECT_EQ(dialog.chkWholeWord->Caption(), u"Single line"_s);
    QTest::keyClick(dialog.cmbSearch->Edit(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(gobjSetting->menumArea, gsAllProjects);
    // The label's key gives the replace combo the focus.
    QTest::keyClick(dialog.cmbSearch->Edit(), Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(dialog.cmbReplace->Edit()->hasFocus());

    gobjLanguage()->Language = lngChinese;
    // Setting the language alone is not relied on to change the captions; Update is called to
    // bring them onto the controls. The whole word box reads as "single line" here because the
    // mode is still regexp.
    dialog.Update();
    EXPECT_EQ(dialog.lblMatch->Caption(), u"搜索(&F)"_s);
    EXPECT_EQ(dialog.chkWholeWord->Caption(), u"单行"_s);
    EXPECT_EQ(dialog.cmdReplace->Caption(), u"全部替换(&A)"_s);
}

// One check box serves two settings: whole word in the common and pattern modes, single line in
// the regexp mode. The cases pin down what happens to both flags when the mode changes under a box
// that keeps its state.
TEST_F(SearchDialogTest, ControlsWriteTheConditionAndTheModeDecidesTheWholeWordBox)
{
    struct Case {
        const char* name;
        gsMode from;
        bool wholeWord, singleLine;
        gsMode to;
        QString text;
        // After the switch.
        bool wholeWordAfter, singleLineAfter;
        QString caption;
        bool searchEnabled, replaceEnabled;
    };
    // In the first case whole word is on and single line off, so the box starts ticked. Switching
    // to regexp writes the tick to single line and leaves whole word on, so both end up true. In
    // the third case the clear box overwrites a whole word flag that was true, so both end up
    // false.
    const Case cases[] = {
        {"common to regexp writes single line", gsCommon, true, false, gsRegular, u"a"_s, true, true, u"Single line"_s,
         true, true},
        {"regexp to pattern writes whole word", gsRegular, false, true, gsPattern, u"a"_s, true, true, u"&Whole word"_s,
         true, false},
        {"regexp to common, box clear", gsRegular, true, false, gsCommon, u"a"_s, false, false, u"&Whole word"_s, true,
         false},
        {"empty text disables both", gsCommon, false, false, gsRegular, QString(), false, false, u"Single line"_s,
         false, false},
        {"pattern keeps Replace All off", gsCommon, false, false, gsPattern, u"a"_s, false, false, u"&Whole word"_s,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings must be in place before Show, because the box takes its first state from
        // the flag that belongs to the starting mode.
        gobjSetting->menumMode = c.from;
        gobjSetting->mblnWholeWord = c.wholeWord;
        gobjSetting->mblnRegSingleLine = c.singleLine;
        gobjSetting->mstrSearchStr = u"x"_s;
        Show();
        const int16_t box = dialog.chkWholeWord->Value();
        EXPECT_EQ(box, (c.from == gsRegular ? c.singleLine : c.wholeWord) ? 1 : 0);
        Type(*dialog.cmbSearch, c.text);
        EXPECT_EQ(gobjSetting->mstrSearchStr, c.text);
        ClickOption(dialog.optMode, c.to);
        EXPECT_EQ(gobjSetting->menumMode, c.to);
        // The switch does not reload the box from the new mode's flag. It keeps its tick, and the
        // flag of the new mode is made to agree with it.
        EXPECT_EQ(dialog.chkWholeWord->Value(), box);
        EXPECT_EQ(gobjSetting->mblnWholeWord, c.wholeWordAfter);
        EXPECT_EQ(gobjSetting->mblnRegSingleLine, c.singleLineAfter);
        EXPECT_EQ(dialog.chkWholeWord->Caption(), c.caption);
        EXPECT_EQ(dialog.cmdSearch->Enabled(), c.searchEnabled);
        // Replace All needs both the regexp mode and a text to search for, while Search needs just
        // the text.
        EXPECT_EQ(dialog.cmdReplace->Enabled(), c.replaceEnabled);
        // Unloading gives the next case a form that is loaded anew from its own settings, without
        // leftovers from this one.
        dialog.UnloadForm(vb::forms::vbFormCode);
    }

    // The other controls, one by one.
    gobjSetting->menumMode = gsCommon;
    Show();
    Click(dialog.chkMatchCase->Box());
    EXPECT_TRUE(gobjSetting->mblnMatchCase);
    ClickOption(dialog.optArea, gsCurProject);
    EXPECT_EQ(gobjSetting->menumArea, gsCurProject);
    // The backslash and the letter reach the setting as two separate characters: the dialog stores
    // the replacement as typed and decodes no escapes. The box also writes its setting in the
    // common mode, where Replace All is disabled.
    Type(*dialog.cmbReplace, u"new\\tone"_s);
    EXPECT_EQ(gobjSetting->mstrReplaceStr, u"new\\tone"_s);
    // Filling the controls writes nothing back.
    gobjSetting->mstrSearchStr = u"from the settings"_s;
    gobjSetting->menumArea = gsSelection;
    gobjSetting->mblnMatchCase = false;
    // The replace text was not touched since it was typed, so finding it unchanged below shows
    // that filling the other controls did not clear or overwrite it.
    dialog.MemToScreen();
    EXPECT_EQ(dialog.cmbSearch->Text(), u"from the settings"_s);
    EXPECT_TRUE(dialog.optArea(gsSelection).Value());
    EXPECT_EQ(dialog.chkMatchCase->Value(), 0);
    EXPECT_EQ(gobjSetting->mstrReplaceStr, u"new\\tone"_s);
    EXPECT_EQ(Boxes(), 0) << ShownBoxes();
}

// The order matters because a three-state QCheckBox by itself goes from clear to partly checked
// and then to checked. Here the tick comes before the grey state, so the dialog has to steer the
// clicks itself.
TEST_F(SearchDialogTest, EachClickOnTheCommentBoxMovesClearTickedGrey)
{
    gobjSetting->menumIgnoreComment = gsIncludeComment;
    Show();
    QCheckBox* box = dialog.chkIgnoreComment->Box();
    const struct {
        int16_t value;
        gsCommentStat stat;
    } steps[] = {{1, gsExcludeComment}, {2, gsCommentOnly}, {0, gsIncludeComment}, {1, gsExcludeComment}};
    for (const auto& step : steps) {
        Click(box);
        EXPECT_EQ(dialog.chkIgnoreComment->Value(), step.value);
        EXPECT_EQ(gobjSetting->menumIgnoreComment, step.stat);
    }
    // The state shown by the settings goes on from there after a reload.
    gobjSetting->menumIgnoreComment = gsCommentOnly;
    dialog.MemToScreen();
    EXPECT_EQ(dialog.chkIgnoreComment->Value(), 2);
    // Starting from grey, loaded from the settings, the next click must give clear. A click
    // counter kept apart from the shown value would fail here.
    Click(box);
    EXPECT_EQ(gobjSetting->menumIgnoreComment, gsIncludeComment);
    EXPECT_EQ(Boxes(), 0) << ShownBoxes();
}

// A searched text is moved to the front and not entered twice. The list has "Apple" before "apple"
// on purpose: a lookup that ignored letter case would take out the wrong one and leave "apple" in
// the list twice.
TEST_F(SearchDialogTest, SearchMovesItsTextToTheTopOfTheHistory)
{
    auto m = AddModule(kModule);
    Select(m, 1, 1, 1, 1);
    gobjSetting->mcolSearchHistory->Add(u"b"_s);
    gobjSetting->mcolSearchHistory->Add(u"Apple"_s);
    gobjSetting->mcolSearchHistory->Add(u"apple"_s);
    gobjSetting->mcolReplaceHistory->Add(u"kept"_s);
    Show();
    EXPECT_EQ(ListOf(*dialog.cmbSearch), (QStringList{u"b"_s, u"Apple"_s, u"apple"_s}));

    Type(*dialog.cmbSearch, u"apple"_s);
    // The search has run to its end when the key call returns, so the history and the list can be
    // read straight away. Both must show the same order, since the combo is filled from the
    // history.
    QTest::keyClick(dialog.cmbSearch->Edit(), Qt::Key_Return);  // the default button
    EXPECT_EQ(Entries(*gobjSetting->mcolSearchHistory), (QStringList{u"apple"_s, u"b"_s, u"Apple"_s}));
    EXPECT_EQ(ListOf(*dialog.cmbSearch), (QStringList{u"apple"_s, u"b"_s, u"Apple"_s}));
    EXPECT_EQ(Entries(*gobjSetting->mcolReplaceHistory), QStringList{u"kept"_s});
    // A text that differs only in letter case is an entry of its own.
    Type(*dialog.cmbSearch, u"APPLE"_s);
    Click(dialog.cmdSearch->Button());
    EXPECT_EQ(Entries(*gobjSetting->mcolSearchHistory), (QStringList{u"APPLE"_s, u"apple"_s, u"b"_s, u"Apple"_s}));
    EXPECT_EQ(dialog.cmbSearch->Text(), u"APPLE"_s);
    EXPECT_EQ(Boxes(), 0) << ShownBoxes();
}

// Follows the result target through three searches: a current tab that does not exist yet, the
// new-tab tab being selected, and a new tab. The page count tells whether a page was reused, the
// result counts whether the right one was filled.
TEST_F(SearchDialogTest, SearchGoesToANewTabOrTheCurrentOne)
{
    auto m = AddModule(kModule);
    Select(m, 1, 1, 1, 1);
    gobjSetting->mstrSearchStr = u"apple"_s;
    gobjSetting->menumSearchTo = stCurrentTab;  // the current tab, but there is none
    Show();
    Click(dialog.cmdSearch->Button());
    ASSERT_EQ(pages->mcolPages->Count(), 1);
    auto first = pages->ActivePage();
    EXPECT_EQ(first->mcolResult->Count(), 5);  // comments are left out by default
    EXPECT_EQ(dialog.WatchedTask(), first->mobjTask);

    // With the new-tab tab selected, the search goes to the last page.
    Tabs().Tabs().Item(PageManager::NewTabKey)->SetSelected(true);
    Type(*dialog.cmbSearch, u"Main"_s);
    Click(dialog.cmdSearch->Button());
    // No second page appears, and the count drops from five to one because a search replaces the
    // earlier matches of the page it reuses.
    ASSERT_EQ(pages->mcolPages->Count(), 1);
    EXPECT_EQ(first->mcolResult->Count(), 1);

    // To a new tab.
    gobjSetting->menumSearchTo = stNewTab;
    Type(*dialog.cmbSearch, u"Debug"_s);
    Click(dialog.cmdSearch->Button());
    ASSERT_EQ(pages->mcolPages->Count(), 2);
    auto second = pages->ActivePage();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->mcolResult->Count(), 1);
    // The first page keeps its single match, so the search in the new tab did not touch it.
    EXPECT_EQ(first->mcolResult->Count(), 1);
    EXPECT_EQ(dialog.WatchedTask(), second->mobjTask);
    EXPECT_EQ(Boxes(), 0) << ShownBoxes();
}

// The checks run inside the search, from the handler of its third match, because the search does
// not return to the test before it has ended. The page is made beforehand so that the handler can
// be connected to its results, and the target is set to the current tab so that the search uses
// that very page.
TEST_F(SearchDialogTest, WhileASearchRunsOnlyCancelIsEnabled)
{
    QStringList lines;
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("x = apple + %1").arg(i);
    auto m = AddModule(lines, u"Fruit"_s);
    Select(m, 1, 1, 1, 1);
    gobjSetting->mstrSearchStr = u"apple"_s;
    gobjSetting->menumAutoHideSearchDlg = ahWhenTaskEnds;  // after search finished, which a cancel is not
    Show();
    pages->AddNewPage();
    gobjSetting->menumSearchTo = stCurrentTab;
    auto page = pages->ActivePage();
    int seen = 0;
    auto watch = page->mcolResult->OnAdd.Connect([&](std::shared_ptr<PositionInfo>) {
        // Later matches would pass by here too, but the cancel at the third one must prevent them.
        // The counter is checked again after the search for that reason.
        if (++seen != 3)
            return;
        // Lets waiting events be handled before the state of the controls is read and the picture
        // is taken.
        QCoreApplication::processEvents();
        for (const auto& c : dialog.Controls) {
            if (c.get() == dialog.cmdCancel.get() || c.get() == dialog.lblCurModule.get())
                continue;
            EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
        }
        EXPECT_TRUE(dialog.cmdCancel->Visible());
        EXPECT_TRUE(dialog.cmdCancel->Enabled());
        EXPECT_EQ(dialog.lblCurModule->Caption(), u"Fruit"_s);
        EXPECT_TRUE(dialog.Widget()->grab().save(ScreenshotPath(u"search-dialog-en-running"_s)));
        // Showing the dialog again leaves the search text alone.
        Select(m, 2, 1, 2, 2);
        dialog.ShowEx();
        EXPECT_EQ(dialog.cmbSearch->Text(), u"apple"_s);
        EXPECT_FALSE(dialog.cmdSearch->Enabled());
        Click(dialog.cmdCancel->Button());
    });
    Click(dialog.cmdSearch->Button());
    EXPECT_EQ(seen, 3);
    // Ten lines match, so a count of three shows that the search stopped at the cancel and that
    // the matches found so far are kept.
    EXPECT_EQ(page->mcolResult->Count(), 3);
    EXPECT_EQ(Boxes(), 0) << ShownBoxes();  // the cancel error is not shown
    EXPECT_TRUE(dialog.Visible());
    EXPECT_FALSE(dialog.cmdCancel->Visible());
    EXPECT_TRUE(dialog.cmdSearch->Enabled());
    EXPECT_TRUE(dialog.frameArea->Enabled());
    EXPECT_EQ(dialog.lblCurModule->Caption(), QString());
}

// Unlike the direct click in the test before, this one travels through the event queue of the
// window system, and so depends on the search handling events between two matches. The header it
// needs belongs to Qt's platform interface and is not installed everywhere, hence the skip.
TEST_F(SearchDialogTest, AClickOnCancelWhileASearchRunsIsTakenAtTheNextYield)
{
#if __has_include(<qpa/qwindowsysteminterface.h>)
    auto m = AddModule(QStringList(10, u"x = apple"_s), u"Fruit"_s);
    Select(m, 1, 1, 1, 1);
    gobjSetting->mstrSearchStr = u"apple"_s;
    Show();
    pages->AddNewPage();
    gobjSetting->menumSearchTo = 1;
    auto page = pages->ActivePage();
    // After the third match the user clicks Cancel: the window system queues the click, and
    // the search reads it when it next yields.
    auto watch = page->mcolResult->OnAdd.Connect([&](std::shared_ptr<PositionInfo>) {
        if (page->mcolResult->Count() != 3)
            return;
        // The event needs the native window and the same point twice, in window and in global
        // coordinates. The assertion leaves just this handler if the button is hidden; no click is
        // queued then, and the count after the search reports it.
        QWidget* button = dialog.cmdCancel->Button();
        ASSERT_TRUE(button->isVisible());
        const QPoint inside(6, button->height() / 2);
        QWindow* window = button->window()->windowHandle();
        const QPointF at = button->mapTo(button->window(), inside);
        const QPointF global = button->mapToGlobal(inside);
        QWindowSystemInterface::handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton,
                                                 QEvent::MouseButtonPress);
        // The press names the left button as held and as changed. The release has no button held
        // any more, but still names the left one as changed; together they make one click.
        QWindowSystemInterface::handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton,
                                                 QEvent::MouseButtonRelease);
    });
    Click(dialog.cmdSearch->Button());
    // The queued click must be read before the fourth match is added. A search that yielded less
    // often would go past three.
    EXPECT_EQ(page->mcolResult->Count(), 3);
    EXPECT_EQ(Boxes(), 0) << ShownBoxes();  // the cancel error is not shown
    EXPECT_FALSE(dialog.cmdCancel->Visible());
    EXPECT_TRUE(dialog.cmdSearch->Enabled());
#else
    GTEST_SKIP() << "needs Qt's window-system interface header";
#endif
}

// Each option is run with a common search, and hiding at the end also with one that fails. The
// visibility is taken twice: when the task begins and after the search.
TEST_F(SearchDialogTest, AutoHideFollowsTheOption)
{
    auto m = AddModule(kModule);
    Select(m, 1, 1, 1, 1);
    struct Case {
        const char* name;
        int32_t option;
        QString text;
        gsMode mode;
        bool hiddenAtBegin, hiddenAfter;
    };
    // The text "(apple" has an unclosed group and is no valid expression, so that search ends with
    // an error. It still counts as finished and hides the dialog, whereas a cancelled search
    // leaves it open.
    const Case cases[] = {
        {"after search began", 0, u"apple"_s, gsCommon, true, true},
        {"after search finished", 1, u"apple"_s, gsCommon, false, true},
        {"after a failed search", 1, u"(apple"_s, gsRegular, false, true},
        {"never", 2, u"apple"_s, gsCommon, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the boxes recorded so far, so that the single box of the failing case is not
        // counted again in the case after it.
        vb::MsgBoxSeam::Reset();
        vb::MsgBoxSeam::Activate();
        gobjSetting->menumAutoHideSearchDlg = c.option;
        gobjSetting->mstrSearchStr = c.text;
        gobjSetting->menumMode = c.mode;
        Show();
        pages->AddNewPage();
        // Empty until the task begins, which keeps "the handler did not run" apart from "the
        // dialog was hidden".
        std::optional<bool> visibleAtBegin;
        auto watch =
            pages->ActivePage()->mobjTask->TaskBegin.Connect([&](int32_t) { visibleAtBegin = dialog.Visible(); });
        gobjSetting->menumSearchTo = stCurrentTab;
        Click(dialog.cmdSearch->Button());
        // This handler runs after the dialog's.
        ASSERT_TRUE(visibleAtBegin.has_value());
        EXPECT_EQ(*visibleAtBegin, !c.hiddenAtBegin);
        EXPECT_EQ(dialog.Visible(), !c.hiddenAfter);
        EXPECT_EQ(Boxes(), c.mode == gsRegular ? 1 : 0) << ShownBoxes();
        if (c.hiddenAtBegin) {
            // Shown again while nothing runs, it is idle.
            dialog.ShowEx();
            EXPECT_TRUE(dialog.cmdSearch->Enabled());
        }
        dialog.UnloadForm(vb::forms::vbFormCode);
    }
}

// A dialog hidden at the beginning can be called back while its search still runs, and must then
// show the running state with Cancel at hand.
TEST_F(SearchDialogTest, HiddenAsSoonAsTheSearchBeginsAndShownAgainRunning)
{
    QStringList lines;
    for (int i = 1; i <= 4; ++i)
        lines << QStringLiteral("x = apple + %1").arg(i);
    auto m = AddModule(lines);
    Select(m, 1, 1, 1, 1);
    gobjSetting->menumAutoHideSearchDlg = ahWhenTaskBegins;
    gobjSetting->mstrSearchStr = u"apple"_s;
    Show();
    bool checked = false;
    pages->AddNewPage();
    gobjSetting->menumSearchTo = stCurrentTab;
    auto watch = pages->ActivePage()->mcolResult->OnAdd.Connect([&](std::shared_ptr<PositionInfo>) {
        if (checked)
            return;
        // Set before the dialog is shown again, so that the checks are made at the first match
        // alone; from the second on the dialog is visible and they would fail.
        checked = true;
        EXPECT_FALSE(dialog.Visible());
        dialog.ShowEx();  // the hotkey or the menu
        EXPECT_TRUE(dialog.Visible());
        EXPECT_TRUE(dialog.cmdCancel->Visible());
        EXPECT_FALSE(dialog.cmbSearch->Enabled());
    });
    Click(dialog.cmdSearch->Button());
    EXPECT_TRUE(checked);
    EXPECT_TRUE(dialog.Visible());  // shown by hand; the option hides only at the beginning
    EXPECT_FALSE(dialog.cmdCancel->Visible());
}

// Covers the refusal, the replacement and a later search in one run. The regexp mode is required,
// since Replace All is disabled in the other two.
TEST_F(SearchDialogTest, ReplaceAllAsksFirstAndRunsOnATaskOfItsOwn)
{
    auto m = AddModule({u"a = apple + apple"_s, u"b = 1"_s});
    Select(m, 1, 1, 1, 1);
    gobjSetting->menumMode = gsRegular;
    gobjSetting->mstrSearchStr = u"app(le)"_s;
    gobjSetting->mstrReplaceStr = u"pear"_s;
    Show();
    pages->AddNewPage();
    auto pageTask = pages->ActivePage()->mobjTask;
    ASSERT_TRUE(dialog.cmdReplace->Enabled());

    // The answer is queued before the click because the question is asked, and answered, within
    // it.
    vb::MsgBoxSeam::QueueAnswer(vb::vbNo);
    Click(dialog.cmdReplace->Button());
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    EXPECT_EQ(vb::MsgBoxSeam::Shown()[0].prompt, u"Are you sure to replace all?"_s);
    // The second button, No, is the default, so pressing Return by reflex changes no code.
    EXPECT_EQ(vb::MsgBoxSeam::Shown()[0].buttons, vb::vbYesNo | vb::vbInformation | vb::vbDefaultButton2);
    EXPECT_EQ(gobjSetting->mcolSearchHistory->Count(), 0);
    EXPECT_EQ(gobjSetting->mcolReplaceHistory->Count(), 0);
    EXPECT_EQ(m->Lines(1, 1), u"a = apple + apple"_s);

    // Yes: an empty replace text is entered in the history like any other.
    Type(*dialog.cmbReplace, QString());
    vb::MsgBoxSeam::QueueAnswer(vb::vbYes);
    Click(dialog.cmdReplace->Button());
    // Both matches in the line are replaced with nothing, so the blanks around them remain: two
    // between the equals sign and the plus, one at the end.
    EXPECT_EQ(m->Lines(1, 1), u"a =  + "_s);
    EXPECT_EQ(Entries(*gobjSetting->mcolSearchHistory), QStringList{u"app(le)"_s});
    EXPECT_EQ(Entries(*gobjSetting->mcolReplaceHistory), QStringList{QString()});
    // The page stays empty because the replacement ran on a task of its own and did not report its
    // matches there.
    EXPECT_EQ(pages->ActivePage()->mcolResult->Count(), 0);
    EXPECT_EQ(dialog.WatchedTask(), pageTask);  // back on the page's task
    EXPECT_EQ(vb::MsgBoxSeam::Shown().size(), 2u);

    // A Search after it runs on the page's task like any other.
    gobjSetting->menumSearchTo = stCurrentTab;
    Type(*dialog.cmbSearch, u"b"_s);
    Click(dialog.cmdSearch->Button());
    // Still in the regexp mode, "b" is found just once, in the second line; the first has been
    // reduced to "a =  + ".
    EXPECT_EQ(pages->ActivePage()->mcolResult->Count(), 1);
    EXPECT_EQ(pages->mcolPages->Count(), 1);
}

// There is no page here, so the only task that can hide the dialog at its beginning is that of the
// replacement. The hidden dialog therefore proves that this task was being watched.
TEST_F(SearchDialogTest, ReplaceAllWatchesItsTaskWhileItRuns)
{
    auto m = AddModule({u"a = apple"_s});
    Select(m, 1, 1, 1, 1);
    gobjSetting->menumMode = gsRegular;
    gobjSetting->mstrSearchStr = u"apple"_s;
    gobjSetting->menumAutoHideSearchDlg = ahWhenTaskBegins;  // hides at the beginning of any task
    Show();
    vb::MsgBoxSeam::QueueAnswer(vb::vbYes);
    Click(dialog.cmdReplace->Button());
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(dialog.WatchedTask(), nullptr);  // no page: nothing to watch afterwards
    EXPECT_EQ(m->Lines(1, 1), u"a = "_s);
}

// A typed text has no line breaks, but a dropped one can. They are removed on the way to the
// condition, so "apple", a break and "Sub" are searched for as "appleSub".
TEST_F(SearchDialogTest, LineBreaksOfADroppedTextNeverReachTheCondition)
{
    auto m = AddModule(kModule);
    Select(m, 1, 1, 1, 1);
    Show();
    QMimeData text;
    text.setText(u"apple\r\nSub"_s);
    Drop(*dialog.cmbSearch, text);
    EXPECT_EQ(gobjSetting->mstrSearchStr, u"appleSub"_s);
    QMimeData replace;
    replace.setText(u"pear"_s);
    Drop(*dialog.cmbReplace, replace);
    EXPECT_EQ(gobjSetting->mstrReplaceStr, u"pear"_s);
    // Data without text changes nothing.
    QMimeData image;
    image.setData(u"image/png"_s, QByteArray("x"));
    Drop(*dialog.cmbSearch, image);
    EXPECT_EQ(gobjSetting->mstrSearchStr, u"appleSub"_s);

    // The history keeps the breaks; the reloaded text has none.
    Click(dialog.cmdSearch->Button());
    // The search enters the text of the box in the history, not the cleaned condition, and then
    // reloads the box. That is why the entry and the box differ afterwards.
    EXPECT_EQ(Entries(*gobjSetting->mcolSearchHistory), QStringList{u"apple\r\nSub"_s});
    EXPECT_EQ(dialog.cmbSearch->Text(), u"appleSub"_s);
    EXPECT_EQ(Boxes(), 0) << ShownBoxes();
}

// A selection within one line becomes the search text, a longer one becomes the search area, and
// an empty or absent one changes neither. The text and area set before Show reveal which of them
// was replaced.
TEST_F(SearchDialogTest, ShowingPicksUpTheCodeSelection)
{
    struct Case {
        const char* name;
        int32_t y1, x1, y2, x2;  // 0: no code window
        QString text;
        gsArea area;
        QString condition;
    };
    // Columns count from 1 and the end lies behind the last character, so 5 to 10 in "Dim apple"
    // is the word itself. A selection that ends at column 1 of the next line still counts as one
    // line: its break shows in the box but is left out of the condition.
    const Case cases[] = {
        {"one line", 1, 5, 1, 10, u"apple"_s, gsCurModule, u"apple"_s},
        {"a line with its break", 2, 1, 3, 1, u"Sub Main()\r\n"_s, gsCurModule, u"Sub Main()"_s},
        {"two lines", 2, 5, 3, 6, u"before"_s, gsSelection, u"before"_s},
        {"an empty selection", 1, 3, 1, 3, u"before"_s, gsCurModule, u"before"_s},
        {"no code window", 0, 0, 0, 0, u"before"_s, gsCurModule, u"before"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = AddModule(kModule, QString::fromLatin1(c.name).remove(u' '));
        // Earlier cases leave their code windows open, and closing one can bring another to the
        // front, so closing is repeated until none is active. The limit of ten keeps a window that
        // will not close from hanging the test.
        if (c.y1)
            Select(m, c.y1, c.x1, c.y2, c.x2);
        else
            for (int i = 0; i < 10 && vbe->ActiveCodePane(); ++i)
                vbe->ActiveCodePane()->Window()->Close();
        ASSERT_EQ(vbe->ActiveCodePane() == nullptr, c.y1 == 0);
        gobjSetting->mstrSearchStr = u"before"_s;
        gobjSetting->menumArea = gsCurModule;
        Show();
        EXPECT_EQ(dialog.cmbSearch->Text(), c.text);
        EXPECT_EQ(gobjSetting->menumArea, c.area);
        EXPECT_EQ(gobjSetting->mstrSearchStr, c.condition);
        EXPECT_EQ(dialog.cmbSearch->SelStart(), 0);
        // The whole text is selected, with its break if it has one: "Sub Main()" and the break
        // make 12. Typing then replaces it at once.
        EXPECT_EQ(dialog.cmbSearch->SelLength(), c.text.size());
        EXPECT_TRUE(dialog.cmbSearch->Edit()->hasFocus());
        dialog.UnloadForm(vb::forms::vbFormCode);
    }
    EXPECT_EQ(Boxes(), 0) << ShownBoxes();
}

// Goes through F1, the items of the popup menu, and the difference between hiding and unloading.
TEST_F(SearchDialogTest, KeysPopupAndClosing)
{
    Show();
    browser::BrowserSeam::Activate();
    QTest::keyClick(dialog.cmbSearch->Edit(), Qt::Key_F1);
    ASSERT_EQ(browser::BrowserSeam::Opened().size(), 1u);
    EXPECT_EQ(browser::BrowserSeam::Opened()[0], QUrl(WebAddresses::HomePage()));
    browser::BrowserSeam::Reset();
    EXPECT_TRUE(dialog.Visible());

    // The popup shows the current result target, also after the result window's tab menu
    // changed it.
    for (int32_t target : {0, 1, 0}) {
        (target == 0 ? Document().mnuToNewTab : Document().mnuToCurTab)->Click();
        ASSERT_EQ(gobjSetting->menumSearchTo, target);
        bool newTab = false, curTab = false;
        vb::forms::Menu* choose = target == 0 ? dialog.mnuToCurTab.get() : dialog.mnuToNewTab.get();
        // The hook stands in for the user: it is called when the menu opens, notes the two check
        // marks as they are at that moment, and returns the item to choose. That item is the
        // target which is not current, so the setting must flip from 0 to 1 or back.
        vb::forms::SetPopupMenuHook([&](vb::forms::Menu&, QMenu&) {
            newTab = dialog.mnuToNewTab->Checked();
            curTab = dialog.mnuToCurTab->Checked();
            return choose;
        });
        // The point lies on the bare background near the corner, where no control takes the click.
        QTest::mouseClick(dialog.Widget(), Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
        EXPECT_EQ(newTab, target == 0);
        EXPECT_EQ(curTab, target == 1);
        EXPECT_EQ(gobjSetting->menumSearchTo, target == 0 ? 1 : 0);
        EXPECT_TRUE(choose->Checked());
    }

    // The other items: the result list, the options and the about box over the dialog.
    auto choose = [&](vb::forms::Menu* item) {
        vb::forms::SetPopupMenuHook([item](vb::forms::Menu&, QMenu&) { return item; });
        QTest::mouseClick(dialog.Widget(), Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
    };
    gobjResultWindow->SetVisible(false);
    choose(dialog.mnu显示结果列表.get());
    EXPECT_TRUE(gobjResultWindow->Visible());
    QStringList modal;
    // Records the name of a form shown modally and unloads it at once; otherwise the call that
    // shows it would wait for a user.
    vb::forms::SetModalHook([&](vb::forms::Form& form) {
        modal << form.Name();
        form.UnloadForm(vb::forms::vbFormCode);
    });
    choose(dialog.mnu选项.get());
    choose(dialog.mnu关于.get());
    // The hook refers to a local list and outlives this test unless it is removed. The popup hook
    // is cleared below for the same kind of reason.
    vb::forms::SetModalHook({});
    EXPECT_EQ(modal, (QStringList{u"frmOption"_s, u"frmAbout"_s}));
    vb::forms::SetPopupMenuHook({});

    QTest::keyClick(dialog.cmbSearch->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_TRUE(dialog.IsLoaded());
    Show();
    // Closing through the window's own menu is refused, hence the false, and just hides the dialog
    // like Escape. Unloading from code is what really ends it.
    EXPECT_FALSE(dialog.UnloadForm(vb::forms::vbFormControlMenu));
    EXPECT_TRUE(dialog.IsLoaded());
    EXPECT_FALSE(dialog.Visible());
    EXPECT_TRUE(dialog.UnloadForm(vb::forms::vbFormCode));
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(Boxes(), 0) << ShownBoxes();
}

// The watched task must change with the selected tab, because the controls and Cancel act on it.
// Removing all pages must leave no task behind.
TEST_F(SearchDialogTest, FollowsTheActivePageAcrossTabChanges)
{
    pages->AddNewPage();
    pages->AddNewPage();
    Show();
    auto second = pages->ActivePage();
    EXPECT_EQ(dialog.WatchedTask(), second->mobjTask);
    auto first = pages->mcolPages->Item(1);
    first->mobjTab->SetSelected(true);
    EXPECT_EQ(dialog.WatchedTask(), first->mobjTask);
    pages->mcolPages->RemoveAll();
    EXPECT_EQ(dialog.WatchedTask(), nullptr);
}

// Saves pictures of the idle dialog and its menu, with 1 for English and 0 for Chinese. The chosen
// mode and comment setting put the "single line" caption and the grey box into the picture.
TEST_F(SearchDialogTest, ScreenshotsInBothLanguages)
{
    for (int32_t language : {1, 0}) {
        gobjLanguage()->Language = language;
        gobjSetting->mstrSearchStr = u"apple"_s;
        gobjSetting->menumMode = gsRegular;
        gobjSetting->menumIgnoreComment = gsCommentOnly;
        Show();
        const QImage image = dialog.Widget()->grab().toImage();
        // At 15 twips a pixel the client area is 424 by 169 pixels.
        EXPECT_EQ(image.width(), 6360 / 15);
        EXPECT_EQ(image.height(), 2535 / 15);
        EXPECT_TRUE(image.save(ScreenshotPath(language ? u"search-dialog-en-idle"_s : u"search-dialog-zh-idle"_s)));
        // The popup menu as it opens.
        QImage menu;
        // The menu is not on the screen yet, so it is given its size before it is drawn into the
        // image. Returning null chooses nothing, which leaves the settings as they are.
        vb::forms::SetPopupMenuHook([&](vb::forms::Menu&, QMenu& popup) -> vb::forms::Menu* {
            popup.adjustSize();
            menu = popup.grab().toImage();
            return nullptr;
        });
        QTest::mouseClick(dialog.Widget(), Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
        vb::forms::SetPopupMenuHook({});
        ASSERT_FALSE(menu.isNull());
        EXPECT_TRUE(menu.save(ScreenshotPath(language ? u"search-dialog-en-popup"_s : u"search-dialog-zh-popup"_s)));
        dialog.UnloadForm(vb::forms::vbFormCode);
    }
    // The language is global and would otherwise still be Chinese for whatever runs next.
    gobjLanguage()->Language = lngEnglish;
}

// The same failure is treated in two ways: ShowEx goes on in silence, since showing the dialog
// matters more than taking over a selection, while a double-click reports it in a box.
TEST_F(SearchDialogTest, ShowExGoesOnPastAFailingStep)
{
    Show();
    dialog.Hide();
    // Without the host's IDE object the selection cannot be read: ShowEx still shows the
    // dialog, idle, and reports nothing.
    auto host = gobjVBE;
    // The local copy keeps the object alive while the global one is empty. It is put back before
    // the checks, so a failing one cannot leave the other code without it.
    gobjVBE.reset();
    dialog.ShowEx();
    gobjVBE = host;
    EXPECT_TRUE(dialog.Visible());
    EXPECT_FALSE(dialog.cmdCancel->Visible());
    EXPECT_EQ(Boxes(), 0) << ShownBoxes();
    // A double-click on the background reports the same failure.
    gobjVBE.reset();
    QTest::mouseDClick(dialog.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    gobjVBE = host;
    EXPECT_EQ(Boxes(), 1);
}
