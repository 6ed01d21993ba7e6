// MsgBox through its seam, and the real Qt box it shows when the seam is off.
#include "vbrt/MsgBox.h"

#include "vbrt/MsgBoxSeam.h"

#include "support/ErrorOf.h"
#include "platform/vbrt/peer/Peer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using testsupport::ErrorOf;

namespace {

// Clears the seam before and after each test. Its queue, its record of boxes and its switch are
// static, so whatever one test leaves behind would reach the next one.
class MsgBoxSeamTest : public ::testing::Test {
protected:
    void SetUp() override { vb::MsgBoxSeam::Reset(); }
    void TearDown() override { vb::MsgBoxSeam::Reset(); }
};

TEST_F(MsgBoxSeamTest, RecordsEveryBoxAndAnswersFromTheQueue)
{
    // Queueing an answer is enough to put the seam in place of the real box; this test makes no
    // call to Activate. Answers leave the queue in the order they went in.
    vb::MsgBoxSeam::QueueAnswer(vb::vbNo);
    vb::MsgBoxSeam::QueueAnswer(vb::vbRetry);
    EXPECT_EQ(
        vb::MsgBox(QStringLiteral("Are you sure to replace all?"), vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2),
        vb::vbNo);
    // The style is a plain sum: 274 is 2 + 16 + 256, that is Abort, Retry, Ignore with the
    // critical icon and the second button as default. The record keeps the number unchanged.
    EXPECT_EQ(vb::MsgBox(QStringLiteral("An exception has been caught.You want:"), 274,
                         QStringLiteral("An secret event has been occured.......")),
              vb::vbRetry);
    EXPECT_EQ(vb::MsgBoxSeam::PendingAnswers(), 0);
    const auto& shown = vb::MsgBoxSeam::Shown();
    // ASSERT, not EXPECT: the lines below index the record and must not run if it is shorter.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].prompt, QStringLiteral("Are you sure to replace all?"));
    EXPECT_EQ(shown[0].buttons, 4 + 32 + 256);
    EXPECT_EQ(shown[0].title, vb::App().Title());
    EXPECT_EQ(shown[1].buttons, 274);
    EXPECT_EQ(shown[1].title, QStringLiteral("An secret event has been occured......."));
}

TEST_F(MsgBoxSeamTest, WithoutAQueuedAnswerTheDefaultButtonAnswers)
{
    // With nothing queued the seam has to be switched on by hand, otherwise MsgBox would open a
    // real modal box and wait for a user.
    vb::MsgBoxSeam::Activate();
    struct Case {
        int buttons;
        int answer;
    };
    // The default button counts within the buttons of the style. OKCancel with DefaultButton2 is 1
    // + 256 = 257, and the second button is Cancel. YesNo with DefaultButton3 is 4 + 512 = 516;
    // there are only two buttons, so the answer falls back to Yes.
    const Case cases[] = {
        {vb::vbOKOnly, vb::vbOK},
        {vb::vbOKCancel + vb::vbDefaultButton2, vb::vbCancel},
        {vb::vbAbortRetryIgnore + vb::vbDefaultButton3, vb::vbIgnore},
        {vb::vbAbortRetryIgnore + vb::vbDefaultButton2 + vb::vbCritical, vb::vbRetry},
        {vb::vbYesNoCancel, vb::vbYes},
        {vb::vbYesNoCancel + vb::vbDefaultButton3, vb::vbCancel},
        {vb::vbYesNo + vb::vbDefaultButton2, vb::vbNo},
        {vb::vbYesNo + vb::vbDefaultButton3, vb::vbYes},  // no third button: the first
        {vb::vbRetryCancel + vb::vbExclamation, vb::vbRetry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        EXPECT_EQ(vb::MsgBox(QStringLiteral("x"), c.buttons), c.answer);
    }
    EXPECT_EQ(vb::MsgBoxSeam::Shown().size(), std::size(cases));
}

TEST_F(MsgBoxSeamTest, TitleDefaultsToTheCallingLibrarysAppTitle)
{
    vb::MsgBoxSeam::Activate();
    // The title belongs to the whole program, so it is kept here and put back before the first
    // ASSERT, which could otherwise leave the test with the changed title still set.
    const QString before = vb::App().Title();
    vb::App().SetTitle(QStringLiteral("Trovex add-in"));
    vb::MsgBox(QStringLiteral("from the program"));
    // The peer leaves the title out too, but its call is made from its own library and so takes
    // the peer's title, not the one just set.
    peer::MsgBox(QStringLiteral("from the peer"));
    vb::MsgBox(QStringLiteral("explicit"), vb::vbOKOnly, QStringLiteral("Mine"));
    // An empty string that is not null counts as a given title and stays empty. Only a null
    // QString means that the title was omitted.
    vb::MsgBox(QStringLiteral("empty"), vb::vbOKOnly, QStringLiteral(""));
    vb::App().SetTitle(before);
    const auto& shown = vb::MsgBoxSeam::Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Trovex add-in"));
    EXPECT_EQ(shown[1].title, peer::Title());
    EXPECT_EQ(shown[2].title, QStringLiteral("Mine"));
    EXPECT_TRUE(shown[3].title.isEmpty());
}

TEST_F(MsgBoxSeamTest, WrongAnswersAndStylesRaise5)
{
    // A box with only an OK button cannot be answered with Cancel, so the queued answer itself is
    // refused.
    vb::MsgBoxSeam::QueueAnswer(vb::vbCancel);
    EXPECT_EQ(ErrorOf([] { vb::MsgBox(QStringLiteral("ok only")); }), 5);
    EXPECT_EQ(ErrorOf([] { vb::MsgBox(QStringLiteral("bad"), 6); }), 5);
    // The one recorded box is "ok only": a box is recorded before its answer is checked, while the
    // style is checked before anything is recorded.
    EXPECT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);  // a bad style shows no box
}

TEST_F(MsgBoxSeamTest, OnShowSeesTheBoxBeforeItIsAnswered)
{
    // The start value -1 tells a callback that never ran from one that ran too early or too late.
    // It copies result, which is still 0 while MsgBox has not returned and would be vbYes
    // afterwards.
    int answeredBefore = -1;
    int result = 0;
    vb::MsgBoxSeam::OnShow([&](const vb::MsgBoxSeam::Box& box) {
        EXPECT_EQ(box.prompt, QStringLiteral("Goto download? (jump to website)"));
        answeredBefore = result;
    });
    vb::MsgBoxSeam::QueueAnswer(vb::vbYes);
    result = vb::MsgBox(QStringLiteral("Goto download? (jump to website)"), vb::vbYesNo + vb::vbQuestion);
    EXPECT_EQ(answeredBefore, 0);
    EXPECT_EQ(result, vb::vbYes);
    // Reset both switches the seam off and drops the recorded boxes.
    vb::MsgBoxSeam::Reset();
    EXPECT_FALSE(vb::MsgBoxSeam::Active());
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());
}

