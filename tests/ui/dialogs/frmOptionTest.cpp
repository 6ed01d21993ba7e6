// The options dialog as a user meets it: shown modally over the objects it edits, loading
// them into its controls, writing them back only on OK, dropping hotkey edits on every other
// close, and keeping the user's edits when OK meets a line count that is no 16-bit number.
#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/settings/WebAddresses.h"
#include "core/support/ErrorManager.h"
#include "core/support/HotkeyProxy.h"
#include "core/support/IVersionUI.h"
#include "core/support/Utilities.h"
#include "ui/dialogs/Updater.h"
#include "ui/dialogs/frmOption.h"

#include "browser/BrowserSeam.h"
#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Constants.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/OptionButton.h"
#include "forms/SSTab.h"
#include "forms/Slider.h"
#include "forms/TextBox.h"
#include "keyloom/HotkeyEditor.h"
#include "keyloom/HotkeyManager.h"
#include "vbrt/MsgBoxSeam.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <memory>

using vb::forms::Form;

namespace {

// A window of the add-in that notes the language of every re-application of its texts.
class WatchedWindow : public Form, public IVersionUI {
public:
    WatchedWindow() : Form(QStringLiteral("frmWatched")) { SetLibrary(Globals::FormLibrary()); }
    // The language is read at the moment of the call, so an Update that ran before the new
    // language was stored would note the old one. The length of the list is the number of calls.
    void Update() override { languages.push_back(gobjLanguage()->Language); }
    std::vector<int32_t> languages;
};

// Builds the shared objects the dialog edits, with start values that the tests then look for in
// the controls or compare against after a close. The tests drive the dialog through Open and look
// at those objects afterwards, since reaching them is what tells OK from the other ways of
// closing.
class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here on message boxes are collected in Shown(), where the tests count them and read
        // their prompts.
        vb::MsgBoxSeam::Activate();
        // Fixes the decimal separator to a full stop whatever the machine's locale is. The line
        // count "12.5" is read as a number under this setting.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Must come before the HotkeyProxy is made below, because the commands are described in
        // the language in force at that moment.
        coretest::UseLanguage(1);
        gobjUtilities = std::make_shared<Utilities>();
        gobjErrorManager = std::make_shared<ErrorManager>();
        gobjSetting = std::make_shared<GlobalSetting>();
        // 15 differs from the 12 that the restore button enters and from the 20, 30 and 40 the
        // tests type, so a count that was wrongly written back, or not written at all, shows up.
        gobjSetting->mintRelativeLineCount = 15;
        gobjSetting->menumAutoHideSearchDlg = ahWhenTaskEnds;
        gobjSetting->menumDefaultSearchTo = stLastChoice;
        gobjSetting->mblnMaximizeWhenLocate = true;
        gobjSetting->SetXSL(QStringLiteral("<xsl:stylesheet version=\"1.0\"/>"));
        gobjUpdater = std::make_shared<Updater>();
        gobjUpdater->menumUpdateInterval = updMonthly;
        gobjUpdater->menumSensibility = sensBuild;
        gobjHotkeyProxy = std::make_shared<HotkeyProxy>();
        manager = std::dynamic_pointer_cast<keyloom::HotkeyManager>(gobjHotkeyProxy->Manager);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // `manager` without checking it.
        ASSERT_TRUE(manager);
    }

    void TearDown() override
    {
        vb::forms::SetModalHook({});
        // The dialog is one instance shared by the tests. If a failed assertion left a user
        // function early, the dialog is still open, and it is closed here while the objects it
        // edits still exist.
        if (dlg().IsLoaded())
            dlg().UnloadForm();
        gobjHotkeyProxy.reset();
        gobjUpdater.reset();
        gobjSetting.reset();
        gobjErrorManager.reset();
        gobjUtilities.reset();
        // The default locale and the UI language are process-wide, so both are put back for the
        // tests that run next.
        QLocale::setDefault(QLocale::system());
        coretest::UseLanguage(0);
        vb::MsgBoxSeam::Reset();
        browser::BrowserSeam::Reset();
    }

    static frmOption& dlg() { return frmOption::Instance(); }

    // Shows the dialog modally; `user` works in it while it is open and must close it.
    static void Open(const std::function<void(frmOption&)>& user)
    {
        // `user` runs inside Show, so locals it captures by reference are still alive. An ASSERT
        // that fails in it leaves only that function, not the test, and skips the click that would
        // have closed the dialog.
        vb::forms::SetModalHook([&](Form&) { user(dlg()); });
        dlg().Show(vb::forms::vbModal);
        vb::forms::SetModalHook({});
    }

    static void Click(vb::forms::Control& button) { QTest::mouseClick(button.Widget(), Qt::LeftButton); }

    static keyloom::HotkeyEditor& Editor(frmOption& d)
    {
        auto* editor = dynamic_cast<keyloom::HotkeyEditor*>(d.Keyloom1.get());
        EXPECT_NE(editor, nullptr);
        return *editor;
    }

    // Gives "Open Trovex" (the first command) Ctrl+F5 through the editor, as the user would.
    static void EditFirstHotkey(frmOption& d)
    {
        d.SSTab设定->SetTab(frmOption::TabHotkey);
        auto& editor = Editor(d);
        // The row is selected before the key is typed, because Add gives the typed key to the
        // selected command. Row 0 of the editor is the command FirstKey reads.
        editor.SetSelectedIndex(0);
        QTest::keyClick(editor.KeyField(), Qt::Key_F5, Qt::ControlModifier);
        QTest::mouseClick(editor.AddButton(), Qt::LeftButton);
    }

    // The collection counts from 1, so Item(1) is the editor's row 0. It reads the manager and not
    // the editor, which shows whether an edit has really arrived there. The code leaves out
    // modifiers: Ctrl+F5 gives just the code of F5.
    int32_t FirstKey() const { return manager->Hotkeys().Item(1)->KeyCode(); }

    std::shared_ptr<keyloom::HotkeyManager> manager;
};

