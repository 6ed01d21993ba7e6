/*
 * Checks the common dialog, tab container, slider, image list and progress bar by what their
 * public members return, which events they raise and which VB error numbers they throw. Most
 * controls come from CreateControl by their ProgID and are cast to their class; the cast gives
 * null for a wrong type, so an assertion follows it before any use. Dialog tests run on
 * CommonDialogSeam: an answer is queued, the dialog is "shown", and the seam's record and the
 * dialog's properties are compared. The last test turns the seam off and answers a real
 * QFileDialog from a timer. Event tests append to a local log, so the order of events is checked
 * too.
 */
#include "forms/CommonDialog.h"
#include "forms/CommonDialogSeam.h"
#include "forms/ControlCollection.h"
#include "forms/ImageList.h"
#include "forms/ProgressBar.h"
#include "forms/SSTab.h"
#include "forms/Slider.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QTimer>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QToolTip>
#include <QWidget>

using namespace Qt::StringLiterals;
using namespace vb::forms;
using testsupport::ErrorOf;

// GoogleTest finds this overload through QString's own namespace, the global one, so it has to
// stay outside the unnamed namespace below. With it a failed comparison prints readable text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The least a Control can be, a bare QWidget, for tests that only need something to put in a
// container.
class TestChild : public Control {
public:
    TestChild() : Control(new QWidget, u"TestChild"_s) {}
};

// --- common dialog ---

class CommonDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seam's state is shared by all tests in the process, so it is emptied before it is
        // switched on; TearDown empties it again.
        CommonDialogSeam::Reset();
        CommonDialogSeam::Activate();
        dialog = std::dynamic_pointer_cast<CommonDialog>(CreateControl(u"MSComDlg.CommonDialog"_s));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // dialog without checking it.
        ASSERT_TRUE(dialog);
        dialog->SetFileName(u"last.xml"_s);
        dialog->SetFilter(u"Extensible markup language (*.XML)|*.XML"_s);
        dialog->SetDialogTitle(u"Save as ..."_s);
        dialog->SetDefaultExt(u".XML"_s);
    }
    void TearDown() override { CommonDialogSeam::Reset(); }
    std::shared_ptr<CommonDialog> dialog;
};

}  // namespace

TEST_F(CommonDialogTest, CancelRaises32755OnlyWithCancelError)
{
    dialog->SetCancelError(true);
    CommonDialogSeam::QueueCancel();
    // ErrorOf gives the number of the error raised, or 0 when the call returns normally, as the
    // second half of this test expects.
    EXPECT_EQ(ErrorOf([&] { dialog->ShowSave(); }), vb::rt::CancelSelected);
    EXPECT_EQ(dialog->FileName(), u"last.xml"_s);
    ASSERT_EQ(CommonDialogSeam::Shown().size(), 1u);
    const auto& shown = CommonDialogSeam::Shown()[0];
    EXPECT_EQ(shown.kind, CommonDialogSeam::Kind::Save);
    EXPECT_EQ(shown.title, u"Save as ..."_s);
    EXPECT_EQ(shown.fileName, u"last.xml"_s);
    EXPECT_EQ(shown.filter, u"Extensible markup language (*.XML)|*.XML"_s);

    dialog->SetCancelError(false);
    CommonDialogSeam::QueueCancel();
    EXPECT_EQ(ErrorOf([&] { dialog->ShowSave(); }), 0);
    // A cancelled dialog leaves the old name in place whether or not it raises an error.
    EXPECT_EQ(dialog->FileName(), u"last.xml"_s);
    // Nothing queued: cancelled too, so that no test waits for a user.
    dialog->SetCancelError(true);
    EXPECT_EQ(ErrorOf([&] { dialog->ShowOpen(); }), vb::rt::CancelSelected);
    EXPECT_EQ(CommonDialogSeam::Shown().back().kind, CommonDialogSeam::Kind::Open);
}

