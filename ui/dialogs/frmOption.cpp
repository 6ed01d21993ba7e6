/*
 * Builds the options window, fills its controls from the live setting objects and writes them back
 * while the window is being unloaded. CreateControls has to run before Form_Load, which sets the
 * captions, then the values, then binds the hotkey editor. cmd确定_Click only checks the line count
 * and unloads; the saving itself happens in Form_Unload, which asks the button whether it caused
 * the close. Option button indexes, slider positions and list positions are themselves the stored
 * values, so their order in the window must match the enumerations and language numbers they stand
 * for.
 */
#include "ui/dialogs/frmOption.h"

#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/settings/SettingEnums.h"
#include "core/settings/WebAddresses.h"
#include "core/support/ErrorManager.h"
#include "core/support/HotkeyProxy.h"
#include "core/support/Utilities.h"
#include "keyloom/IHotkeyEditor.h"
#include "resources/StringIds.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui/dialogs/Updater.h"
#include "ui/search_dialog/DialogFont.h"

#include "browser/InternetExplorer.h"
#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Constants.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/OptionButton.h"
#include "forms/SSTab.h"
#include "forms/Slider.h"
#include "forms/TextBox.h"
#include "vbrt/Conversions.h"
#include "vbrt/Error.h"

namespace {

// Selects the option button whose index is `value`; a value without a button raises 340.
void SelectOption(const vb::forms::ControlArray<vb::forms::OptionButton>& array, int32_t value)
{
    // The button index is 16 bits wide, so a stored value that does not fit already fails in the
    // conversion, before any button is looked up.
    array.Item(vb::CInt(value)).SetValue(true);
}

}  // namespace

frmOption::frmOption() : Form(QStringLiteral("frmOption"))
{
    SetDialogFrame(*this, vb::forms::vbFixedDialog);
    SetStartUpPosition(vb::forms::vbStartUpScreen);
    // These two connections are made once and outlast every unload, unlike the control
    // connections, which CreateControls makes again for each load. Unload is connected without
    // ShowingErrors because Form_Unload does its work under IgnoreErrors.
    mobjFormEvents.push_back(Load.Connect([this] { ShowingErrors([this] { Form_Load(); }); }));
    mobjFormEvents.push_back(Unload.Connect([this](int16_t& Cancel) { Form_Unload(Cancel); }));
}

frmOption::~frmOption() = default;

frmOption& frmOption::Instance()
{
    // Made on first use and kept until the process ends, as a form's default instance: the
    // window goes at every unload, the object stays.
    static frmOption* instance = new frmOption();
    return *instance;
}

// The index given to each button is the setting value it represents; SelectOption and SaveOptions
// rely on that and use no mapping table. Rows are 330 apart and 315 high: with count 3 and top 300
// the buttons start at 300, 630 and 960, and the last ends at 1275, inside a frame 1320 high.
void frmOption::LoadOptionButtons(vb::forms::ControlArray<vb::forms::OptionButton>& array, int16_t count,
                                  vb::forms::Control* frame, int32_t left, int32_t top, int32_t width)
{
    for (int16_t i = 0; i < count; ++i)
        array.Load(i, frame)->Move(left, top + i * 330, width, 315);
}

