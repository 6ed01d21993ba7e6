// VB event semantics of the intrinsic controls, driven by code and by simulated input.
#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/DataObject.h"
#include "forms/Label.h"
#include "forms/OptionButton.h"
#include "forms/TextBox.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace vb::forms;

// Google Test finds this printer by argument-dependent lookup, and QString lives in the global
// namespace, so the function must stay outside the unnamed namespace below. Inside it, the lookup
// would miss it and a failed comparison would print strings in Google Test's generic form instead
// of as quoted text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The search-dialog-like window every case runs on: each event writes one line to `log`.
class EventForm : public Form {
public:
    EventForm() : Form(QStringLiteral("frmEvents")) {}

    // The connected handlers append here and the cases compare the whole vector, so an extra,
    // missing or reordered event fails a case. Some cases also push marker lines of their own to
    // fix the moment an event arrived.
    std::vector<QString> log;
    std::shared_ptr<Label> lblMatch;
    std::shared_ptr<ComboBox> cmbSearch;
    std::shared_ptr<ComboBox> cmbList;
    std::shared_ptr<Frame> frameArea, frameMode;
    // The arrays get the form at construction but hold no elements until CreateControls calls
    // Load.
    ControlArray<OptionButton> optArea{*this, QStringLiteral("optArea")};
    ControlArray<OptionButton> optMode{*this, QStringLiteral("optMode")};
    std::shared_ptr<CheckBox> chkIgnoreComment;
    std::shared_ptr<TextBox> txtNote;
    std::shared_ptr<CommandButton> cmdSearch, cmdCancel;

protected:
    // The order of the Add and Load calls matters to the tests: it gives lblMatch tab index 0 and
    // cmbSearch 1, puts optArea straight after cmbList for the Tab case, and makes cmbSearch the
    // target of the label's access key.
    void CreateControls() override
    {
        // Sizes and positions are in twips. The tests below count 15 twips to a pixel, so this
        // client area is 424 by 169 pixels.
        SetClientSize(6360, 2535);
        lblMatch = Add<Label>(QStringLiteral("lblMatch"));
        lblMatch->Move(180, 195, 645, 255);
        lblMatch->SetCaption(QStringLiteral("&Find"));
        cmbSearch = Add<ComboBox>(QStringLiteral("cmbSearch"));
        cmbSearch->Move(840, 165, 4155, 300);
        for (const char* item : {"alpha", "beta", "gamma"})
            cmbSearch->AddItem(QString::fromLatin1(item));
        // With this style the text can only be one of the items, which is why setting a text
        // outside the list raises an error in DropDownListTextIsTheChosenItem.
        cmbList = Add<ComboBox>(QStringLiteral("cmbList"), nullptr, vbComboDropdownList);
        cmbList->Move(840, 480, 2000, 300);
        cmbList->AddItem(QStringLiteral("Chinese"));
        cmbList->AddItem(QStringLiteral("English"));
        frameArea = Add<Frame>(QStringLiteral("frameArea"));
        frameArea->Move(120, 840, 1575, 1575);
        // The elements are loaded out of index order on purpose of the layout: element 3 comes
        // first and sits on top. LBound and UBound must still report 0 and 4.
        for (int16_t i : {3, 0, 1, 2, 4}) {
            auto o = optArea.Load(i, frameArea.get());
            // Element 3 gets Top 240 and element 0 gets 240 + 240 * 1 = 480, the value
            // ControlsInAFrameMoveWithIt expects. Both coordinates are relative to the frame, not
            // to the form.
            o->Move(120, 240 + 240 * (i == 3 ? 0 : i + 1), 1335, 255);
            o->SetCaption(QStringLiteral("area %1").arg(i));
        }
        frameMode = Add<Frame>(QStringLiteral("frameMode"));
        frameMode->Move(1800, 840, 1215, 1095);
        for (int16_t i = 0; i < 3; ++i) {
            auto o = optMode.Load(i, frameMode.get());
            o->Move(120, 240 + 240 * i, 975, 255);
            o->SetCaption(QStringLiteral("mode %1").arg(i));
        }
        chkIgnoreComment = Add<CheckBox>(QStringLiteral("chkIgnoreComment"));
        chkIgnoreComment->Move(3240, 1560, 1710, 255);
        chkIgnoreComment->SetCaption(QStringLiteral("&Ignore Comment"));
        txtNote = Add<TextBox>(QStringLiteral("txtNote"));
        txtNote->Move(3240, 1900, 1710, 300);
        cmdSearch = Add<CommandButton>(QStringLiteral("cmdSearch"));
        cmdSearch->Move(5100, 120, 1155, 435);
        cmdSearch->SetCaption(QStringLiteral("&Search"));
        // Makes this the button that Enter reaches from a text box or combo.
        // DefaultRoleMovesToTheLastButtonGivenIt relies on it holding the role at the start.
        cmdSearch->SetDefault(true);
        cmdCancel = Add<CommandButton>(QStringLiteral("cmdCancel"));
        cmdCancel->Move(5100, 1080, 1155, 435);
        cmdCancel->SetCaption(QStringLiteral("&Cancel"));
        cmdCancel->SetCancel(true);

        // The handlers read the control's properties while the event runs, so each log line also
        // proves that the new value was in place before the event was raised.
        m_links.push_back(chkIgnoreComment->Click.Connect(
            [this] { log.push_back(QStringLiteral("chk.Click %1").arg(chkIgnoreComment->Value())); }));
        // The five digits are the values of elements 0 to 4, so "00100" says that element 2 is
        // selected and the rest are clear. Elements 0 to 4 must all be loaded when this runs,
        // since asking an array for a missing element raises an error.
        m_links.push_back(optArea.Click.Connect([this](int16_t i) {
            QString values;
            for (int16_t k = 0; k <= 4; ++k)
                values += optArea(k).Value() ? u'1' : u'0';
            log.push_back(QStringLiteral("optArea.Click %1 %2").arg(i).arg(values));
        }));
        m_links.push_back(
            optMode.Click.Connect([this](int16_t i) { log.push_back(QStringLiteral("optMode.Click %1").arg(i)); }));
        // The list index is logged beside the text because typed or assigned text drops the list
        // choice: "cmb.Change x -1" shows both effects in one line.
        m_links.push_back(cmbSearch->Change.Connect([this] {
            log.push_back(QStringLiteral("cmb.Change %1 %2").arg(cmbSearch->Text()).arg(cmbSearch->ListIndex()));
        }));
        m_links.push_back(cmbSearch->Click.Connect([this] {
            log.push_back(QStringLiteral("cmb.Click %1 %2").arg(cmbSearch->Text()).arg(cmbSearch->ListIndex()));
        }));
        m_links.push_back(cmbList->Click.Connect([this] {
            log.push_back(QStringLiteral("list.Click %1 %2").arg(cmbList->Text()).arg(cmbList->ListIndex()));
        }));
        m_links.push_back(
            txtNote->Change.Connect([this] { log.push_back(QStringLiteral("txt.Change ") + txtNote->Text()); }));
        // Value is read inside Click to show that the button counts as pressed for as long as its
        // handler runs. ButtonIsNotPressedOutsideItsClick checks the other side.
        m_links.push_back(cmdSearch->Click.Connect(
            [this] { log.push_back(QStringLiteral("cmdSearch.Click pressed=%1").arg(cmdSearch->Value())); }));
        m_links.push_back(cmdCancel->Click.Connect(
            [this] { log.push_back(QStringLiteral("cmdCancel.Click pressed=%1").arg(cmdCancel->Value())); }));
        m_links.push_back(lblMatch->Click.Connect([this] { log.push_back(QStringLiteral("lbl.Click")); }));
    }

private:
    // Declared last and therefore destroyed first, before the log and the control pointers that
    // the handlers reach through the captured form pointer.
    std::vector<vb::Connection> m_links;
};

