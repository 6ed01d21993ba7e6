// Check for update now, from the options dialog, against a real HTTP server: the whole manual
// check runs over the open dialog, its progress window on top, and the dialog stays open.
#include "UpdateCheckFixture.h"

#include "core/settings/GlobalSetting.h"
#include "core/support/HotkeyProxy.h"
#include "core/support/Utilities.h"
#include "ui/dialogs/frmOption.h"

#include "forms/CommandButton.h"
#include "forms/Slider.h"

#include <QTest>

#include <functional>

namespace {

class OptionsDialogUpdateCheck : public updatetest::UpdateCheckTest {
protected:
    void SetUp() override
    {
        UpdateCheckTest::SetUp();
        gobjUtilities = std::make_shared<Utilities>();
        gobjSetting = std::make_shared<GlobalSetting>();
        gobjSetting->mintRelativeLineCount = 12;
        gobjHotkeyProxy = std::make_shared<HotkeyProxy>();
    }
    void TearDown() override
    {
        vb::forms::SetModalHook({});
        if (frmOption::Instance().IsLoaded())
            frmOption::Instance().UnloadForm();
        gobjHotkeyProxy.reset();
        gobjSetting.reset();
        gobjUtilities.reset();
        UpdateCheckTest::TearDown();
    }

    // Opens the options dialog; `user` works in it. The progress window of a check started
    // from it is left to the message loop until it closes.
    void Open(const std::function<void(frmOption&)>& user)
    {
        vb::forms::SetModalHook([&](vb::forms::Form& form) {
            if (&form == &frmOption::Instance()) {
                user(frmOption::Instance());
                return;
            }
            progressShown.push_back(
                form.Name() + (frmOption::Instance().Visible() ? QStringLiteral(" over the options") : QString()));
            if (!WaitUntil([&] { return !form.IsLoaded(); })) {
                ADD_FAILURE() << "the progress window did not close";
                form.UnloadForm(vb::forms::vbFormControlMenu);
            }
        });
        frmOption::Instance().Show(vb::forms::vbModal);
    }

    QStringList progressShown;
};

const QString Prompt = QStringLiteral(
    "Check update|4|[VB Trovex]\r\n\r\nFound new version:4.14.0.1"
    "\r\nCurrent version is:4.13.0.129\r\n\r\nGoto download? (jump to website)");
const QString Latest = QStringLiteral("Check update|0|Current version is latest (4.13.0.129).");

}  // namespace

TEST_F(OptionsDialogUpdateCheck, RunsTheManualCheckWhateverTheSensitivityShown)
{
    // The page's version differs in the minor number, then in the third number only: a
    // manual check reports the first as new and the second as up to date, although the
    // slider (not applied) asks for the major number only.
    const std::pair<QByteArray, QString> cases[] = {{"4.14.0.1", Prompt}, {"4.13.9.129", Latest}};
    for (const auto& [version, box] : cases) {
        SCOPED_TRACE(version.toStdString());
        vb::MsgBoxSeam::Reset();
        vb::MsgBoxSeam::Activate();
        if (box == Prompt)
            vb::MsgBoxSeam::QueueAnswer(vb::vbNo);  // do not go to the download page
        progressShown.clear();
        gobjUpdater->menumSensibility = sensBuild;
        Answer(200, "OK", "newest " + version + "\n");
        bool openAfterCheck = false;
        Open([&](frmOption& d) {
            d.Slider灵敏度->SetValue(0);
            QTest::mouseClick(d.cmd检查更新->Widget(), Qt::LeftButton);
            openAfterCheck = d.IsLoaded() && d.Visible();
            QTest::mouseClick(d.cmd取消->Widget(), Qt::LeftButton);
        });
        EXPECT_EQ(progressShown, QStringList{QStringLiteral("frmProcessing over the options")});
        EXPECT_TRUE(openAfterCheck);
        EXPECT_EQ(Boxes(), QStringList{box});
        EXPECT_TRUE(Opened().isEmpty());
        EXPECT_EQ(gobjUpdater->menumSensibility, 2) << "Cancel keeps the sensitivity";
        EXPECT_FALSE(gobjUpdater->AutoCheck());
    }
}

TEST_F(OptionsDialogUpdateCheck, AFailedRequestShowsTheUpdaterBoxAndTheDialogStaysOpen)
{
    Answer(503, "Service Unavailable", "gateway 10.0.0.1 is down");
    bool openAfterCheck = false;
    Open([&](frmOption& d) {
        QTest::mouseClick(d.cmd检查更新->Widget(), Qt::LeftButton);
        openAfterCheck = d.IsLoaded() && d.Visible();
        QTest::mouseClick(d.cmd取消->Widget(), Qt::LeftButton);
    });
    EXPECT_TRUE(openAfterCheck);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes().front().startsWith(QStringLiteral("Updater|"))) << Boxes().front().toStdString();
    EXPECT_TRUE(Boxes().front().contains(QStringLiteral("503"))) << Boxes().front().toStdString();
}