TEST_F(CommonDialogTest, ChosenNameGetsTheDefaultExtensionWhenItHasNone)
{
    // Only a name without any extension gets the default one. An extension that is there stays,
    // whatever it is and in whatever case, and the dot in "dir.v2" belongs to the folder, so
    // "report" below it still counts as having none.
    const std::pair<QString, QString> cases[] = {
        {u"/tmp/report"_s, u"/tmp/report.XML"_s},
        {u"/tmp/report.txt"_s, u"/tmp/report.txt"_s},
        {u"/tmp/REPORT.Xml"_s, u"/tmp/REPORT.Xml"_s},
        {u"/tmp/dir.v2/report"_s, u"/tmp/dir.v2/report.XML"_s},
    };
    for (const auto& [typed, result] : cases) {
        CommonDialogSeam::QueueFileName(typed);
        dialog->ShowSave();
        EXPECT_EQ(dialog->FileName(), result);
    }
    // The title is the last case's name without its folder: /tmp/dir.v2/report.XML gives
    // report.XML.
    EXPECT_EQ(dialog->FileTitle(), u"report.XML"_s);
}

TEST(CommonDialogFilters, FilterTextBecomesNameFilters)
{
    // The text is pairs of description and patterns split by "|". Each pattern with letters is
    // listed in upper case too, so *.txt also brings *.TXT; *.* has no letters and appears once.
    EXPECT_EQ(CommonDialog::NameFilters(u"Text (*.txt;*.log)|*.txt;*.log|All|*.*"_s),
              (QStringList{u"Text (*.txt;*.log) (*.txt *.TXT *.log *.LOG)"_s, u"All (*.*)"_s}));
    EXPECT_TRUE(CommonDialog::NameFilters(QString()).isEmpty());
}

// --- tab container ---

TEST(SSTabTest, ControlsShowOnlyOnTheirOwnTab)
{
    auto tab = std::dynamic_pointer_cast<SSTab>(CreateControl(u"TabDlg.SSTab"_s));
    ASSERT_TRUE(tab);
    tab->SetTabs(4);
    ASSERT_EQ(tab->Tabs(), 4);
    const QString captions[] = {u"General"_s, u"Filter"_s, u"Hotkey"_s, u"Language"_s};
    for (int16_t i = 0; i < 4; ++i)
        tab->SetTabCaption(i, captions[i]);
    EXPECT_EQ(tab->TabCaption(2), u"Hotkey"_s);
    EXPECT_EQ(tab->Bar()->tabText(3), u"Language"_s);
    tab->Widget()->resize(400, 300);
    tab->Widget()->show();

    std::vector<int16_t> clicks;
    // Click passes the tab that was current before the change, not the new one.
    auto c = tab->Click.Connect([&](int16_t previous) { clicks.push_back(previous); });
    auto general = std::make_shared<TestChild>();
    // SetContainer puts a control on the tab that is current at that moment: general lands on tab
    // 0, and filter, added after SetTab(1), on tab 1.
    general->SetContainer(tab.get());
    tab->SetTab(1);
    EXPECT_EQ(clicks, std::vector<int16_t>{0});
    auto filter = std::make_shared<TestChild>();
    filter->SetContainer(tab.get());
    // Move takes twips, 15 to a pixel here: 1500 and 600 become the 100 and 40 pixels expected
    // below, even though tab 1 is in front and general is hidden.
    general->Move(1500, 600, 900, 300);
    EXPECT_EQ(tab->TabOf(*general), 0);
    EXPECT_EQ(tab->TabOf(*filter), 1);
    // Positions count from the container's corner, as on a form.
    EXPECT_EQ(general->Widget()->mapTo(tab->Widget(), QPoint(0, 0)), QPoint(100, 40));

    EXPECT_FALSE(general->Widget()->isVisible());
    EXPECT_TRUE(filter->Widget()->isVisible());
    tab->SetTab(0);
    EXPECT_TRUE(general->Widget()->isVisible());
    EXPECT_FALSE(filter->Widget()->isVisible());
    // Switching tabs hides the widget but leaves the control's own Visible property alone, so code
    // that reads it sees what was set.
    EXPECT_TRUE(general->Visible());
    EXPECT_TRUE(filter->Visible());

    // The user's click on a tab.
    QTest::mouseClick(tab->Bar(), Qt::LeftButton, {}, tab->Bar()->tabRect(3).center());
    EXPECT_EQ(tab->Tab(), 3);
    // The previous tabs in order: 0 when code went to tab 1, 1 when it went back to 0, and 0 when
    // the user clicked tab 3.
    EXPECT_EQ(clicks, (std::vector<int16_t>{0, 1, 0}));
    // Tab 3 is current, so moving filter there shows it at once, without a tab change.
    tab->PlaceOnTab(*filter, 3);
    EXPECT_TRUE(filter->Widget()->isVisible());
    EXPECT_FALSE(general->Widget()->isVisible());
    tab->SetTab(3);
    EXPECT_EQ(clicks.size(), 3u);  // no change, no Click

    // With four tabs the valid indexes are 0 to 3. An index outside them raises 381, a refused
    // property value such as zero tabs raises 380.
    EXPECT_EQ(ErrorOf([&] { tab->SetTab(4); }), 381);
    EXPECT_EQ(ErrorOf([&] { tab->TabCaption(-1); }), 381);
    EXPECT_EQ(ErrorOf([&] { tab->SetTabs(0); }), 380);
    // Fewer tabs: the controls of the tabs that go move to the last one left.
    tab->SetTabs(2);
    // Tab 3 was current and is gone, so the last one left, 1, becomes current and filter is
    // visible on it.
    EXPECT_EQ(tab->Tab(), 1);
    EXPECT_EQ(tab->TabOf(*filter), 1);
    EXPECT_TRUE(filter->Widget()->isVisible());
}