void frmOption::CreateControls()
{
    using namespace vb::forms;
    // Drops the connections to the controls of the previous load, so that the list holds only
    // those of the controls made below.
    mobjControlEvents.clear();
    SetFont(searchdialog::DialogFont());
    SetClientSize(9780, 5610);

    SSTab设定 = Add<SSTab>(QStringLiteral("SSTab设定"));
    // The count has to cover the tab constants, which run from TabGeneral (0) to TabLanguage (3).
    SSTab设定->SetTabs(4);
    SSTab设定->Move(120, 120, 9495, 4875);
    SSTab* tabs = SSTab设定.get();

    // General: the update check on the left, above the code preview; the search dialog's
    // behaviour and the locate option on the right.
    Frame更新 = Add<Frame>(QStringLiteral("Frame更新"), tabs);
    Frame更新->Move(120, 480, 4560, 2940);
    // Only direct children of the tab control are placed on a tab. Controls inside a frame, such
    // as Frame自动检查更新 below, belong to that frame and get no placement of their own.
    tabs->PlaceOnTab(*Frame更新, TabGeneral);
    Frame自动检查更新 = Add<Frame>(QStringLiteral("Frame自动检查更新"), Frame更新.get());
    Frame自动检查更新->Move(120, 270, 4320, 2040);
    // The buttons are numbered from 0 up to updNever, hence the added one. A new interval also
    // needs a caption in IVersionUI_Update, whose loop has a fixed bound.
    LoadOptionButtons(optInterval, updNever + 1, Frame自动检查更新.get(), 150, 270, 1700);
    Slider灵敏度 = Add<Slider>(QStringLiteral("Slider灵敏度"), Frame自动检查更新.get());
    // The slider's range is the sensitivity enumeration itself, moved one step at a time, so its
    // position is loaded and saved without conversion.
    Slider灵敏度->SetMin(sensMajor);
    Slider灵敏度->SetMax(sensBuild);
    Slider灵敏度->SetSmallChange(1);
    Slider灵敏度->SetLargeChange(1);
    Slider灵敏度->Move(1920, 270, 2310, 450);
    lbl灵敏度 = Add<Label>(QStringLiteral("lbl灵敏度"), Frame自动检查更新.get());
    lbl灵敏度->SetWordWrap(true);
    lbl灵敏度->Move(1980, 810, 2250, 1080);
    cmd检查更新 = Add<CommandButton>(QStringLiteral("cmd检查更新"), Frame更新.get());
    cmd检查更新->Move(120, 2430, 2760, 375);

    Frame代码预览 = Add<Frame>(QStringLiteral("Frame代码预览"), tabs);
    // The positions are worked out by hand with gaps of 120: Frame更新 ends at 480 + 2940 = 3420 and
    // this frame starts at 3540. The right column follows the same rule, with 1800 to 1920 and
    // 3240 to 3360, so changing one height means moving the frames below it.
    Frame代码预览->Move(120, 3540, 4560, 1140);
    tabs->PlaceOnTab(*Frame代码预览, TabGeneral);
    lbl预览行数 = Add<Label>(QStringLiteral("lbl预览行数"), Frame代码预览.get());
    lbl预览行数->Move(240, 480, 1500, 255);
    txt预览行数 = Add<TextBox>(QStringLiteral("txt预览行数"), Frame代码预览.get());
    txt预览行数->Move(1800, 420, 1020, 330);
    cmd恢复默认预览行数 = Add<CommandButton>(QStringLiteral("cmd恢复默认预览行数"), Frame代码预览.get());
    cmd恢复默认预览行数->Move(3000, 398, 1335, 375);

    Frame自动隐藏搜索框 = Add<Frame>(QStringLiteral("Frame自动隐藏搜索框"), tabs);
    Frame自动隐藏搜索框->Move(4800, 480, 4575, 1320);
    tabs->PlaceOnTab(*Frame自动隐藏搜索框, TabGeneral);
    LoadOptionButtons(optAutoHideSearchDlg, ahNever + 1, Frame自动隐藏搜索框.get(), 240, 300, 4200);

    Frame默认搜索位置 = Add<Frame>(QStringLiteral("Frame默认搜索位置"), tabs);
    Frame默认搜索位置->Move(4800, 1920, 4575, 1320);
    tabs->PlaceOnTab(*Frame默认搜索位置, TabGeneral);
    LoadOptionButtons(opt默认搜索位置, stLastChoice + 1, Frame默认搜索位置.get(), 240, 300, 4200);

    Frame定位选项 = Add<Frame>(QStringLiteral("Frame定位选项"), tabs);
    Frame定位选项->Move(4800, 3360, 4575, 720);
    tabs->PlaceOnTab(*Frame定位选项, TabGeneral);
    chk定位时将代码窗口最大化 = Add<CheckBox>(QStringLiteral("chk定位时将代码窗口最大化"), Frame定位选项.get());
    chk定位时将代码窗口最大化->Move(240, 300, 4200, 315);

    // Filter: the style sheet above its three buttons.
    TextXsl = Add<TextBox>(QStringLiteral("TextXsl"), tabs);
    TextXsl->SetMultiLine(true);
    TextXsl->SetScrollBars(vb::forms::vbBoth);
    TextXsl->Move(120, 480, 9255, 3780);
    tabs->PlaceOnTab(*TextXsl, TabFilter);
    cmd应用过滤器 = Add<CommandButton>(QStringLiteral("cmd应用过滤器"), tabs);
    cmd应用过滤器->Move(5520, 4380, 1215, 375);
    tabs->PlaceOnTab(*cmd应用过滤器, TabFilter);
    cmd重置过滤器 = Add<CommandButton>(QStringLiteral("cmd重置过滤器"), tabs);
    cmd重置过滤器->Move(6840, 4380, 1215, 375);
    tabs->PlaceOnTab(*cmd重置过滤器, TabFilter);
    cmd过滤器帮助 = Add<CommandButton>(QStringLiteral("cmd过滤器帮助"), tabs);
    cmd过滤器帮助->Move(8160, 4380, 1215, 375);
    cmd过滤器帮助->SetToolTipText(QStringLiteral("想了解如何编写XSL过滤器？请访问XSL教程网站：") +
                                  WebAddresses::XslTutorial());
    tabs->PlaceOnTab(*cmd过滤器帮助, TabFilter);

    // Hotkey: the component's editor fills the tab.
    Keyloom1 = Controls.Add(QStringLiteral("Keyloom.HotkeyEditor"), QStringLiteral("Keyloom1"), tabs);
    Keyloom1Editor = std::dynamic_pointer_cast<keyloom::IHotkeyEditor>(Keyloom1);
    // The control is created by name, so its type is known only now. Raising here stops the load
    // at the cause; IVersionUI_Update later uses Keyloom1Editor without testing it.
    if (!Keyloom1Editor)
        vb::RaiseRuntime(vb::rt::TypeMismatch);
    Keyloom1->Move(120, 480, 9255, 4275);
    tabs->PlaceOnTab(*Keyloom1, TabHotkey);
    // In Visual Basic a control added through Controls.Add starts hidden, so it has to be shown
    // explicitly.
    Keyloom1->SetVisible(true);

    // Language
    Frame选择语言 = Add<Frame>(QStringLiteral("Frame选择语言"), tabs);
    Frame选择语言->Move(120, 480, 4560, 1080);
    tabs->PlaceOnTab(*Frame选择语言, TabLanguage);
    // A drop-down list accepts no typed text, so ListIndex alone tells the choice. The items are
    // added in IVersionUI_Update because their texts depend on the language.
    Combo语言 = Add<ComboBox>(QStringLiteral("Combo语言"), Frame选择语言.get(), vbComboDropdownList);
    Combo语言->Move(240, 450, 3000, 315);

    // Neither button answers Enter or Esc.
    cmd确定 = Add<CommandButton>(QStringLiteral("cmd确定"));
    cmd确定->Move(7200, 5100, 1155, 375);
    cmd取消 = Add<CommandButton>(QStringLiteral("cmd取消"));
    cmd取消->Move(8460, 5100, 1155, 375);

    const std::pair<CommandButton*, void (frmOption::*)()> buttons[] = {
        {cmd确定.get(), &frmOption::cmd确定_Click},
        {cmd取消.get(), &frmOption::cmd取消_Click},
        {cmd应用过滤器.get(), &frmOption::cmd应用过滤器_Click},
        {cmd重置过滤器.get(), &frmOption::cmd重置过滤器_Click},
        {cmd过滤器帮助.get(), &frmOption::cmd过滤器帮助_Click},
        {cmd恢复默认预览行数.get(), &frmOption::cmd恢复默认预览行数_Click},
        {cmd检查更新.get(), &frmOption::cmd检查更新_Click},
    };
    // Each click goes through ShowingErrors, so the handlers can simply let errors escape. The
    // handler is copied into the closure by name because C++17 does not let a lambda capture a
    // structured binding directly.
    for (const auto& [button, handler] : buttons)
        mobjControlEvents.push_back(button->Click.Connect(
            [this, handler = handler] { ShowingErrors([this, handler] { (this->*handler)(); }); }));
    // The slider's handlers catch nothing: their errors go back to the slider.
    mobjControlEvents.push_back(Slider灵敏度->Scroll.Connect([this] { UpdateSensitivityLabel(); }));
    // Both events run the same method, which reads nothing but the current position, so two calls
    // for one movement give the same result.
    mobjControlEvents.push_back(Slider灵敏度->Change.Connect([this] { UpdateSensitivityLabel(); }));
}