// Windows virtual-key codes. F5 is what EditFirstHotkey assigns; Q is the key the first command
// has before an edit and must have again once the edit is dropped.
constexpr int32_t kF5 = 0x74;
constexpr int32_t kQ = 0x51;

}  // namespace

TEST_F(OptionsDialog, OpensOnGeneralWithEveryValueLoadedAndTheEditorBound)
{
    int16_t tabAtOpen = -1;
    Open([&](frmOption& d) {
        tabAtOpen = d.SSTab设定->Tab();
        EXPECT_EQ(d.ScaleWidth(), 9780);
        EXPECT_EQ(d.ScaleHeight(), 5610);
        EXPECT_EQ(d.BorderStyle(), vb::forms::vbFixedDialog);
        // Left, top, width and height. The numbers line up: the tabs end at 120 + 9495 = 9615, and
        // so does Cancel at 8460 + 1155. OK ends at 7200 + 1155 = 8355, which leaves 105 before
        // Cancel, the same gap as between the bottom of the tabs (120 + 4875 = 4995) and the
        // buttons at 5100.
        const std::pair<vb::forms::Control*, std::array<int32_t, 4>> places[] = {
            {d.SSTab设定.get(), {120, 120, 9495, 4875}},
            {d.cmd确定.get(), {7200, 5100, 1155, 375}},
            {d.cmd取消.get(), {8460, 5100, 1155, 375}},
        };
        for (const auto& [c, r] : places)
            EXPECT_EQ((std::array<int32_t, 4>{c->Left(), c->Top(), c->Width(), c->Height()}), r)
                << c->Name().toStdString();
        // The stored value is the index of the button to select: updMonthly selects 3,
        // ahWhenTaskEnds 1 and stLastChoice 2. A stored value without a button of that index is an
        // error, which a later test covers.
        EXPECT_TRUE(d.optInterval(3).Value());
        EXPECT_TRUE(d.optAutoHideSearchDlg(1).Value());
        EXPECT_TRUE(d.opt默认搜索位置(2).Value());
        EXPECT_EQ(d.txt预览行数->Text(), QStringLiteral("15"));
        EXPECT_EQ(d.TextXsl->Text(), gobjSetting->XSL());
        EXPECT_EQ(d.chk定位时将代码窗口最大化->Value(), vb::forms::vbChecked);
        EXPECT_EQ(d.Slider灵敏度->Value(), 2);
        EXPECT_EQ(d.Combo语言->ListIndex(), 1);
        EXPECT_EQ(d.lbl灵敏度->Caption(), QStringLiteral("Sensitivity:high(Build)"));
        EXPECT_EQ(d.Slider灵敏度->Text(),
                  QStringLiteral("Prompt when major, minor or reversion version number is changed"));
        EXPECT_EQ(d.lbl灵敏度->ToolTipText(), d.Slider灵敏度->Text());
        EXPECT_EQ(Editor(d).Manager(), manager);
        EXPECT_EQ(Editor(d).List()->topLevelItemCount(), manager->Hotkeys().Count());
        // Neither OK nor Cancel answers Enter or Esc.
        QTest::keyClick(d.txt预览行数->LineEdit(), Qt::Key_Return);
        QTest::keyClick(d.txt预览行数->LineEdit(), Qt::Key_Escape);
        EXPECT_TRUE(d.IsLoaded() && d.Visible());
        d.SSTab设定->SetTab(frmOption::TabLanguage);  // closed on another tab
        Click(*d.cmd取消);
    });
    EXPECT_EQ(tabAtOpen, frmOption::TabGeneral);
    EXPECT_FALSE(dlg().IsLoaded());
    EXPECT_EQ(Editor(dlg()).Manager(), nullptr) << "unbound at close";
    // Opening a second time shows that General is chosen at each opening and that the tab in front
    // at the last close is not remembered.
    Open([&](frmOption& d) {
        tabAtOpen = d.SSTab设定->Tab();
        Click(*d.cmd取消);
    });
    EXPECT_EQ(tabAtOpen, frmOption::TabGeneral);
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());
}