// Keyboard focus needs an active window, so the cases that send keys depend on this wait. The
// assertion is fatal for this helper alone: on failure it returns here and the caller goes on.
void ShowActive(Form& f)
{
    f.Show();
    QWidget* w = f.Widget();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Processes pending events so that focus changes have been delivered before a test types. As in
// ShowActive, a failed assertion leaves this helper but not the calling test.
void Focus(Control& c)
{
    c.SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(c.Widget()->hasFocus()) << c.Name().toStdString();
}

// Keys go to the widget that really holds the focus, which for a composite control can be an inner
// editor. Call it again for each key, because a Tab or an arrow key may have moved the focus.
QWidget* FocusTarget()
{
    return QApplication::focusWidget();
}

class IntrinsicControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<EventForm>();
        ShowActive(*form);
        // Drops whatever was logged while the form was loaded and shown, so a test starts from an
        // empty log.
        form->log.clear();
    }
    // EventSemantics also calls this between cases, so it must leave nothing behind that would
    // disturb the next SetUp. The IsLoaded check covers a form that is already unloaded.
    void TearDown() override
    {
        if (form->IsLoaded())
            form->UnloadForm();
        form.reset();
        // Widgets released with deleteLater wait for a DeferredDelete event, which processEvents
        // does not deliver. Sending these events here destroys the old window's widgets before
        // another form is built.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<EventForm> form;
};

// One row of the table run by EventSemantics. The lambdas take the form as a parameter instead of
// capturing one, since the form is replaced for every row.
struct EventCase {
    const char* name;
    std::function<void(EventForm&)> arrange;  // runs before the log is cleared
    // Must be set in every row, because it is called without a check; an empty std::function would
    // throw. Only arrange may be null.
    std::function<void(EventForm&)> act;
    // The complete log after act, in order. An empty list asserts that no logged event was raised.
    std::vector<QString> expected;
};