// --- slider ---

TEST(SliderTest, CodeRaisesChangeAndDraggingRaisesScrollThenChange)
{
    auto slider = std::dynamic_pointer_cast<Slider>(CreateControl(u"MSComctlLib.Slider.2"_s));
    ASSERT_TRUE(slider);
    slider->SetMax(2);
    slider->SetText(u"Only prompt when major version number is changed"_s);
    slider->Widget()->resize(200, 40);
    slider->Widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(slider->Widget()));
    QStringList log;
    auto c1 = slider->Scroll.Connect([&] { log << u"scroll %1"_s.arg(slider->Value()); });
    auto c2 = slider->Change.Connect([&] { log << u"change %1"_s.arg(slider->Value()); });

    // A value set by code raises Change without Scroll, and setting the same value again raises
    // nothing.
    slider->SetValue(1);
    EXPECT_EQ(log, QStringList{u"change 1"_s});
    slider->SetValue(1);
    EXPECT_EQ(log.size(), 1);
    // The maximum is 2, so neither a value of 3 nor a minimum of 5 fits the range.
    EXPECT_EQ(ErrorOf([&] { slider->SetValue(3); }), 380);
    EXPECT_EQ(ErrorOf([&] { slider->SetMin(5); }), 380);

    log.clear();
    QSlider* s = slider->SliderWidget();
    // Stands for the user pressing the thumb; the slider's text shows as a tool tip while it is
    // held.
    s->setSliderDown(true);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), slider->Text());
    s->setSliderPosition(2);
    s->setSliderPosition(0);
    EXPECT_EQ(log, (QStringList{u"scroll 2"_s, u"scroll 0"_s}));
    // Change waits for the release and comes once, with the final value: the thumb passed 2 on its
    // way to 0, but only 0 is reported.
    s->setSliderDown(false);
    EXPECT_EQ(log, (QStringList{u"scroll 2"_s, u"scroll 0"_s, u"change 0"_s}));
    EXPECT_EQ(slider->Value(), 0);

    // A key moves the thumb: Scroll, then Change.
    log.clear();
    s->setFocus();
    QTest::keyClick(s, Qt::Key_Right);
    EXPECT_EQ(log, (QStringList{u"scroll 1"_s, u"change 1"_s}));
}

// --- image list and progress bar ---

TEST(ImageListTest, PicturesByIndexAndKeyAtOneSize)
{
    auto list = std::dynamic_pointer_cast<ImageList>(CreateControl(u"MSComctlLib.ImageListCtrl.2"_s));
    ASSERT_TRUE(list);
    QPixmap small(16, 16), big(32, 24);
    small.fill(Qt::red);
    big.fill(Qt::blue);
    // The first picture fixes the size of the list while ImageWidth and ImageHeight have not been
    // set.
    list->ListImages().Add({}, u"plus"_s, small);
    EXPECT_EQ(list->ImageWidth(), 16);
    EXPECT_EQ(list->ImageHeight(), 16);
    // Inserted before the first picture, so "plus" moves to index 2, and the 32 × 24 picture is
    // brought to the list's 16 × 16.
    list->ListImages().Add(1, u"first"_s, big);
    EXPECT_EQ(list->ListImages().Count(), 2);
    EXPECT_EQ(list->ListImages().Item(1)->Key(), u"first"_s);
    EXPECT_EQ(list->ListImages().Item(u"plus"_s)->Index(), 2);
    EXPECT_EQ(list->ListImages().Item(1)->Picture().size(), QSize(16, 16));
    // IconAt counts from 0 while ListImages counts from 1: with two pictures, 1 is the last icon
    // and 2 is past the end.
    EXPECT_FALSE(list->IconAt(1).isNull());
    EXPECT_TRUE(list->IconAt(2).isNull());
    // In turn: a key already taken, a key not found, an index past the end, and a size change
    // while the list holds pictures.
    EXPECT_EQ(ErrorOf([&] { list->ListImages().Add({}, u"plus"_s, small); }), 35602);
    EXPECT_EQ(ErrorOf([&] { list->ListImages().Item(u"none"_s); }), 35601);
    EXPECT_EQ(ErrorOf([&] { list->ListImages().Item(3); }), 35600);
    EXPECT_EQ(ErrorOf([&] { list->SetImageWidth(20); }), 35611);
    list->ListImages().Remove(u"first"_s);
    EXPECT_EQ(list->ListImages().Item(u"plus"_s)->Index(), 1);
}