// The real box: `act` runs on the box once it is shown and must answer it.
int ShowAndAct(const QString& prompt, int buttons, const QString& title, const std::function<void(QMessageBox*)>& act)
{
    // MsgBox blocks until the box is answered, so the action has to come from the event loop that
    // the box itself runs. A timer with interval 0 fires whenever that loop has nothing else to
    // do.
    auto timer = new QTimer;
    timer->setInterval(0);
    bool acted = false;
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The first ticks may come before the box is up, when there is no active modal widget; the
        // timer then simply tries again.
        if (!box || acted)
            return;
        acted = true;
        // The timer stops before act runs, because act may let events through and must not be
        // entered twice. It also means that act gets one chance: if it leaves the box unanswered,
        // MsgBox does not return.
        timer->stop();
        act(box);
    });
    timer->start();
    int answer = vb::MsgBox(prompt, buttons, title);
    // The timer's lambda refers to acted and act, so the timer must be gone before this function
    // returns.
    delete timer;
    return answer;
}

// Needs the seam off, since with it on no QMessageBox would appear for ShowAndAct to find.
class RealMsgBoxTest : public ::testing::Test {
protected:
    void SetUp() override { vb::MsgBoxSeam::Reset(); }
};

TEST_F(RealMsgBoxTest, ShowsTheStylesButtonsIconTitleAndDefault)
{
    int answer = ShowAndAct(
        QStringLiteral("Error:13\r\nDescription:Type mismatch\r\nSource:VBRuntime"),
        vb::vbAbortRetryIgnore + vb::vbCritical + vb::vbDefaultButton2, QStringLiteral("T"), [](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("T"));
            // The CR LF pairs of the prompt reach the box as single LFs.
            EXPECT_EQ(box->text(), QStringLiteral("Error:13\nDescription:Type mismatch\nSource:VBRuntime"));
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Retry));
            EXPECT_TRUE(box->isModal());
            QTest::keyClick(box, Qt::Key_Escape);  // no Cancel: nothing happens
            box->close();                          // nor does the close box
            // Still visible after Escape and close: with Abort, Retry and Ignore there is no
            // button that stands for cancelling, so both are ignored.
            EXPECT_TRUE(box->isVisible());
            QTest::keyClick(box, Qt::Key_Return);  // Enter presses the default
        });
    // Return pressed the default, which is the second of Abort, Retry and Ignore.
    EXPECT_EQ(answer, vb::vbRetry);
}