TEST_F(OptionsDialog, CaptionsComeInTheUiLanguage)
{
    struct Case {
        int32_t language;
        const char* caption;
        const char* tabs[4];
        const char* interval4;
        const char* items[2];
        const char* ok;
        const char* editorAdd;
    };
    const Case cases[] = {
        {1,
         "Trovex Options",
         {"General", "Filter", "Hotkey", "Language"},
         "Never check",
         {"Chinese(Simplified)", "English"},
         "&Ok",
         "Add"},
        {0,
         "Trovex插件选项",
         {"常规", "过滤器", "热键", "语言"},
         "从不检查",
         {"中文(简体)", "英文"},
         "确定(&O)",
         "添加"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Only the stored value changes here and no window is told, so the dialog has to take its
        // texts from the current language when it opens.
        gobjLanguage()->Language = c.language;
        Open([&](frmOption& d) {
            EXPECT_EQ(d.Caption(), QString::fromUtf8(c.caption));
            for (int16_t i = 0; i < 4; ++i)
                EXPECT_EQ(d.SSTab设定->TabCaption(i), QString::fromUtf8(c.tabs[i]));
            EXPECT_EQ(d.optInterval(4).Caption(), QString::fromUtf8(c.interval4));
            ASSERT_EQ(d.Combo语言->ListCount(), 2);
            EXPECT_EQ(d.Combo语言->List(0), QString::fromUtf8(c.items[0]));
            EXPECT_EQ(d.Combo语言->List(1), QString::fromUtf8(c.items[1]));
            EXPECT_EQ(d.Combo语言->ListIndex(), c.language);
            EXPECT_EQ(d.cmd确定->Caption(), QString::fromUtf8(c.ok));
            EXPECT_EQ(Editor(d).AddButton()->text(), QString::fromUtf8(c.editorAdd));
            // The list's order is the same in both languages, and the index is the language
            // number: 0 is Chinese, 1 is English. With language 0 the selected text is therefore
            // the first item, in Chinese.
            EXPECT_EQ(frmOption::GetListText(*d.Combo语言), QString::fromUtf8(c.items[c.language]));
            Click(*d.cmd取消);
        });
    }
}

TEST_F(OptionsDialog, OkWritesEveryControlBackAndAppliesANewLanguageToEveryWindow)
{
    WatchedWindow other;
    // Loaded but not shown, which is enough for a window to receive the new language.
    other.LoadForm();
    int xslChanges = 0;
    // The signal carries the name of the changed property, so only style sheet changes are
    // counted. One OK must announce exactly one.
    auto watch = gobjSetting->PropertyChange.Connect([&](const QString& name) {
        if (name == QStringLiteral("XSL"))
            ++xslChanges;
    });
    Open([&](frmOption& d) {
        EditFirstHotkey(d);
        d.SSTab设定->SetTab(frmOption::TabGeneral);
        // Every control is moved off its loaded value, so a write that is left out fails its own
        // check below: interval 3 to 0, auto-hide 1 to 2, search place 2 to 0, the check box from
        // on to off, slider 2 to 0, language 1 to 0.
        Click(d.optInterval(0));
        Click(d.optAutoHideSearchDlg(2));
        Click(d.opt默认搜索位置(0));
        Click(*d.chk定位时将代码窗口最大化);
        // Emptied first, or the typed digits would join the 15 already in the box.
        d.txt预览行数->SetText(QString());
        QTest::keyClicks(d.txt预览行数->LineEdit(), QStringLiteral("20"));
        d.Slider灵敏度->SetValue(0);
        d.SSTab设定->SetTab(frmOption::TabFilter);
        d.TextXsl->SetText(QStringLiteral("<xsl:stylesheet version=\"1.0\"><!-- mine --></xsl:stylesheet>"));
        d.SSTab设定->SetTab(frmOption::TabLanguage);
        d.Combo语言->SetListIndex(0);
        Click(*d.cmd确定);
    });
    EXPECT_FALSE(dlg().IsLoaded());
    EXPECT_EQ(gobjSetting->mintRelativeLineCount, 20);
    EXPECT_EQ(gobjUpdater->menumUpdateInterval, 0);
    EXPECT_EQ(gobjSetting->menumAutoHideSearchDlg, 2);
    EXPECT_EQ(gobjSetting->XSL(), QStringLiteral("<xsl:stylesheet version=\"1.0\"><!-- mine --></xsl:stylesheet>"));
    EXPECT_EQ(xslChanges, 1);
    EXPECT_EQ(gobjSetting->menumDefaultSearchTo, 0);
    EXPECT_FALSE(gobjSetting->mblnMaximizeWhenLocate);
    EXPECT_EQ(gobjUpdater->menumSensibility, 0);
    EXPECT_EQ(gobjLanguage()->Language, 0);
    // A single 0 proves two things: the window was told once, and the new language was already
    // stored when it was told.
    EXPECT_EQ(other.languages, std::vector<int32_t>{0}) << "every loaded window takes the new language at once";
    EXPECT_EQ(FirstKey(), kF5) << "OK keeps the hotkey edits";
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());
    other.UnloadForm();
}