// Built once, on the first call, and shared afterwards. Rows do not depend on each other or on
// their order, as each runs on a fresh form.
const std::vector<EventCase>& Cases()
{
    static const std::vector<EventCase> cases = {
        {"check box ticked by code raises Click inside the call",
         nullptr,
         [](EventForm& f) {
             f.chkIgnoreComment->SetValue(1);
             // The marker comes after "chk.Click 1" in the expected log, so Click has to run
             // before SetValue returns and not from a queued event.
             f.log.push_back(QStringLiteral("after set"));
         },
         {"chk.Click 1", "after set"}},
        {"check box set to its own value raises nothing",
         nullptr,
         [](EventForm& f) { f.chkIgnoreComment->SetValue(0); },
         {}},
        {"code makes a check box grey",
         nullptr,
         [](EventForm& f) { f.chkIgnoreComment->SetValue(2); },
         {"chk.Click 2"}},
        {"a click on a grey box ticks it",
         [](EventForm& f) { f.chkIgnoreComment->SetValue(2); },
         [](EventForm& f) { QTest::mouseClick(f.chkIgnoreComment->Widget(), Qt::LeftButton); },
         {"chk.Click 1"}},
        {"a click on a ticked box clears it",
         [](EventForm& f) { f.chkIgnoreComment->SetValue(1); },
         [](EventForm& f) { QTest::mouseClick(f.chkIgnoreComment->Widget(), Qt::LeftButton); },
         {"chk.Click 0"}},
        {"two clicks never reach grey",
         nullptr,
         [](EventForm& f) {
             // Starting from 0, the clicks give 1 and then 0. A three-state Qt check box would
             // pass through the partly checked state when clicked; here grey is reached from code.
             QTest::mouseClick(f.chkIgnoreComment->Widget(), Qt::LeftButton);
             QTest::mouseClick(f.chkIgnoreComment->Widget(), Qt::LeftButton);
         },
         {"chk.Click 1", "chk.Click 0"}},
        {"space toggles a focused check box",
         [](EventForm& f) { Focus(*f.chkIgnoreComment); },
         [](EventForm&) { QTest::keyClick(FocusTarget(), Qt::Key_Space); },
         {"chk.Click 1"}},
        {"selecting an option by code clears the others of its frame and carries the index",
         [](EventForm& f) { f.optArea(0).SetValue(true); },
         [](EventForm& f) { f.optArea(2).SetValue(true); },
         {"optArea.Click 2 00100"}},
        {"selecting the selected option again raises nothing",
         [](EventForm& f) { f.optArea(1).SetValue(true); },
         [](EventForm& f) { f.optArea(1).SetValue(true); },
         {}},
        {"a click on an option selects it",
         [](EventForm& f) { f.optArea(3).SetValue(true); },
         [](EventForm& f) { QTest::mouseClick(f.optArea(4).Widget(), Qt::LeftButton); },
         {"optArea.Click 4 00001"}},
        {"options of another frame are left alone",
         [](EventForm& f) { f.optMode(1).SetValue(true); },
         [](EventForm& f) {
             // The option groups are separated by their frames, so selecting in frameArea must
             // leave the choice in frameMode standing. The marker line records that value after
             // the selection.
             f.optArea(0).SetValue(true);
             f.log.push_back(QStringLiteral("mode 1 still %1").arg(f.optMode(1).Value()));
         },
         {"optArea.Click 0 10000", "mode 1 still 1"}},
        {"arrow keys select through an option group",
         [](EventForm& f) {
             // The selection is made before the focus is taken, so the arrow keys start from
             // element 0. Both steps belong to arrange and their Click is cleared from the log.
             f.optArea(0).SetValue(true);
             Focus(f.optArea(0));
         },
         [](EventForm&) {
             // Each arrow key moves the selection and raises one Click: Down goes from 0 to 1 and
             // on to 2, and Up returns to 1.
             QTest::keyClick(FocusTarget(), Qt::Key_Down);
             QTest::keyClick(FocusTarget(), Qt::Key_Down);
             QTest::keyClick(FocusTarget(), Qt::Key_Up);
         },
         {"optArea.Click 1 01000", "optArea.Click 2 00100", "optArea.Click 1 01000"}},
        {"Tab reaches an option group at its selected button",
         [](EventForm& f) {
             // cmbList is the last stop before the option group. With element 2 selected, one Tab
             // must land there and not on element 3, which was loaded first.
             f.optArea(2).SetValue(true);
             Focus(*f.cmbList);
         },
         [](EventForm& f) {
             QTest::keyClick(FocusTarget(), Qt::Key_Tab);
             f.log.push_back(FocusTarget() == f.optArea(2).Widget() ? QStringLiteral("on 2")
                                                                    : QStringLiteral("elsewhere"));
             // A second Tab leaves the whole group instead of visiting its other buttons. Nothing
             // is selected in frameMode, so its first button, element 0, takes the focus.
             QTest::keyClick(FocusTarget(), Qt::Key_Tab);
             f.log.push_back(FocusTarget() == f.optMode(0).Widget() ? QStringLiteral("on mode 0")
                                                                    : QStringLiteral("elsewhere"));
         },
         {"on 2", "on mode 0"}},
        {"combo text set by code raises Change",
         nullptr,
         [](EventForm& f) { f.cmbSearch->SetText(QStringLiteral("x")); },
         {"cmb.Change x -1"}},
        {"combo ListIndex set by code raises Click, not Change",
         nullptr,
         [](EventForm& f) { f.cmbSearch->SetListIndex(1); },
         {"cmb.Click beta 1"}},
        {"typing into the combo raises Change per key and drops the list choice",
         [](EventForm& f) {
             f.cmbSearch->SetListIndex(0);
             Focus(*f.cmbSearch);
             // Puts the caret behind the five characters of "alpha", so that typing appends and
             // the first Change reports "alphax".
             f.cmbSearch->SetSelStart(5);
         },
         [](EventForm&) { QTest::keyClicks(FocusTarget(), QStringLiteral("xy")); },
         {"cmb.Change alphax -1", "cmb.Change alphaxy -1"}},
        {"a choice from the open list raises Click only",
         [](EventForm& f) { f.cmbSearch->SetText(QStringLiteral("typed")); },
         [](EventForm& f) {
             QComboBox* c = f.cmbSearch->Combo();
             c->showPopup();
             QAbstractItemView* view = c->view();
             // The row rectangle below is useful only once the popup is on screen, hence the wait
             // for its window.
             EXPECT_TRUE(QTest::qWaitForWindowExposed(view->window()));
             QRect r = view->visualRect(view->model()->index(2, 0));
             // An item view receives mouse input through its viewport, and visualRect gives
             // coordinates of that viewport. Row 2 is "gamma". The text changes from "typed" to
             // "gamma", yet only Click may be logged.
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
         },
         {"cmb.Click gamma 2"}},
        {"arrow down in the combo chooses the next item",
         [](EventForm& f) { Focus(*f.cmbSearch); },
         [](EventForm&) {
             // Nothing is chosen at first, so Down moves from -1 to item 0 and then to item 1,
             // with a Click for each step.
             QTest::keyClick(FocusTarget(), Qt::Key_Down);
             QTest::keyClick(FocusTarget(), Qt::Key_Down);
         },
         {"cmb.Click alpha 0", "cmb.Click beta 1"}},
        {"a drop-down list's ListIndex set by code raises Click",
         nullptr,
         [](EventForm& f) {
             f.cmbList->SetListIndex(1);
             // Clearing the choice counts as a change of index and raises Click as well. The text
             // is empty by then, which leaves the two spaces in the expected line "list.Click
             // -1".
             f.cmbList->SetListIndex(-1);
         },
         {"list.Click English 1", "list.Click  -1"}},
        {"Enter in a text box answers the default button, shown pressed while Click runs",
         [](EventForm& f) { Focus(*f.txtNote); },
         [](EventForm&) { QTest::keyClick(FocusTarget(), Qt::Key_Return); },
         {"cmdSearch.Click pressed=1"}},
        {"Enter in the combo answers the default button and chooses nothing",
         [](EventForm& f) {
             // The text matches an item of the list on purpose: a combo that handled Enter itself
             // would have something to choose. The expected log holds the button's Click and no
             // combo event.
             f.cmbSearch->SetText(QStringLiteral("beta"));
             Focus(*f.cmbSearch);
         },
         [](EventForm&) { QTest::keyClick(FocusTarget(), Qt::Key_Return); },
         {"cmdSearch.Click pressed=1"}},
        {"Esc answers the cancel button",
         [](EventForm& f) { Focus(*f.txtNote); },
         [](EventForm&) { QTest::keyClick(FocusTarget(), Qt::Key_Escape); },
         {"cmdCancel.Click pressed=1"}},
        {"Enter on a focused button clicks that button",
         [](EventForm& f) { Focus(*f.cmdCancel); },
         [](EventForm&) { QTest::keyClick(FocusTarget(), Qt::Key_Return); },
         {"cmdCancel.Click pressed=1"}},
        {"a mouse click on a button",
         nullptr,
         [](EventForm& f) { QTest::mouseClick(f.cmdSearch->Widget(), Qt::LeftButton); },
         {"cmdSearch.Click pressed=1"}},
        {"button Value set by code clicks it",
         nullptr,
         [](EventForm& f) { f.cmdCancel->SetValue(true); },
         {"cmdCancel.Click pressed=1"}},
        {"an access key clicks its button at once",
         [](EventForm& f) { Focus(*f.txtNote); },
         [](EventForm&) { QTest::keyClick(FocusTarget(), Qt::Key_S, Qt::AltModifier); },
         {"cmdSearch.Click pressed=1"}},
        {"an access key ticks its check box",
         [](EventForm& f) { Focus(*f.txtNote); },
         [](EventForm&) { QTest::keyClick(FocusTarget(), Qt::Key_I, Qt::AltModifier); },
         {"chk.Click 1"}},
        {"an access key selects its option button",
         [](EventForm& f) {
             // The captions given in CreateControls have no access key for the options, so this
             // case adds one. Alt+P must then select element 1 while the focus is in the text box.
             f.optArea(1).SetCaption(QStringLiteral("&Project"));
             Focus(*f.txtNote);
         },
         [](EventForm&) { QTest::keyClick(FocusTarget(), Qt::Key_P, Qt::AltModifier); },
         {"optArea.Click 1 01000"}},
        {"a label raises Click on a mouse click",
         nullptr,
         [](EventForm& f) { QTest::mouseClick(f.lblMatch->Widget(), Qt::LeftButton); },
         {"lbl.Click"}},
        {"text set by code raises Change; the same text again does not",
         nullptr,
         [](EventForm& f) {
             f.txtNote->SetText(QStringLiteral("a"));
             // The second call assigns the text already there, so the expected log has a single
             // Change.
             f.txtNote->SetText(QStringLiteral("a"));
         },
         {"txt.Change a"}},
    };
    return cases;
}

