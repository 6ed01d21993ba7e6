// The about box and the progress window in the stand-in host with the add-in connected: the
// about box from the result window's menu, the manual check on the updater that start-up
// made, each in English and Chinese, grabbed for a person to look at.
#include "DialogScreenshot.h"
#include "TestHttpServer.h"
#include "addin/AddinFixture.h"

#include "core/settings/IniFile.h"
#include "core/settings/LanguageManager.h"
#include "core/settings/WebAddresses.h"
#include "ui/dialogs/Updater.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmProcessing.h"
#include "ui/result_window/PageManager.h"
#include "ui/result_window/ResultDialog.h"

#include "browser/BrowserSeam.h"
#include "forms/CommandButton.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/ProgressBar.h"
#include "forms/Timer.h"
#include "forms/TextBox.h"
#include "win32/Acp.h"

#include <QFile>

namespace {

// Every case runs with the add-in connected, so the windows under test are opened by the add-in's
// own calls. A modal window hands control to the modal hook while it is open, so the checks sit
// inside the hook's lambda, and the lambda has to get the window closed before the opening call
// can return.
class DialogsInHostTest : public addintest::AddinTest {
protected:
    void SetUp() override
    {
        AddinTest::SetUp();
        // A Chinese system, whose ANSI code page is that of the shipped read-me and licence.
        win32::SetACPForTesting(936);
        // Code page and browser seam are in place before ConnectAddin, so start-up already runs
        // under them.
        browser::BrowserSeam::Activate();
        ConnectAddin();
    }
    void TearDown() override
    {
        // The hooks go first: their lambdas capture locals of the finished case by reference, so a
        // window opened during the rest of the tear-down would reach dead variables.
        vb::forms::SetModalHook({});
        vb::forms::SetPopupMenuHook({});
        browser::BrowserSeam::Reset();
        AddinTest::TearDown();
        win32::SetACPForTesting(0);
        QFile::remove(coretest::ConfigFile());
    }
    // Switches the UI language as the options dialog does.
    static void Language(int32_t language)
    {
        // The property comes first, because UpdateAllUI refreshes the windows from the language
        // that is current at that moment.
        gobjLanguage()->Language = language;
        gobjLanguage()->UpdateAllUI();
    }
    // Needs ConnectAddin to have run: the cast yields null unless gobjResultDoc holds a
    // ResultDialog, and the result is dereferenced directly.
    static ResultDialog& Document() { return *std::dynamic_pointer_cast<ResultDialog>(gobjResultDoc); }
};

}  // namespace

TEST_F(DialogsInHostTest, TheResultWindowsAboutItemShowsTheAboutBoxInEitherLanguage)
{
    struct Case {
        int32_t language;
        const char* caption;
        const char* shot;
    };
    const Case cases[] = {{1, "About Trovex add-in", "ide-frmAbout-en"}, {0, "关于 Trovex插件", "ide-frmAbout-zh"}};
    // The menu opens over a result page.
    vb::Obj(gobjPageManager).AddNewPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        Language(c.language);
        int shown = 0;
        // Takes the place of the user's choice: the returned item is treated as the one clicked,
        // so PopupMenu goes on to open the about box.
        vb::forms::SetPopupMenuHook([](vb::forms::Menu&, QMenu&) { return Document().mnuAbout.get(); });
        vb::forms::SetModalHook([&](vb::forms::Form& form) {
            ++shown;
            auto* about = dynamic_cast<frmAbout*>(&form);
            ASSERT_NE(about, nullptr);
            EXPECT_EQ(about->Caption(), QString::fromUtf8(c.caption));
            EXPECT_TRUE(about->txt说明->Text().contains(QStringLiteral("代码搜索与替换插件")));
            EXPECT_FALSE(about->txt许可->Text().isEmpty());
            dialogtest::SaveScreenshot(about->Widget(), QString::fromLatin1(c.shot));
            about->cmdOK->SetValue(true);
        });
        Document().PopupMenu();
        // Without this count the case would pass even if no window had opened, since the hook's
        // expectations would never have run.
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(frmAbout::Instance().IsLoaded());
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DialogsInHostTest, TheManualCheckOfTheStartUpUpdaterShowsTheProgressWindowThenTheOutcome)
{
    TestHttpServer server;
    // The held answer keeps the check pending, so the progress window is still open when it is
    // grabbed.
    server.Hold("/version.txt");
    IniFile ini;
    ini.SetINIFileName(gobjLanguage()->ConfigFileName());
    ini.WriteIniKey(WebAddresses::Section, QStringLiteral("UpdatePage"), server.Url(QStringLiteral("/version.txt")));

    struct Case {
        int32_t language;
        const char* caption;
        const char* shot;
        const char* box;
    };
    const Case cases[] = {
        {1, "Checking for update", "ide-frmProcessing-en", "Current version is latest (4.13.0.129)."},
        {0, "正在检查更新", "ide-frmProcessing-zh", "当前版本是最新的(4.13.0.129)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        Language(c.language);
        vb::MsgBoxSeam::Reset();
        vb::MsgBoxSeam::Activate();
        // The server's request list carries over from the first round, so the hook waits for
        // growth past this count and not for a fixed number.
        const auto asked = server.Requests().size();
        vb::forms::SetModalHook([&](vb::forms::Form& form) {
            auto* w = dynamic_cast<frmProcessing*>(&form);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->Caption(), QString::fromUtf8(c.caption));
            if (WaitUntil([&] { return server.Requests().size() > asked; })) {
                // Three ticks by hand advance the bar, so the picture does not depend on how fast
                // the real timer runs.
                for (int i = 0; i < 3; ++i)
                    w->Timer进度条->TimerEvent();
                dialogtest::SaveScreenshot(w->Widget(), QString::fromLatin1(c.shot));
                server.Release(TestHttpServer::Response(200, "OK", {"Content-Type: text/plain"}, "4.13.0.129"));
            }
            // The answer closes the window.
            if (!WaitUntil([&] { return !form.IsLoaded(); })) {
                // After the failure is recorded the window is unloaded by force, because
                // CheckUpdate would otherwise not return.
                ADD_FAILURE() << "the progress window did not close";
                form.UnloadForm(vb::forms::vbFormControlMenu);
            }
        });
        vb::Obj(gobjUpdater).CheckUpdate();
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].prompt, QString::fromUtf8(c.box));
    }
}