TEST_F(OptionsDialog, TheLanguageAlreadyInForceAppliesNothing)
{
    WatchedWindow other;
    other.LoadForm();
    Open([&](frmOption& d) {
        // Index 1 is the English set in SetUp. OK must then leave out the update altogether, so
        // the list stays empty and does not gain a 1.
        d.Combo语言->SetListIndex(1);
        Click(*d.cmd确定);
    });
    EXPECT_EQ(gobjLanguage()->Language, 1);
    EXPECT_TRUE(other.languages.empty());
    other.UnloadForm();
}

TEST_F(OptionsDialog, TheLineCountRoundsHalvesToEvenUnderAFullStopSeparator)
{
    // A half goes to the even neighbour: 12.5 is stored as 12 and 13.5 as 14, where plain rounding
    // up would give 13 and 14. Blanks around the number are accepted, and so are zero, negatives
    // and both ends of the 16-bit range.
    const std::pair<const char*, int16_t> cases[] = {
        {"12.5", 12}, {"13.5", 14}, {" 7 ", 7}, {"0", 0}, {"-3", -3}, {"32767", 32767}, {"-32768", -32768},
    };
    for (const auto& [text, stored] : cases) {
        SCOPED_TRACE(text);
        Open([&](frmOption& d) {
            d.txt预览行数->SetText(QString::fromLatin1(text));
            Click(*d.cmd确定);
        });
        EXPECT_EQ(gobjSetting->mintRelativeLineCount, stored);
    }
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());
}