TEST_F(IntrinsicControls, EventSemantics)
{
    for (const EventCase& c : Cases()) {
        // Adds the case name to any failure reported in this iteration, since all rows share the
        // same assertion.
        SCOPED_TRACE(c.name);
        // The fixture has already built a form for this test. Tearing it down first lets every
        // row, including the first, start with a new window, so no value, focus or caption carries
        // over.
        TearDown();
        SetUp();
        if (c.arrange)
            c.arrange(*form);
        // Events raised by arrange are not part of the expectation, so the log is emptied between
        // the two steps.
        form->log.clear();
        c.act(*form);
        std::vector<QString> expected(c.expected.begin(), c.expected.end());
        EXPECT_EQ(form->log, expected);
    }
}

TEST_F(IntrinsicControls, ButtonIsNotPressedOutsideItsClick)
{
    EXPECT_FALSE(form->cmdSearch->Value());
    // SetValue(true) runs the whole click before it returns, so Value is false again and the Qt
    // button is up by the next line.
    form->cmdSearch->SetValue(true);
    EXPECT_FALSE(form->cmdSearch->Value());
    EXPECT_FALSE(form->cmdSearch->Button()->isDown());
}

TEST_F(IntrinsicControls, DefaultRoleMovesToTheLastButtonGivenIt)
{
    EXPECT_TRUE(form->cmdSearch->Default());
    // Giving the role to one button must take it from the other, so there is one default button at
    // a time. Enter in the text box then answers cmdCancel, which also keeps its cancel role.
    form->cmdCancel->SetDefault(true);
    EXPECT_FALSE(form->cmdSearch->Default());
    EXPECT_TRUE(form->cmdCancel->Default());
    Focus(*form->txtNote);
    QTest::keyClick(FocusTarget(), Qt::Key_Return);
    // Fatal on purpose: reading element 0 of an empty log would be undefined behaviour.
    ASSERT_EQ(form->log.size(), 1u);
    EXPECT_EQ(form->log[0], QStringLiteral("cmdCancel.Click pressed=1"));
}

TEST_F(IntrinsicControls, DisabledDefaultButtonLetsEnterThrough)
{
    // A disabled default button must neither click nor pass its role on. The text box gets the key
    // and, being single-line, raises no Change either, so the log stays empty.
    form->cmdSearch->SetEnabled(false);
    Focus(*form->txtNote);
    QTest::keyClick(FocusTarget(), Qt::Key_Return);
    EXPECT_TRUE(form->log.empty());
}

TEST_F(IntrinsicControls, ComboListIndexFollowsTheList)
{
    ComboBox& c = *form->cmbSearch;
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(c.Text(), QString());
    EXPECT_EQ(c.ListCount(), 3);
    c.SetListIndex(2);
    EXPECT_EQ(c.Text(), QStringLiteral("gamma"));
    // The choice belongs to the item, not to its position: inserting at 0 pushes "gamma" from
    // index 2 to 3, and ListIndex has to follow. NewIndex reports where the new item went.
    c.AddItem(QStringLiteral("first"), 0);  // inserted before the chosen item
    EXPECT_EQ(c.ListIndex(), 3);
    EXPECT_EQ(c.NewIndex(), 0);
    EXPECT_EQ(c.Text(), QStringLiteral("gamma"));
    // Index 3 is the chosen item. Removing it leaves "first", "alpha" and "beta" with nothing
    // chosen.
    c.RemoveItem(3);
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(c.Text(), QStringLiteral("gamma"));  // the edit field keeps the text
    EXPECT_EQ(c.List(0), QStringLiteral("first"));
    // Reading an item past the end gives an empty string, while setting ListIndex past the end
    // raises an error further down.
    EXPECT_EQ(c.List(9), QString());
    c.Clear();
    EXPECT_EQ(c.ListCount(), 0);
    EXPECT_EQ(c.ListIndex(), -1);

    // Adding to an empty combo chooses nothing and leaves the text alone.
    c.SetText(QStringLiteral("kept"));
    // QComboBox makes the first item added to an empty list current by itself, which would replace
    // the text. The control has to prevent that.
    c.AddItem(QStringLiteral("only"));
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(c.Text(), QStringLiteral("kept"));

    // The list now holds one item, so -1 and 0 are the accepted values. The loop tries the nearest
    // value on each side, -2 and 1, and one farther out.
    for (int16_t bad : {-2, 1, 5}) {
        try {
            c.SetListIndex(bad);
            ADD_FAILURE() << "ListIndex " << bad << " was accepted";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), 380);
        }
    }
    // Index 0 is the last item, so 1 is the first index that cannot be removed. Position 3 is past
    // the end of the one-item list, so the insertion is refused as well.
    EXPECT_THROW(c.RemoveItem(1), vb::Error);
    EXPECT_THROW(c.AddItem(QStringLiteral("x"), 3), vb::Error);
}