TEST(ProgressBarTest, ValueFillsItsShareOfTheRange)
{
    auto bar = std::dynamic_pointer_cast<ProgressBar>(CreateControl(u"MSComctlLib.ProgCtrl.2"_s));
    ASSERT_TRUE(bar);
    auto* q = static_cast<QProgressBar*>(bar->Widget());
    for (float v : {0.f, 10.f, 50.f, 100.f}) {
        bar->SetValue(v);
        EXPECT_EQ(bar->Value(), v);
        // Compared as a percentage, so the test does not depend on the range the Qt bar uses
        // inside. Multiplying before dividing keeps the integer division from dropping the share
        // to 0.
        EXPECT_EQ(q->value() * 100 / q->maximum(), int(v));
    }
    EXPECT_EQ(ErrorOf([&] { bar->SetValue(110); }), 380);
    bar->SetMax(200);
    bar->SetValue(50);
    EXPECT_DOUBLE_EQ(bar->Fraction(), 0.25);
    EXPECT_EQ(ErrorOf([&] { bar->SetMin(300); }), 380);
}

// The real dialog, answered by code as a user would answer it.
TEST(CommonDialogReal, SaveDialogReturnsTheChosenFileOrCancels)
{
    // Switches the seam off, so ShowSave below opens a real QFileDialog.
    CommonDialogSeam::Reset();
    const QString dir = qEnvironmentVariable("TROVEX_TEST_DIR");
    ASSERT_FALSE(dir.isEmpty());
    auto dialog = std::make_shared<CommonDialog>();
    dialog->SetInitDir(dir);
    dialog->SetFilter(u"Extensible markup language (*.XML)|*.XML|All files|*.*"_s);
    dialog->SetFilterIndex(1);
    dialog->SetDefaultExt(u".XML"_s);
    dialog->SetDialogTitle(u"Save as ..."_s);
    dialog->SetCancelError(true);

    QString title;
    // Must be called before ShowSave, which does not return until the dialog closes: the timer
    // fires inside the dialog's own event loop. accept is captured by value because the parameter
    // is gone by then; title outlives both dialogs.
    auto answer = [&](bool accept) {
        QTimer::singleShot(0, [&, accept] {
            auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!fd) {
                ADD_FAILURE() << "no file dialog shown";
                // Closes whatever other modal window is up, so that ShowSave can return and the
                // test fails instead of hanging.
                if (QWidget* w = QApplication::activeModalWidget())
                    w->close();
                return;
            }
            title = fd->windowTitle();
            if (accept) {
                fd->selectFile(u"report"_s);
                // QFileDialog makes accept() protected; through QDialog it is public, and the
                // virtual call still runs the file dialog's version.
                static_cast<QDialog*>(fd)->accept();
            } else {
                fd->reject();
            }
        });
    };
    answer(true);
    dialog->ShowSave();
    EXPECT_EQ(title, u"Save as ..."_s);
    EXPECT_EQ(QFileInfo(dialog->FileName()).absoluteFilePath(), QDir(dir).absoluteFilePath(u"report.XML"_s));
    EXPECT_EQ(dialog->FilterIndex(), 1);

    answer(false);
    EXPECT_EQ(ErrorOf([&] { dialog->ShowSave(); }), vb::rt::CancelSelected);
    // The cancelled second dialog keeps the name chosen in the first.
    EXPECT_EQ(QFileInfo(dialog->FileName()).fileName(), u"report.XML"_s);
}