TEST_F(OptionsDialog, OkWithALineCountThatIsNoSixteenBitNumberShowsTheErrorAndKeepsTheEdits)
{
    // Visual Basic's error numbers: 13 is a type mismatch, for text that is no number, the empty
    // text included; 6 is an overflow, for a number outside -32768 to 32767. "1e9" is read as
    // 1000000000 and so overflows instead of mismatching.
    const std::pair<const char*, int32_t> cases[] = {
        {"abc", 13}, {"", 13}, {"32768", 6}, {"-32769", 6}, {"1e9", 6},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        // Clears the boxes of the case before, so that the single box expected below belongs to
        // this case.
        vb::MsgBoxSeam::Reset();
        vb::MsgBoxSeam::Activate();
        bool openAfterOk = false;
        QString shownCount;
        bool editKeptAfterOk = false;
        Open([&](frmOption& d) {
            EditFirstHotkey(d);
            d.SSTab设定->SetTab(frmOption::TabGeneral);
            // These edits are valid on their own. They show that the bad line count stops OK
            // before anything is applied, and not halfway through with some settings already
            // written.
            Click(d.optInterval(4));
            d.Combo语言->SetListIndex(0);
            d.TextXsl->SetText(QStringLiteral("typed, not applied"));
            d.txt预览行数->SetText(QString::fromLatin1(text));
            Click(*d.cmd确定);
            openAfterOk = d.IsLoaded() && d.Visible();
            shownCount = d.txt预览行数->Text();
            // Has to be read while the dialog is open, because the Cancel that follows drops the
            // hotkey edit.
            editKeptAfterOk = FirstKey() == kF5 && d.optInterval(4).Value() && d.Combo语言->ListIndex() == 0;
            Click(*d.cmd取消);  // then Cancel behaves as Cancel
        });
        EXPECT_TRUE(openAfterOk);
        EXPECT_EQ(shownCount, QString::fromLatin1(text));
        EXPECT_TRUE(editKeptAfterOk) << "the user's edits, the hotkey's included, survive the failed OK";
        ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
        EXPECT_TRUE(vb::MsgBoxSeam::Shown().front().prompt.contains(QStringLiteral("Error:%1").arg(error)))
            << vb::MsgBoxSeam::Shown().front().prompt.toStdString();
        // Nothing was applied, and the Cancel that followed dropped the hotkey edit.
        EXPECT_EQ(gobjSetting->mintRelativeLineCount, 15);
        EXPECT_EQ(gobjUpdater->menumUpdateInterval, 3);
        EXPECT_EQ(gobjLanguage()->Language, 1);
        EXPECT_EQ(gobjSetting->XSL(), QStringLiteral("<xsl:stylesheet version=\"1.0\"/>"));
        // If the failed OK had left the hotkey edits marked as accepted, this Cancel would keep
        // F5.
        EXPECT_EQ(FirstKey(), kQ);
        EXPECT_FALSE(dlg().IsLoaded());
    }
}

TEST_F(OptionsDialog, ApplyResetAndRestoreThenCancel)
{
    const QString mine = QStringLiteral("<xsl:stylesheet version=\"1.0\"><!-- applied --></xsl:stylesheet>");
    // Apply sets the style sheet at once and Cancel keeps it; the other edits go.
    Open([&](frmOption& d) {
        d.txt预览行数->SetText(QStringLiteral("30"));
        d.SSTab设定->SetTab(frmOption::TabFilter);
        d.TextXsl->SetText(mine);
        Click(*d.cmd应用过滤器);
        EXPECT_EQ(gobjSetting->XSL(), mine);
        Click(*d.cmd取消);
    });
    EXPECT_EQ(gobjSetting->XSL(), mine);
    EXPECT_EQ(gobjSetting->mintRelativeLineCount, 15);

    // Reset shows the built-in style sheet without setting it; Restore puts 12 in the box only.
    QString resetText, restoredCount;
    // The style sheet applied in the first part is still in force here. It differs from the
    // built-in one, so a Reset that also set the style sheet would be noticed.
    Open([&](frmOption& d) {
        Click(*d.cmd恢复默认预览行数);
        restoredCount = d.txt预览行数->Text();
        d.SSTab设定->SetTab(frmOption::TabFilter);
        Click(*d.cmd重置过滤器);
        resetText = d.TextXsl->Text();
        EXPECT_EQ(gobjSetting->XSL(), mine);
        Click(*d.cmd取消);
    });
    EXPECT_EQ(resetText, gobjSetting->DefaultXSL());
    EXPECT_EQ(restoredCount, QStringLiteral("12"));
    EXPECT_EQ(gobjSetting->XSL(), mine);
    EXPECT_EQ(gobjSetting->mintRelativeLineCount, 15);
}