TEST_F(IntrinsicControls, ComboSelectionIsInCharactersOfItsText)
{
    ComboBox& c = *form->cmbSearch;
    c.SetText(QStringLiteral("hello world"));
    // "hello " is six characters long, so start 6 and length 5 cover "world". Positions are
    // counted from 0.
    c.SetSelStart(6);
    c.SetSelLength(5);
    EXPECT_EQ(c.SelStart(), 6);
    EXPECT_EQ(c.SelLength(), 5);
    EXPECT_EQ(c.SelText(), QStringLiteral("world"));
    c.SetSelStart(0);
    c.SetSelLength(static_cast<int32_t>(c.Text().size()));
    EXPECT_EQ(c.SelText(), QStringLiteral("hello world"));
}

TEST_F(IntrinsicControls, DropDownListTextIsTheChosenItem)
{
    ComboBox& c = *form->cmbList;
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(c.Text(), QString());
    // On a list without free text, assigning Text searches for the item: "English" selects index
    // 1, and a text that matches no item raises error 383.
    c.SetText(QStringLiteral("English"));
    EXPECT_EQ(c.ListIndex(), 1);
    try {
        c.SetText(QStringLiteral("Klingon"));
        ADD_FAILURE() << "a text outside the list was accepted";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 383);
    }
    int drops = 0;
    // The connection is kept in a variable for the rest of the test, and it is declared after the
    // counter that its handler refers to, so it is destroyed first.
    auto d = c.DropDown.Connect([&] { ++drops; });
    c.Combo()->showPopup();
    EXPECT_EQ(drops, 1);
    c.Combo()->hidePopup();
    // The list is emptied and filled again (as a change of language does): nothing chosen.
    c.Clear();
    // QComboBox would choose the first item added after Clear. The checks below require that the
    // refilled list stays without a choice and its text empty.
    c.AddItem(QStringLiteral("中文(简体)"));
    c.AddItem(QStringLiteral("英文"));
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(c.Text(), QString());
}

TEST_F(IntrinsicControls, OptionArrayBoundsAndMissingElements)
{
    EXPECT_EQ(form->optArea.LBound(), 0);
    EXPECT_EQ(form->optArea.UBound(), 4);
    EXPECT_EQ(form->optArea.Count(), 5);
    EXPECT_EQ(form->optArea(3).Index(), 3);
    EXPECT_EQ(form->optArea(3).Container(), form->frameArea.get());
    try {
        // Asking for an element that was not loaded raises an error and does not create it. The
        // description must contain the index, so a message can tell which element was missing.
        form->optMode(7);
        ADD_FAILURE() << "element 7 exists";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 340);
        EXPECT_TRUE(e.Description().contains(u'7'));
    }
    try {
        form->optMode.Load(1, form->frameMode.get());
        ADD_FAILURE() << "element 1 loaded twice";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 360);
    }
    // Removing the highest element lowers UBound from 2 to 1. The form's own Controls collection
    // must forget the element too, so the array and the collection stay in step.
    form->optMode.Unload(2);
    EXPECT_EQ(form->optMode.UBound(), 1);
    EXPECT_EQ(form->Controls.Find(QStringLiteral("optMode"), 2), nullptr);
}

TEST_F(IntrinsicControls, ControlsInAFrameMoveWithIt)
{
    OptionButton& o = form->optArea(0);
    EXPECT_EQ(o.Left(), 120);
    EXPECT_EQ(o.Top(), 480);
    EXPECT_EQ(o.Widget()->parentWidget(), form->frameArea->Widget());
    // Mapping to the form's widget gives pixels relative to the window, which shows the real
    // movement even though the option's own Left does not change.
    QPoint before = o.Widget()->mapTo(form->Widget(), QPoint(0, 0));
    // Passes only Left, moving the frame by 150 twips, or 10 pixels at 15 twips each.
    form->frameArea->Move(form->frameArea->Left() + 150);
    QPoint after = o.Widget()->mapTo(form->Widget(), QPoint(0, 0));
    EXPECT_EQ(after.x() - before.x(), 10);
    EXPECT_EQ(o.Left(), 120);
    form->frameArea->SetVisible(false);
    EXPECT_TRUE(o.Visible());  // the property, as in VB
    EXPECT_FALSE(o.Widget()->isVisible());
}

