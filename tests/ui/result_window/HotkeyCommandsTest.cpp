// The hotkey commands as the hotkey manager runs them in the connected add-in: stepping
// through the active page's matches and repeating its search, their failure without a page,
// and the menu button's say over the hotkeys.
#include "PageFixture.h"

#include "core/support/HotkeyProxy.h"
#include "ui/result_window/PageManager.h"
#include "ui/search_dialog/frmSearchDialog.h"

#include "vbide/CommandBarControl.h"
#include "keyloom/HotkeyManager.h"

namespace {

constexpr int32_t Ctrl = 2;
constexpr int32_t KeyQ = 81;
constexpr int32_t KeyComma = 188;
constexpr int32_t KeyFullStop = 190;

class HotkeyCommandsTest : public pagetest::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        manager = std::dynamic_pointer_cast<keyloom::HotkeyManager>(vb::Obj(gobjHotkeyProxy).Manager);
        ASSERT_TRUE(manager);
        errorConnection = manager->ProcessError.Connect([this](const vb::Error& e) { errors.push_back(e.Number()); });
    }
    void TearDown() override
    {
        errorConnection.Disconnect();
        manager.reset();
        PageTest::TearDown();
    }

    static QString SelectionOf(const std::shared_ptr<host::HostCodeModule>& m)
    {
        int32_t y1 = 0, x1 = 0, y2 = 0, x2 = 0;
        m->Pane()->GetSelection(y1, x1, y2, x2);
        return QStringLiteral("%1:%2-%3:%4").arg(y1).arg(x1).arg(y2).arg(x2);
    }

    std::shared_ptr<keyloom::HotkeyManager> manager;
    std::vector<int32_t> errors;
    vb::Connection errorConnection;
};

}  // namespace

TEST_F(HotkeyCommandsTest, WithoutAPageThePageCommandsFailBackToTheManager)
{
    ASSERT_EQ(gobjPageManager->ActivePage(), nullptr);
    for (const char* method : {"LocatePrevResult", "LocateNextResult", "RefreshResult"}) {
        SCOPED_TRACE(method);
        try {
            gobjHotkeyProxy->Invoke(QString::fromLatin1(method), com::VbMethod, {});
            ADD_FAILURE() << "no error without a page";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::rt::ObjectNotSet);
        }
    }
    // Pressed, the keys reach the commands, whose errors go to the manager and no further.
    EXPECT_TRUE(manager->Process(KeyComma, Ctrl));
    EXPECT_TRUE(manager->Process(KeyFullStop, Ctrl));
    EXPECT_EQ(errors, (std::vector<int32_t>{vb::rt::ObjectNotSet, vb::rt::ObjectNotSet}));
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());
    // The two commands without a page still work.
    gobjHotkeyProxy->Invoke(QStringLiteral("ShowResultList"), com::VbMethod, {});
    EXPECT_TRUE(gobjResultWindow->Visible());
}

TEST_F(HotkeyCommandsTest, TheKeysStepThroughTheActivePageAndRepeatItsSearch)
{
    auto m = AddModule("Module1", {"abc = 1", "x = 2", "abc = 3", "abc = 4"});
    gobjPageManager->AddNewPage();
    auto page = gobjPageManager->ActivePage();
    ASSERT_TRUE(page);
    Search(*page, m, "abc");
    ASSERT_EQ(page->mlstResultList->ListCount(), 3);

    struct Step {
        int32_t key;
        int32_t index;
        const char* selection;
    };
    const Step steps[] = {
        {KeyFullStop, 0, "1:1-1:4"}, {KeyFullStop, 1, "3:1-3:4"}, {KeyFullStop, 2, "4:1-4:4"},
        {KeyFullStop, 2, "4:1-4:4"},  // no wrap-around past the last match
        {KeyComma, 1, "3:1-3:4"},    {KeyComma, 0, "1:1-1:4"},    {KeyComma, 0, "1:1-1:4"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.selection);
        m->Pane()->SetSelection(2, 1, 2, 1);
        EXPECT_TRUE(manager->Process(s.key, Ctrl));
        EXPECT_EQ(page->mlstResultList->ListIndex(), s.index);
        EXPECT_EQ(SelectionOf(m), QString::fromLatin1(s.selection));
    }

    // Repeat search runs the page's frozen search again on the code as it is now, even after
    // the live search text has changed.
    m->InsertLines(2, QStringLiteral("abc = 5"));
    gobjSetting->mstrSearchStr = QStringLiteral("x");
    gobjHotkeyProxy->Invoke(QStringLiteral("RefreshResult"), com::VbMethod, {});
    EXPECT_EQ(page->mlstResultList->ListCount(), 4);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());
}

TEST_F(HotkeyCommandsTest, CtrlQDoesNothingWhileTheMenuButtonIsDisabled)
{
    auto button = vb::Obj(gobjConnect).mcbMenuCommandBar;
    ASSERT_TRUE(button);
    frmSearchDialog::Instance().Hide();
    button->SetEnabled(false);
    EXPECT_FALSE(manager->Process(KeyQ, Ctrl));
    EXPECT_FALSE(frmSearchDialog::Instance().IsLoaded() && frmSearchDialog::Instance().Visible());
    button->SetEnabled(true);
    EXPECT_TRUE(manager->Process(KeyQ, Ctrl));
    EXPECT_TRUE(frmSearchDialog::Instance().Visible());
    EXPECT_TRUE(errors.empty());
}