TEST_F(OptionsDialog, EveryCloseButOkDiscardsTheHotkeyEdits)
{
    // Three routes to the same unload: a button of the dialog, the window's own close event, and a
    // direct call from code.
    const std::pair<const char*, std::function<void(frmOption&)>> closes[] = {
        {"Cancel", [](frmOption& d) { Click(*d.cmd取消); }},
        {"close box", [](frmOption& d) { d.Widget()->close(); }},
        {"the program", [](frmOption& d) { d.UnloadForm(vb::forms::vbFormCode); }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        int32_t keyWhileOpen = 0;
        Open([&](frmOption& d) {
            EditFirstHotkey(d);
            keyWhileOpen = FirstKey();
            d.txt预览行数->SetText(QStringLiteral("40"));
            close(d);
        });
        EXPECT_EQ(keyWhileOpen, kF5) << "the editor's change goes to the manager at once";
        EXPECT_EQ(FirstKey(), kQ);
        // Getting the old key back is not enough: the manager must also no longer count any change
        // as pending.
        EXPECT_FALSE(manager->HasEdits());
        EXPECT_EQ(gobjSetting->mintRelativeLineCount, 15);
        EXPECT_FALSE(dlg().IsLoaded());
    }
}

TEST_F(OptionsDialog, MovingTheSliderDescribesTheSensitivity)
{
    Open([&](frmOption& d) {
        QSlider* s = d.Slider灵敏度->SliderWidget();
        s->setFocus();
        // Each Left key moves the slider one step down, from the loaded 2 to 1 and then to 0, and
        // the label must follow without any OK.
        QTest::keyClick(s, Qt::Key_Left);
        EXPECT_EQ(d.Slider灵敏度->Value(), 1);
        EXPECT_EQ(d.lbl灵敏度->Caption(), QStringLiteral("Sensitivity:mediam(Minor)"));
        const QString tip = QStringLiteral("Only prompt when major or minor version number is changed");
        EXPECT_EQ(d.Slider灵敏度->Text(), tip);
        EXPECT_EQ(d.lbl灵敏度->ToolTipText(), tip);
        // The slider's hover tip.
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), s->mapToGlobal(QPoint(4, 4)));
        // The event is sent straight to the slider, so the test does not wait for the hover delay.
        // QToolTip::text() then gives the tip being shown.
        QCoreApplication::sendEvent(s, &help);
        EXPECT_EQ(QToolTip::text(), tip);
        QTest::keyClick(s, Qt::Key_Left);
        EXPECT_EQ(d.lbl灵敏度->Caption(), QStringLiteral("Sensitivity:low(Major)"));
        Click(*d.cmd取消);
    });
    // The slider ended at 0, but the moves changed only the dialog's own texts; Cancel leaves the
    // stored sensitivity alone.
    EXPECT_EQ(gobjUpdater->menumSensibility, 2);
}

TEST_F(OptionsDialog, ASettingWithoutAMatchingButtonEndsTheOpeningAndOkKeepsTheLanguage)
{
    // No button has index 7, so selecting it raises Visual Basic's error 340, a missing control
    // array element. Loading stops there, yet the dialog still opens and can be closed with OK.
    gobjSetting->menumDefaultSearchTo = 7;  // a hand-edited store
    // Both start with values the checks below reject, so the test also fails if the user function
    // never runs.
    bool editorBound = true;
    int16_t languageIndex = 5;
    Open([&](frmOption& d) {
        editorBound = Editor(d).Manager() != nullptr;
        languageIndex = d.Combo语言->ListIndex();
        Click(*d.cmd确定);
    });
    // The one box comes from the opening. OK adds no second, so the line count box held a number
    // that could be stored.
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().front().prompt.contains(QStringLiteral("Error:340")));
    EXPECT_FALSE(editorBound);
    EXPECT_EQ(languageIndex, -1) << "the controls after the failing one keep their first state";
    EXPECT_FALSE(dlg().IsLoaded());
    EXPECT_EQ(gobjLanguage()->Language, 1) << "a list without a selection chooses no language";
    EXPECT_EQ(gobjSetting->mintRelativeLineCount, 15);
}

TEST_F(OptionsDialog, HelpOpensTheFilterHelpPageAndItsTipNamesTheTutorialInChinese)
{
    browser::BrowserSeam::Activate();
    QString tip;
    bool openAfterFailure = false;
    Open([&](frmOption& d) {
        d.SSTab设定->SetTab(frmOption::TabFilter);
        tip = d.cmd过滤器帮助->ToolTipText();
        Click(*d.cmd过滤器帮助);
        // The first click succeeds and the second fails, so exactly one page is opened and one box
        // is shown: error 429, Visual Basic's failure to create an object.
        browser::BrowserSeam::SetUnavailable(true);
        Click(*d.cmd过滤器帮助);
        openAfterFailure = d.IsLoaded() && d.Visible();
        Click(*d.cmd取消);
    });
    ASSERT_EQ(browser::BrowserSeam::Opened().size(), 1u);
    EXPECT_EQ(browser::BrowserSeam::Opened().front().toString(), WebAddresses::FilterHelpPage());
    EXPECT_TRUE(tip.contains(WebAddresses::XslTutorial())) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("XSL教程"))) << "the tip is Chinese in the English UI too";
    EXPECT_TRUE(openAfterFailure);
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().front().prompt.contains(QStringLiteral("Error:429")));
}