TEST_F(IntrinsicControls, KeyPreviewSeesKeysFirstAndCanEatThem)
{
    std::vector<QString> order;
    form->SetKeyPreview(true);
    // The code arrives by reference. Setting it to 0 eats the key, so for F1 the text box handler
    // gets no call and the expected list has "form 112 0" without a "txt 112 0" beside it.
    auto a = form->KeyDown.Connect([&](int16_t& code, int16_t shift) {
        order.push_back(QStringLiteral("form %1 %2").arg(code).arg(shift));
        if (code == vbKeyF1)
            code = 0;
    });
    auto b = form->txtNote->KeyDown.Connect(
        [&](int16_t& code, int16_t shift) { order.push_back(QStringLiteral("txt %1 %2").arg(code).arg(shift)); });
    Focus(*form->txtNote);
    QTest::keyClick(FocusTarget(), Qt::Key_F1);
    // The test driver presses Shift and then Ctrl before the letter. The second number is a bit
    // mask with 1 for Shift and 2 for Ctrl, so it reads 1 for the first key and 3 for the next
    // two.
    QTest::keyClick(FocusTarget(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(FocusTarget(), Qt::Key_Escape);
    // The shift keys themselves come as keys too, as in VB.
    std::vector<QString> expected = {
        QStringLiteral("form 112 0"), QStringLiteral("form 16 1"), QStringLiteral("txt 16 1"),
        QStringLiteral("form 17 3"),  QStringLiteral("txt 17 3"),  QStringLiteral("form 65 3"),
        QStringLiteral("txt 65 3"),   QStringLiteral("form 27 0"), QStringLiteral("txt 27 0")};
    EXPECT_EQ(order, expected);
    // Esc went on to the cancel button: the preview did not eat it.
    ASSERT_EQ(form->log.size(), 1u);
    EXPECT_EQ(form->log[0], QStringLiteral("cmdCancel.Click pressed=1"));

    order.clear();
    // The form's handler is still connected, but without the preview it is not called. F1, eaten
    // before, now reaches the text box.
    form->SetKeyPreview(false);
    QTest::keyClick(FocusTarget(), Qt::Key_F1);
    EXPECT_EQ(order, std::vector<QString>{QStringLiteral("txt 112 0")});
}

TEST_F(IntrinsicControls, KeyPreviewSeesKeyPressAndKeyUpFirst)
{
    // The window's KeyPress changes or eats the character before the control sees it; its
    // KeyUp eats a key's release before the control's KeyUp.
    std::vector<QString> order;
    form->SetKeyPreview(true);
    auto a = form->KeyPress.Connect([&](int16_t& ascii) {
        order.push_back(QStringLiteral("form press %1").arg(QChar(ascii)));
        // For "axb" the form turns 'a' into 'A', eats 'x' and leaves 'b' alone. The text box
        // handler therefore sees "A" and "b", and the final text is "Ab".
        if (ascii == 'x')
            ascii = 0;
        else if (ascii == 'a')
            ascii = 'A';
    });
    auto b = form->KeyUp.Connect([&](int16_t& code, int16_t) {
        order.push_back(QStringLiteral("form up %1").arg(code));
        // vbKeyF1 + 1 is 113, the code of F2. Its release stops at the form, while F3, code 114,
        // goes on to the text box.
        if (code == vbKeyF1 + 1)
            code = 0;
    });
    auto c = form->txtNote->KeyPress.Connect(
        [&](int16_t& ascii) { order.push_back(QStringLiteral("txt press %1").arg(QChar(ascii))); });
    auto d = form->txtNote->KeyUp.Connect(
        [&](int16_t& code, int16_t) { order.push_back(QStringLiteral("txt up %1").arg(code)); });
    Focus(*form->txtNote);
    QTest::keyClicks(FocusTarget(), QStringLiteral("axb"));
    QTest::keyClick(FocusTarget(), Qt::Key_F2);
    QTest::keyClick(FocusTarget(), Qt::Key_F3);
    // KeyUp carries key codes and not characters, so the 'a' key releases as 65 whatever KeyPress
    // made of it. Eating the press of 'x' does not suppress its release: 88 is reported by both.
    // The function keys raise no KeyPress.
    std::vector<QString> expected = {
        QStringLiteral("form press a"), QStringLiteral("txt press A"),  QStringLiteral("form up 65"),
        QStringLiteral("txt up 65"),    QStringLiteral("form press x"), QStringLiteral("form up 88"),
        QStringLiteral("txt up 88"),    QStringLiteral("form press b"), QStringLiteral("txt press b"),
        QStringLiteral("form up 66"),   QStringLiteral("txt up 66"),    QStringLiteral("form up 113"),
        QStringLiteral("form up 114"),  QStringLiteral("txt up 114")};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(form->txtNote->Text(), QStringLiteral("Ab"));
}

TEST_F(IntrinsicControls, FocusEventsOfAControlWithAnInnerEditor)
{
    std::vector<QString> seen;
    // The exact list checked below also rules out doubled events, which could occur if the outer
    // widget and its inner editor both reported the same focus change.
    auto a = form->txtNote->GotFocus.Connect([&] { seen.push_back(QStringLiteral("txt got")); });
    auto b = form->txtNote->LostFocus.Connect([&] { seen.push_back(QStringLiteral("txt lost")); });
    auto c = form->cmdSearch->GotFocus.Connect([&] { seen.push_back(QStringLiteral("cmd got")); });
    Focus(*form->txtNote);
    Focus(*form->cmdSearch);
    std::vector<QString> expected = {QStringLiteral("txt got"), QStringLiteral("txt lost"), QStringLiteral("cmd got")};
    EXPECT_EQ(seen, expected);
    // ActiveControl names the control object that owns the focused widget.
    EXPECT_EQ(form->ActiveControl(), form->cmdSearch.get());
}

TEST_F(IntrinsicControls, KeyAsciiEatsOrReplacesACharacter)
{
    auto c = form->txtNote->KeyPress.Connect([](int16_t& ascii) {
        // Zero eats the character and another value replaces it. With "axb1", 'a' and 'b' become
        // capitals, 'x' is dropped and '1' is outside the range, so it passes unchanged.
        if (ascii == 'x')
            ascii = 0;
        else if (ascii >= 'a' && ascii <= 'z')
            ascii = static_cast<int16_t>(ascii - 'a' + 'A');
    });
    Focus(*form->txtNote);
    QTest::keyClicks(FocusTarget(), QStringLiteral("axb1"));
    EXPECT_EQ(form->txtNote->Text(), QStringLiteral("AB1"));
}

TEST_F(IntrinsicControls, ComboSelectionSurvivesTakingTheFocus)
{
    ComboBox& c = *form->cmbSearch;
    // Puts the focus elsewhere first, so that the later SetFocus is a real focus change, during
    // which a selection could be lost or altered.
    Focus(*form->txtNote);
    c.SetText(QStringLiteral("picked up"));
    c.SetSelStart(0);
    // The selection is set while the combo is not focused. "picked up" has nine characters, the
    // length expected again once the focus has arrived.
    c.SetSelLength(static_cast<int32_t>(c.Text().size()));
    c.SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(c.Widget()->hasFocus());
    EXPECT_EQ(c.SelStart(), 0);
    EXPECT_EQ(c.SelLength(), 9);
    // Typing now replaces the selected text, as the user expects after a pick-up.
    QTest::keyClicks(FocusTarget(), QStringLiteral("new"));
    EXPECT_EQ(c.Text(), QStringLiteral("new"));
}

TEST_F(IntrinsicControls, LabelAccessKeyFocusesTheNextControl)
{
    EXPECT_EQ(form->lblMatch->DisplayText(), QStringLiteral("Find"));
    Focus(*form->txtNote);
    QTest::keyClick(FocusTarget(), Qt::Key_F, Qt::AltModifier);
    // A label cannot take the focus itself, so Alt+F passes it to the control that follows in tab
    // order, cmbSearch.
    EXPECT_TRUE(form->cmbSearch->Widget()->hasFocus());
}

TEST_F(IntrinsicControls, TabIndexRenumbers)
{
    EXPECT_EQ(form->lblMatch->TabIndex(), 0);
    EXPECT_EQ(form->cmbSearch->TabIndex(), 1);
    // Moving the last control to index 0 pushes the ones that stood before it up by one: the label
    // goes from 0 to 1 and the combo from 1 to 2.
    form->cmdCancel->SetTabIndex(0);
    EXPECT_EQ(form->cmdCancel->TabIndex(), 0);
    EXPECT_EQ(form->lblMatch->TabIndex(), 1);
    EXPECT_EQ(form->cmbSearch->TabIndex(), 2);
    // Tab goes from the first control to the next in that order.
    Focus(*form->cmdCancel);
    QTest::keyClick(FocusTarget(), Qt::Key_Tab);
    // The label at index 1 is passed over because it takes no focus, so one Tab reaches the combo
    // at index 2.
    EXPECT_TRUE(form->cmbSearch->Widget()->hasFocus());
}

// The search dialog drives its comment box through three states from its own Click handler:
// the value it sets raises a nested Click inside the setting call, which a counter ignores.
TEST_F(IntrinsicControls, CheckBoxCycledByItsOwnClickHandler)
{
    CheckBox& chk = *form->chkIgnoreComment;
    int16_t state = 0;
    int16_t reentry = 0;
    std::vector<QString> seen;
    auto c = chk.Click.Connect([&] {
        seen.push_back(QStringLiteral("click %1 depth %2").arg(chk.Value()).arg(reentry));
        // Without this return the handler would set the next value from inside the nested Click
        // and could go on calling itself. The nested call is still recorded first, with depth 1.
        if (reentry > 0)
            return;
        ++reentry;
        // Runs through 1, 2, 0 independently of the box. The second click leaves the box at 0, but
        // the counter says 2, so the handler makes it grey.
        state = static_cast<int16_t>((state + 1) % 3);
        chk.SetValue(state);
        --reentry;
    });
    std::vector<int16_t> values;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(chk.Widget(), Qt::LeftButton);
        values.push_back(chk.Value());
    }
    EXPECT_EQ(values, (std::vector<int16_t>{1, 2, 0}));
    // Click 1 ticks the box itself (no nested Click: the value is already 1); click 2 clears
    // it and the handler makes it grey; click 3 ticks the grey box and the handler clears it.
    std::vector<QString> expected = {QStringLiteral("click 1 depth 0"), QStringLiteral("click 0 depth 0"),
                                     QStringLiteral("click 2 depth 1"), QStringLiteral("click 1 depth 0"),
                                     QStringLiteral("click 0 depth 1")};
    EXPECT_EQ(seen, expected);
}

TEST_F(IntrinsicControls, CheckBoxArrayCarriesTheIndex)
{
    // The array is local and its elements are loaded onto a form that is already shown. No
    // container is passed to Load.
    ControlArray<CheckBox> chkFlag(*form, QStringLiteral("chkFlag"));
    for (int16_t i = 1; i <= 2; ++i)
        chkFlag.Load(i)->Move(120, 2000 + 300 * i, 1000, 255);
    std::vector<int16_t> clicked;
    auto c = chkFlag.Click.Connect([&](int16_t index) { clicked.push_back(index); });
    // One element is changed by code and the other by the mouse. Both paths must raise the array's
    // Click with the right index, and the bounds follow the loaded indices, starting at 1 here.
    chkFlag(2).SetValue(1);
    QTest::mouseClick(chkFlag(1).Widget(), Qt::LeftButton);
    EXPECT_EQ(clicked, (std::vector<int16_t>{2, 1}));
    EXPECT_EQ(chkFlag.LBound(), 1);
    EXPECT_EQ(chkFlag.UBound(), 2);
}

// Text dropped on a combo box whose drop mode is manual reaches OLEDragDrop, not the edit.
TEST_F(IntrinsicControls, PlainTextDroppedOnTheCombo)
{
    ComboBox& c = *form->cmbSearch;
    std::vector<QString> seen;
    // The handler runs for data without text too, so it tests the format before it reads the data
    // or changes the combo.
    auto link = c.OLEDragDrop.Connect([&](DataObject& data, int32_t& effect, int16_t, int16_t, float, float) {
        seen.push_back(data.GetFormat(vbCFText) ? QStringLiteral("text ") + data.GetData(vbCFText)
                                                : QStringLiteral("no text"));
        seen.push_back(QStringLiteral("effect %1").arg(effect));
        if (data.GetFormat(vbCFText))
            c.SetText(data.GetData(vbCFText));
    });
    // Sends the enter and drop events straight to the inner edit, the widget under a real drop.
    // The mime data stays with the caller and must outlive both calls. The result tells whether
    // the enter event was accepted.
    auto drop = [&](QMimeData& mime) {
        QWidget* target = c.Edit();
        QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        bool accepted = enter.isAccepted();
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropEvent);
        return accepted;
    };
    QMimeData text;
    text.setText(QStringLiteral("dropped"));
    EXPECT_FALSE(c.Edit()->acceptDrops());  // no drop mode: the edit takes no drops
    c.SetOLEDropMode(vbOLEDropManual);
    EXPECT_TRUE(drop(text));
    QMimeData image;
    image.setData(QStringLiteral("image/png"), QByteArray("x"));
    // The image offers no text, so the handler must report "no text" and leave the combo's text
    // from the first drop in place.
    drop(image);
    std::vector<QString> expected = {QStringLiteral("text dropped"), QStringLiteral("effect 1"),
                                     QStringLiteral("no text"), QStringLiteral("effect 1")};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(c.Text(), QStringLiteral("dropped"));  // once: the edit did not insert it too
    try {
        DataObject empty;
        // A new DataObject holds nothing, so asking for text raises error 461. Callers are
        // expected to test with GetFormat first, as the handler above does.
        empty.GetData(vbCFText);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 461);
    }
}