void frmOption::Form_Load()
{
    auto& language = vb::Obj(gobjLanguage());
    // The captions must come before LoadOptions: they also fill Combo语言, and without its items no
    // language could be selected.
    language.UpdateUI(this);
    LoadOptions();
    // From here on the editor works on the shared manager directly; Form_Unload ends the binding.
    vb::Obj(Keyloom1Editor).Bind(vb::Obj(gobjHotkeyProxy).Manager);
    SSTab设定->SetTab(TabGeneral);
}

void frmOption::IVersionUI_Update()
{
    auto& language = vb::Obj(gobjLanguage());
    auto text = [&language](int32_t id) { return language.GetString(id); };
    SetCaption(text(strings::OptionsDialogCaption));
    SSTab设定->SetTabCaption(TabGeneral, text(strings::OptionsTabGeneral));
    Frame更新->SetCaption(text(strings::OptionsFrameUpdate));
    Frame自动检查更新->SetCaption(text(strings::OptionsFrameAutoUpdate));
    // The string ids of a button group have to stay consecutive and in button order: button 3
    // takes UpdateEveryLaunch + 3. The two loops further down depend on the same rule.
    for (int16_t i = 0; i <= 4; ++i)
        optInterval(i).SetCaption(text(strings::UpdateEveryLaunch + i));
    cmd检查更新->SetCaption(text(strings::OptionsCheckUpdateNow));
    Frame代码预览->SetCaption(text(strings::OptionsFramePreview));
    lbl预览行数->SetCaption(text(strings::OptionsPreviewLines));
    cmd恢复默认预览行数->SetCaption(text(strings::OptionsRestorePreviewLines));
    Frame自动隐藏搜索框->SetCaption(text(strings::OptionsFrameAutoHide));
    for (int16_t i = 0; i <= 2; ++i)
        optAutoHideSearchDlg(i).SetCaption(text(strings::AutoHideWhenSearchBegins + i));
    Frame默认搜索位置->SetCaption(text(strings::OptionsFrameDefaultTab));
    for (int16_t i = 0; i <= 2; ++i)
        opt默认搜索位置(i).SetCaption(text(strings::DefaultTabNew + i));
    Frame定位选项->SetCaption(text(strings::OptionsFrameLocate));
    chk定位时将代码窗口最大化->SetCaption(text(strings::OptionsMaximizeWhenLocate));
    SSTab设定->SetTabCaption(TabFilter, text(strings::OptionsTabFilter));
    cmd应用过滤器->SetCaption(text(strings::OptionsApplyFilter));
    cmd重置过滤器->SetCaption(text(strings::OptionsResetFilter));
    cmd过滤器帮助->SetCaption(text(strings::OptionsFilterHelp));
    SSTab设定->SetTabCaption(TabHotkey, text(strings::OptionsTabHotkey));
    Keyloom1Editor->SetFunctionCaption(text(strings::HotkeyFunctionColumn));
    Keyloom1Editor->SetHotkeyCaption(text(strings::OptionsHotkeyColumn));
    Keyloom1Editor->SetAddCaption(text(strings::OptionsAddHotkey));
    Keyloom1Editor->SetRemoveCaption(text(strings::OptionsRemoveHotkey));
    SSTab设定->SetTabCaption(TabLanguage, text(strings::OptionsTabLanguage));
    Frame选择语言->SetCaption(text(strings::OptionsChooseLanguage));
    // Emptied first so that a repeated update does not list the languages twice. This also loses
    // the selection, which LoadOptions sets afterwards. The order of the items is the language
    // number: 0 for Chinese, 1 for English.
    Combo语言->Clear();
    Combo语言->AddItem(text(strings::LanguageChinese));
    Combo语言->AddItem(text(strings::LanguageEnglish));
    cmd确定->SetCaption(text(strings::OptionsOk));
    cmd取消->SetCaption(text(strings::OptionsCancel));
}