TEST_F(RealMsgBoxTest, EscapeAnswersCancelOrOkAsOnWindows)
{
    struct Case {
        int buttons;
        QMessageBox::Icon icon;
        // This holds the expected result of Escape, not an input: a lone OK is answered with OK, a
        // box with Cancel with Cancel.
        int escapeAnswer;  // 0: Escape does nothing, then the first button is clicked
        int firstAnswer;
    };
    const Case cases[] = {
        {vb::vbOKOnly + vb::vbInformation, QMessageBox::Information, vb::vbOK, vb::vbOK},
        {vb::vbOKCancel + vb::vbQuestion, QMessageBox::Question, vb::vbCancel, vb::vbOK},
        {vb::vbYesNoCancel + vb::vbExclamation, QMessageBox::Warning, vb::vbCancel, vb::vbYes},
        {vb::vbRetryCancel, QMessageBox::NoIcon, vb::vbCancel, vb::vbRetry},
        {vb::vbYesNo, QMessageBox::NoIcon, 0, vb::vbYes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        int answer = ShowAndAct(QStringLiteral("prompt"), c.buttons, QStringLiteral("t"), [&](QMessageBox* box) {
            EXPECT_EQ(box->icon(), c.icon);
            QTest::keyClick(box, Qt::Key_Escape);
            // A box that Escape has closed is hidden by now. One that is still visible must be the
            // row with 0, and it has to be clicked or MsgBox would wait on.
            if (box->isVisible()) {
                EXPECT_EQ(c.escapeAnswer, 0);
                QAbstractButton* first =
                    box->button(c.firstAnswer == vb::vbYes ? QMessageBox::Yes : QMessageBox::Retry);
                ASSERT_NE(first, nullptr);
                first->click();
            }
        });
        // The YesNo row expects its first button, Yes; the others expect what Escape gave.
        EXPECT_EQ(answer, c.escapeAnswer ? c.escapeAnswer : c.firstAnswer);
    }
}

TEST_F(RealMsgBoxTest, OmittedTitleIsAppTitle)
{
    QString title;
    // A null title goes through ShowAndAct unchanged and counts as omitted.
    ShowAndAct(QStringLiteral("p"), vb::vbOKOnly, QString(), [&](QMessageBox* box) {
        // Read while the box is open, as the pointer is of no use once MsgBox has returned.
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(title, vb::App().Title());
}

}  // namespace