TEST_F(IntrinsicControls, LabelCursorAndMouseMove)
{
    Label& lbl = *form->lblMatch;
    QPixmap image(32, 32);
    image.fill(Qt::white);
    QCursor link(image, 6, 0);
    lbl.SetMouseIcon(link);
    // The custom pointer uses the icon set just before. The hot spot (6, 0) identifies it as that
    // cursor and not some other bitmap.
    lbl.SetMousePointer(vbCustom);
    EXPECT_EQ(lbl.Widget()->cursor().hotSpot(), QPoint(6, 0));
    EXPECT_EQ(lbl.Widget()->cursor().shape(), Qt::BitmapCursor);
    lbl.SetMousePointer(vbHourglass);
    EXPECT_EQ(lbl.Widget()->cursor().shape(), Qt::WaitCursor);
    std::vector<QString> moves;
    auto c = lbl.MouseMove.Connect([&](int16_t button, int16_t, float x, float y) {
        moves.push_back(QStringLiteral("%1 %2 %3").arg(button).arg(x).arg(y));
    });
    // The handler gets twips: pixel (3, 4) becomes 45 and 60 at 15 twips each, and button 0 means
    // none is held. Just the last move is compared, so earlier ones do no harm.
    QTest::mouseMove(lbl.Widget(), QPoint(3, 4));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), QStringLiteral("0 45 60"));
}