// An error in any step ends the method and leaves the later controls unfilled; SelectOption raises
// one for a value that has no button.
void frmOption::LoadOptions()
{
    auto& updater = vb::Obj(gobjUpdater);
    auto& setting = vb::Obj(gobjSetting);
    SelectOption(optInterval, updater.menumUpdateInterval);
    SelectOption(optAutoHideSearchDlg, setting.menumAutoHideSearchDlg);
    txt预览行数->SetText(vb::CStr(setting.mintRelativeLineCount));
    TextXsl->SetText(setting.XSL());
    SelectOption(opt默认搜索位置, setting.menumDefaultSearchTo);
    chk定位时将代码窗口最大化->SetValue(setting.mblnMaximizeWhenLocate ? vb::forms::vbChecked : vb::forms::vbUnchecked);
    Slider灵敏度->SetValue(updater.menumSensibility);
    Combo语言->SetListIndex(vb::CInt(vb::Obj(gobjLanguage()).Language));
    // Called directly so that the label gets its text even if setting the slider's value raised no
    // event.
    UpdateSensitivityLabel();
}

void frmOption::SaveOptions()
{
    auto& updater = vb::Obj(gobjUpdater);
    auto& setting = vb::Obj(gobjSetting);
    auto& utilities = vb::Obj(gobjUtilities);
    // cmd确定_Click has already converted this same text once, so an entry that is not a number does
    // not get this far through the button.
    setting.mintRelativeLineCount = vb::CInt(txt预览行数->Text());
    updater.menumUpdateInterval = utilities.GetOptionIndex(optInterval);
    setting.menumAutoHideSearchDlg = utilities.GetOptionIndex(optAutoHideSearchDlg);
    setting.SetXSL(TextXsl->Text());
    setting.menumDefaultSearchTo = utilities.GetOptionIndex(opt默认搜索位置);
    setting.mblnMaximizeWhenLocate = chk定位时将代码窗口最大化->Value() == vb::forms::vbChecked;
    updater.menumSensibility = Slider灵敏度->Value();
    auto& language = vb::Obj(gobjLanguage());
    // Read before UpdateAllUI, because a caption update of this dialog empties the list.
    const int16_t chosen = Combo语言->ListIndex();
    // A list without a selection (an opening that ended early) chooses no language.
    if (chosen >= 0 && chosen != language.Language) {
        // The language is changed first since the updated windows fetch their texts from it. It
        // comes last in the method, so the other options are already stored if the update fails.
        language.Language = chosen;
        language.UpdateAllUI();
    }
}

