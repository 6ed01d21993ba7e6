// The progress window of the manual update check: its look, the running bar, the close box
// that aborts the request, and the window following no updater after it has gone.
#include "DialogScreenshot.h"
#include "UpdateCheckFixture.h"

#include "ui/dialogs/frmProcessing.h"

#include "forms/ProgressBar.h"
#include "forms/Timer.h"

#include <QWidget>

namespace {

using updatetest::UpdateCheckTest;

class frmProcessingTest : public UpdateCheckTest {};

}  // namespace

TEST_F(frmProcessingTest, TheBarStepsByATenthAndTheWindowLooksRightInBothLanguages)
{
    // The answer is held back, so the request is still pending while the window is examined, and
    // closing the window has something to abort.
    server.Hold(updatetest::UpdatePath);
    struct Case {
        int32_t language;
        const char* caption;
        const char* shot;
    };
    const Case cases[] = {{1, "Checking for update", "frmProcessing-en-running"},
                          {0, "正在检查更新", "frmProcessing-zh-running"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        coretest::UseLanguage(c.language);
        PointUpdatePageAt(server.Url(QString::fromLatin1(updatetest::UpdatePath)));
        // Counted anew in each pass: the hook waits for one request more than the server had
        // before this check, whatever the earlier pass left in the list.
        const auto asked = server.Requests().size();
        // The hook stands in for the user while CheckUpdate shows its window, so it has to be set
        // before that call.
        vb::forms::SetModalHook([&](vb::forms::Form& form) {
            auto& w = static_cast<frmProcessing&>(form);
            if (!WaitUntil([&] { return server.Requests().size() == asked + 1; }) || !w.pb检查更新 || !w.Timer进度条) {
                ADD_FAILURE() << "no request, or no bar and timer";
                w.UnloadForm(vb::forms::vbFormControlMenu);
                return;
            }
            EXPECT_EQ(w.Caption(), QString::fromUtf8(c.caption));
            EXPECT_EQ(w.ScaleWidth(), 2175);
            EXPECT_EQ(w.ScaleHeight(), 405);
            EXPECT_EQ(w.BorderStyle(), vb::forms::vbFixedToolWindow);
            EXPECT_EQ(w.pb检查更新->Width(), 2175);
            EXPECT_EQ(w.pb检查更新->Height(), 375);
            EXPECT_EQ(w.Timer进度条->Interval(), 200);
            EXPECT_TRUE(w.Timer进度条->Enabled());
            // Each tick adds 10, modulo 110: 10 ... 100, then 0 and again 10.
            std::vector<float> seen;
            // The handler is called directly, without waiting for the 200 ms interval. Twelve
            // ticks are one more than the cycle of eleven values, so both the step from 100 to 0
            // and the new start at 10 are seen.
            for (int i = 0; i < 12; ++i) {
                w.Timer进度条->TimerEvent();
                seen.push_back(w.pb检查更新->Value());
            }
            EXPECT_EQ(seen, (std::vector<float>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 10}));
            // Four more ticks take the bar from 10 to 50, so the picture shows it partly filled.
            for (int i = 0; i < 4; ++i)
                w.Timer进度条->TimerEvent();
            dialogtest::SaveScreenshot(w.Widget(), QString::fromLatin1(c.shot));
            // The close box aborts the request.
            EXPECT_TRUE(w.UnloadForm(vb::forms::vbFormControlMenu));
        });
        gobjUpdater->CheckUpdate();
        EXPECT_FALSE(frmProcessing::Instance().IsLoaded());
    }
    // The aborted requests give no event when the server answers after all.
    ASSERT_TRUE(WaitUntil([&] { return server.ClientDisconnects() >= 2; }));
    server.Release(TestHttpServer::Response(200, "OK", {}, "9.0.0.0"));
    Drain();
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(taskDoneCount, 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(frmProcessingTest, AClosedWindowFollowsTheUpdaterNoMore)
{
    // The page offers the version that is running, so the check ends in the box for an up-to-date
    // program.
    Answer(200, "OK", "4.13.0.129");
    CheckManually();
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Check update|0|Current version is latest (4.13.0.129).")});
    EXPECT_EQ(gobjUpdater->TaskDone.HandlerCount(), 1u);  // only this test's own
    EXPECT_EQ(gobjUpdater->OnError.HandlerCount(), 1u);
    // An error of a later automatic check finds no window to show it.
    vb::MsgBoxSeam::Reset();
    vb::MsgBoxSeam::Activate();
    PointUpdatePageAt(QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort()));
    gobjUpdater->menumUpdateInterval = updEveryStart;
    gobjUpdater->ScheduleUpdate();
    // The wait proves that the check ran and failed; without it the empty box list would also fit
    // a check that never started.
    ASSERT_TRUE(WaitUntil([&] { return !errors.isEmpty(); }));
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(frmProcessingTest, ARequestThatCannotStartIsShownAndTheWindowStaysUntilClosed)
{
    PointUpdatePageAt(QStringLiteral("file:///etc/passwd"));
    bool openAfterLoad = false;
    vb::forms::SetModalHook([&](vb::forms::Form& form) {
        // The hook starts after the request has failed, so this records whether the failure left
        // the window loaded; the hook then closes it.
        openAfterLoad = form.IsLoaded();
        form.UnloadForm(vb::forms::vbFormControlMenu);
    });
    gobjUpdater->CheckUpdate();
    EXPECT_TRUE(openAfterLoad);
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    EXPECT_TRUE(vb::MsgBoxSeam::Shown()[0].prompt.contains(QStringLiteral("-2147012890")))
        << vb::MsgBoxSeam::Shown()[0].prompt.toStdString();
}