TEST_F(IntrinsicControls, LabelAlignmentAndAutoSize)
{
    Label& lbl = *form->lblMatch;
    lbl.SetAlignment(vbRightJustify);
    EXPECT_TRUE(lbl.LabelWidget()->alignment() & Qt::AlignRight);
    lbl.SetAutoSize(true);
    lbl.SetCaption(QStringLiteral("A much longer caption than before"));
    int wide = lbl.Width();
    lbl.SetCaption(QStringLiteral("A"));
    EXPECT_LT(lbl.Width(), wide);
    int narrow = lbl.Width();
    // The label is not touched here: with AutoSize on, it must take over the form's larger font
    // and measure itself again.
    form->SetFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 28));  // the window's font reaches it
    EXPECT_GT(lbl.Width(), narrow);
    // Caption returns the text as it was set, while the displayed text has a single line feed for
    // each CR LF pair.
    lbl.SetCaption(QStringLiteral("line one\r\nline two"));
    EXPECT_EQ(lbl.DisplayText(), QStringLiteral("line one\nline two"));
    EXPECT_EQ(lbl.Caption(), QStringLiteral("line one\r\nline two"));
}

TEST_F(IntrinsicControls, LabelUnderlinesItsAccessKey)
{
    Label& lbl = *form->lblMatch;
    // A fixed size keeps the images comparable. With AutoSize on, the width would follow each
    // caption.
    lbl.SetAutoSize(false);
    lbl.Move(0, 0, 1500, 300);
    auto drawn = [&](const QString& caption) {
        lbl.SetCaption(caption);
        return lbl.Widget()->grab().toImage();
    };
    const QImage plain = drawn(QStringLiteral("Find"));
    // Both captions show the same letters at the same size, so a difference between the images can
    // come only from the mark of the access key.
    const QImage marked = drawn(QStringLiteral("&Find"));
    EXPECT_EQ(lbl.DisplayText(), QStringLiteral("Find"));
    EXPECT_NE(marked, plain) << "the F is not underlined";
    // "&&" is a plain "&", drawn as the same text without access keys would be.
    const QImage ampersand = drawn(QStringLiteral("Fish && Chips"));
    // With access keys off, a single "&" is drawn as it stands, so "Fish & Chips" must match the
    // earlier image pixel for pixel. "&Find" then shows its ampersand as well.
    lbl.SetUseMnemonic(false);
    EXPECT_EQ(drawn(QStringLiteral("Fish & Chips")), ampersand);
    EXPECT_EQ(drawn(QStringLiteral("&Find")).size(), plain.size());
    EXPECT_EQ(lbl.DisplayText(), QStringLiteral("&Find"));
    lbl.SetUseMnemonic(true);
}

TEST_F(IntrinsicControls, FocusOnAHiddenOrDisabledControlRaises5)
{
    form->txtNote->SetVisible(false);
    try {
        // SetFocus reports a control that cannot take the focus by raising an error instead of
        // ignoring the call. The disabled button below raises one too.
        form->txtNote->SetFocus();
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    form->cmdSearch->SetEnabled(false);
    EXPECT_THROW(form->cmdSearch->SetFocus(), vb::Error);
    EXPECT_FALSE(form->cmdSearch->Enabled());
    form->frameArea->SetEnabled(false);
    EXPECT_TRUE(form->optArea(0).Enabled());  // its own property stays
    // Qt disables the children of a disabled parent, so the widget takes no input although the
    // option's own Enabled property remains true.
    EXPECT_FALSE(form->optArea(0).Widget()->isEnabled());
}

TEST(TextBoxText, PasswordCharHidesTheText)
{
    TextBox box;
    box.SetText(QStringLiteral("secret"));
    box.SetPasswordChar(QStringLiteral("*"));
    EXPECT_EQ(box.Text(), QStringLiteral("secret"));
    // The mask affects the display alone: six characters show as six asterisks, while Text still
    // returns the real string. Clearing the mask character shows the text again.
    EXPECT_EQ(box.LineEdit()->displayText(), QStringLiteral("******"));
    box.SetPasswordChar(QString());
    EXPECT_EQ(box.LineEdit()->displayText(), QStringLiteral("secret"));
}

TEST(TextBoxText, MultiLineCountsLineBreaksAsCrLf)
{
    TextBox box;
    box.SetMultiLine(true);
    box.SetScrollBars(3);
    box.SetText(QStringLiteral("one\r\ntwo\r\nthree"));
    EXPECT_EQ(box.Text(), QStringLiteral("one\r\ntwo\r\nthree"));
    EXPECT_EQ(box.TextEdit()->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    // A line break counts as two characters in the control but as one in the Qt editor. "two"
    // therefore starts at 3 + 2 = 5 here and at 4 in the editor, so positions must be converted
    // both ways.
    box.SetSelStart(5);
    box.SetSelLength(3);
    EXPECT_EQ(box.SelText(), QStringLiteral("two"));
    EXPECT_EQ(box.SelStart(), 5);
    box.SetSelStart(3);
    // Start 3 and length 2 cover the first line break exactly, which is a single character in the
    // editor but must come back as CR LF.
    box.SetSelLength(2);
    EXPECT_EQ(box.SelText(), QStringLiteral("\r\n"));
    box.SetSelStart(0);
    // A length past the end is cut to what is there: 3 + 2 + 3 + 2 + 5 = 15 characters, with both
    // line breaks counted double.
    box.SetSelLength(1000);
    EXPECT_EQ(box.SelLength(), 15);
    box.SetLocked(true);
    EXPECT_TRUE(box.TextEdit()->isReadOnly());
}

}  // namespace