void frmOption::UpdateSensitivityLabel()
{
    auto& language = vb::Obj(gobjLanguage());
    const int32_t value = Slider灵敏度->Value();
    // Label and tip ids are two apart per level: position 2 reads SensitivityLow + 4 and
    // SensitivityLowTip + 4. A position outside the range leaves the earlier texts in place.
    if (value >= sensMajor && value <= sensBuild) {
        lbl灵敏度->SetCaption(language.GetString(strings::SensitivityLow + 2 * value));
        Slider灵敏度->SetText(language.GetString(strings::SensitivityLowTip + 2 * value));
    }
    lbl灵敏度->SetToolTipText(Slider灵敏度->Text());
}

// Cancel is never set, so the close cannot be refused here. Input that should keep the dialog open
// has to be rejected in cmd确定_Click, before the unload begins.
void frmOption::Form_Unload(int16_t& /*Cancel*/)
{
    // Only OK applies the options: its button reports itself pressed while its click unloads
    // the dialog. Every other close drops the hotkey edits.
    const bool fromOk = cmd确定 && cmd确定->Value();
    // The editor is released before the manager drops its edits, and fromOk is taken beforehand,
    // so neither step has to ask the button.
    vb::IgnoreErrors({
        [this] { vb::Obj(Keyloom1Editor).Unbind(); },
        [this, fromOk] {
            // SaveOptions has no hotkey step because those edits are already in the manager; on
            // this path it is enough not to discard them.
            if (fromOk)
                SaveOptions();
            else
                vb::Obj(vb::Obj(gobjHotkeyProxy).Manager).Discard();
        },
    });
}

void frmOption::cmd确定_Click()
{
    // A line count that is no 16-bit number keeps the dialog open with the user's edits: the
    // conversion error is shown and nothing is applied.
    vb::CInt(txt预览行数->Text());
    // Reached only if the conversion above succeeded. With "40000", which is above 32767, the
    // error leaves the method first and the window stays open.
    vb::forms::Unload(*this);
}

void frmOption::cmd取消_Click()
{
    vb::forms::Unload(*this);
}

void frmOption::cmd应用过滤器_Click()
{
    // Takes effect without closing the dialog, and a later Cancel does not bring the earlier sheet
    // back, because Form_Unload discards only hotkey edits.
    vb::Obj(gobjSetting).SetXSL(TextXsl->Text());
}

void frmOption::cmd重置过滤器_Click()
{
    // Changes the text box only; the setting keeps its sheet until Apply or OK.
    TextXsl->SetText(vb::Obj(gobjSetting).DefaultXSL());
}

void frmOption::cmd过滤器帮助_Click()
{
    // A new browser window, as the project site opens.
    browser::InternetExplorer ie;
    ie.Navigate(WebAddresses::FilterHelpPage());
    // Internet Explorer started through automation is hidden until it is told to show itself.
    ie.setVisible(true);
}

void frmOption::cmd恢复默认预览行数_Click()
{
    // Only the box is filled; the value reaches the setting when OK closes the dialog.
    txt预览行数->SetText(vb::CStr(vb::Obj(gobjSetting).DefaultRelativeLineCount()));
}

void frmOption::cmd检查更新_Click()
{
    // The updater still holds its stored interval and sensitivity here; choices made in this
    // dialog are written to it only by SaveOptions.
    vb::Obj(gobjUpdater).CheckUpdate();
}
