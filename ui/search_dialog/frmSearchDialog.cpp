/*
 * Edits the shared search settings and starts the search and replace-all tasks. MemToScreen fills
 * the controls from the settings and ScreenToMem writes them back on each change, with mblnLoading
 * set during the fill so that the two do not feed each other. WatchTask ties the window to one
 * task at a time, whose events switch the controls between idle and running. Form_Load needs the
 * page manager before it can look for a task, and Form_Unload lets both go, since the form object
 * itself stays.
 */
#include "ui/search_dialog/frmSearchDialog.h"

#include "core/addin/Globals.h"
#include "core/search/PositionInfo.h"
#include "core/search/TaskManager.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/settings/SettingEnums.h"
#include "core/settings/StringCollection.h"
#include "core/support/ErrorManager.h"
#include "core/support/Utilities.h"
#include "resources/StringIds.h"
#include "ui/dialogs/DialogFrame.h"
#include "vbide/VBE.h"
#include "vbide/Window.h"
#include "ui/dialogs/Updater.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmOption.h"
#include "ui/result_window/Page.h"
#include "ui/result_window/PageCollection.h"
#include "ui/result_window/PageManager.h"
#include "ui/search_dialog/DialogFont.h"
#include "ui/search_dialog/DialogStyle.h"

#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Constants.h"
#include "forms/DataObject.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/OptionButton.h"
#include "vbrt/Error.h"
#include "vbrt/MsgBox.h"
#include "vbrt/Screen.h"
#include "win32/WindowFunctions.h"

#include <QWidget>

using namespace Qt::StringLiterals;
using vb::forms::CheckBox;
using vb::forms::ComboBox;
using vb::forms::CommandButton;
using vb::forms::Frame;
using vb::forms::Label;
using vb::forms::Menu;
using vb::forms::OptionButton;

frmSearchDialog::frmSearchDialog()
    : Form(u"frmSearchDialog"_s), optArea(*this, u"optArea"_s), optMode(*this, u"optMode"_s)
{
    SetDialogFrame(*this, vb::forms::vbFixedDialog);
    // The form sees keys before the control with the focus, so Escape and F1 work while the user
    // types in a box.
    SetKeyPreview(true);
    mobjEvents.push_back(Load.Connect([this] { ShowingErrors([this] { Form_Load(); }); }));
    // The close request lets its errors go back to the form.
    mobjEvents.push_back(
        QueryUnload.Connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); }));
    mobjEvents.push_back(Unload.Connect([this](int16_t&) { Form_Unload(); }));
    mobjEvents.push_back(KeyDown.Connect(
        [this](int16_t& keyCode, int16_t shift) { ShowingErrors([&] { Form_KeyDown(keyCode, shift); }); }));
    mobjEvents.push_back(MouseDown.Connect([this](int16_t button, int16_t shift, float x, float y) {
        ShowingErrors([&] { Form_MouseDown(button, shift, x, y); });
    }));
    mobjEvents.push_back(DblClick.Connect([this] { ShowingErrors([this] { Form_DblClick(); }); }));
    for (auto* options : {&optArea, &optMode}) {
        // The two option arrays are members of the form, so they are connected once here; the
        // other controls are made by CreateControls and connected in ConnectEvents.
        mobjEvents.push_back(options->Click.Connect([this](int16_t) {
            if (!mblnLoading)
                ShowingErrors([this] { ScreenToMem(); });
        }));
    }
}

frmSearchDialog::~frmSearchDialog() = default;

frmSearchDialog& frmSearchDialog::Instance()
{
    // Made on first use and kept until the process ends: the window it shows goes at every
    // unload, the object stays, as a form's default instance does.
    static frmSearchDialog* instance = new frmSearchDialog();
    return *instance;
}

std::shared_ptr<GlobalSetting> frmSearchDialog::Setting() const
{
    return gobjSetting;
}

// --- the controls ---

void frmSearchDialog::CreateControls()
{
    SetFont(searchdialog::DialogFont());
    SetClientSize(6360, 2535);

    lblMatch = Add<Label>(u"lblMatch"_s);
    lblMatch->Move(180, 195, 645, 255);
    cmbSearch = Add<ComboBox>(u"cmbSearch"_s);
    cmbSearch->Move(840, 165, 4155, 300);
    // Drops are handled by Combo_OLEDragDrop, which replaces the whole text.
    cmbSearch->SetOLEDropMode(vb::forms::vbOLEDropManual);
    lblReplace = Add<Label>(u"lblReplace"_s);
    lblReplace->Move(180, 510, 675, 255);
    cmbReplace = Add<ComboBox>(u"cmbReplace"_s);
    cmbReplace->Move(840, 480, 4155, 300);
    cmbReplace->SetOLEDropMode(vb::forms::vbOLEDropManual);

    frameArea = Add<Frame>(u"frameArea"_s);
    frameArea->Move(120, 840, 1575, 1575);
    // Top to bottom: procedure, module, project, group, selection.
    const int16_t areas[] = {gsCurProcedure, gsCurModule, gsCurProject, gsAllProjects, gsSelection};
    int32_t top = 240;
    for (int16_t area : areas) {
        // The index of a button is its gsArea value, not its place in the frame: ScreenToMem casts
        // the chosen index back and MemToScreen selects by it. The tops run 240, 480, 720, 960,
        // 1200, and the last button ends at 1455, inside the frame's 1575.
        optArea.Load(area, frameArea.get())->Move(120, top, 1335, 255);
        top += 240;
    }

    frameMode = Add<Frame>(u"frameMode"_s);
    frameMode->Move(1800, 840, 1215, 1095);
    top = 240;
    for (int16_t mode : {int16_t(gsCommon), int16_t(gsPattern), int16_t(gsRegular)}) {
        // Indexed by the gsMode value in the same way.
        optMode.Load(mode, frameMode.get())->Move(120, top, 975, 255);
        top += 240;
    }

    frameOption = Add<Frame>(u"frameOption"_s);
    frameOption->Move(3120, 840, 1875, 1095);
    chkMatchCase = Add<CheckBox>(u"chkMatchCase"_s, frameOption.get());
    chkMatchCase->Move(120, 240, 1710, 255);
    chkWholeWord = Add<CheckBox>(u"chkWholeWord"_s, frameOption.get());
    chkWholeWord->Move(120, 480, 1710, 255);
    chkIgnoreComment = Add<CheckBox>(u"chkIgnoreComment"_s, frameOption.get());
    chkIgnoreComment->Move(120, 720, 1710, 255);

    cmdSearch = Add<CommandButton>(u"cmdSearch"_s);
    cmdSearch->Move(5100, 120, 1155, 435);
    // Enter starts a search.
    cmdSearch->SetDefault(true);
    cmdReplace = Add<CommandButton>(u"cmdReplace"_s);
    cmdReplace->Move(5100, 600, 1155, 435);
    cmdCancel = Add<CommandButton>(u"cmdCancel"_s);
    cmdCancel->Move(5100, 1080, 1155, 435);
    // RefreshRunState shows the button while a task runs.
    cmdCancel->SetVisible(false);
    lblCurModule = Add<Label>(u"lblCurModule"_s);
    lblCurModule->Move(1800, 2040, 3195, 375);
    // An ampersand in the text shown here stays an ampersand instead of underlining the next
    // letter.
    lblCurModule->SetUseMnemonic(false);

    const QString separator = u"-"_s;
    mnu快捷菜单 = Add<Menu>(u"mnu快捷菜单"_s);
    // Stays out of the menu bar; it serves as the holder of the entries that Form_MouseDown pops
    // up.
    mnu快捷菜单->SetVisible(false);
    mnu显示结果列表 = Add<Menu>(u"mnu显示结果列表"_s, nullptr, mnu快捷菜单.get());
    Add<Menu>(u"mnu_s5"_s, nullptr, mnu快捷菜单.get())->SetCaption(separator);
    mnuToNewTab = Add<Menu>(u"mnuToNewTab"_s, nullptr, mnu快捷菜单.get());
    mnuToCurTab = Add<Menu>(u"mnuToCurTab"_s, nullptr, mnu快捷菜单.get());
    Add<Menu>(u"mnu_s10"_s, nullptr, mnu快捷菜单.get())->SetCaption(separator);
    mnu选项 = Add<Menu>(u"mnu选项"_s, nullptr, mnu快捷菜单.get());
    Add<Menu>(u"mnu_s20"_s, nullptr, mnu快捷菜单.get())->SetCaption(separator);
    mnu关于 = Add<Menu>(u"mnu关于"_s, nullptr, mnu快捷菜单.get());

    // Boxes and captions spaced as the system spaces them, so that the captions fit.
    for (const auto& c : Controls)
        if (c->Widget())
            searchdialog::DialogStyle::ApplyTo(c->Widget());
    // Connected last, because ConnectEvents uses the boxes, buttons and menus made above.
    ConnectEvents();
}

// Ties an event to the write-back of the settings. The connection is kept in mobjControls, so it
// ends with the controls and not with the form.
void frmSearchDialog::Bound(vb::Event<>& event)
{
    mobjControls.push_back(event.Connect([this] {
        if (!mblnLoading)
            ShowingErrors([this] { ScreenToMem(); });
    }));
}

void frmSearchDialog::ConnectEvents()
{
    // The controls are new at each creation, so connections to earlier ones must not pile up.
    mobjControls.clear();
    Bound(chkMatchCase->Click);
    Bound(chkWholeWord->Click);
    Bound(cmbSearch->Change);
    Bound(cmbSearch->Click);
    Bound(cmbReplace->Change);
    Bound(cmbReplace->Click);
    // Not bound like the other boxes: its click works out the next of several states before the
    // settings are written.
    mobjControls.push_back(chkIgnoreComment->Click.Connect([this] { chkIgnoreComment_Click(); }));
    mobjControls.push_back(cmdSearch->Click.Connect([this] { cmdSearch_Click(); }));
    mobjControls.push_back(cmdReplace->Click.Connect([this] { cmdReplace_Click(); }));
    mobjControls.push_back(cmdCancel->Click.Connect([this] { cmdCancel_Click(); }));
    for (ComboBox* combo : {cmbSearch.get(), cmbReplace.get()}) {
        // `combo` is captured by value, so each handler keeps its own box after the loop moves on.
        mobjControls.push_back(combo->OLEDragDrop.Connect(
            [this, combo](vb::forms::DataObject& data, int32_t&, int16_t, int16_t, float, float) {
                ShowingErrors([&] { Combo_OLEDragDrop(*combo, data); });
            }));
    }
    mobjControls.push_back(
        mnu显示结果列表->Click.Connect([this] { ShowingErrors([this] { mnu显示结果列表_Click(); }); }));
    mobjControls.push_back(mnuToNewTab->Click.Connect([this] { ShowingErrors([this] { mnuToNewTab_Click(); }); }));
    mobjControls.push_back(mnuToCurTab->Click.Connect([this] { ShowingErrors([this] { mnuToCurTab_Click(); }); }));
    mobjControls.push_back(mnu选项->Click.Connect([this] { ShowingErrors([this] { mnu选项_Click(); }); }));
    mobjControls.push_back(mnu关于->Click.Connect([this] { ShowingErrors([this] { mnu关于_Click(); }); }));
}

// --- texts ---

void frmSearchDialog::IVersionUI_Update()
{
    LanguageManager& lang = *gobjLanguage();
    SetCaption(lang.GetString(strings::SearchDialogCaption));
    vb::Obj(lblMatch).SetCaption(lang.GetString(strings::SearchFindLabel));
    vb::Obj(lblReplace).SetCaption(lang.GetString(strings::SearchReplaceLabel));
    vb::Obj(frameArea).SetCaption(lang.GetString(strings::SearchAreaFrame));
    optArea(gsCurProcedure).SetCaption(lang.GetString(strings::AreaCurProcedure));
    optArea(gsCurModule).SetCaption(lang.GetString(strings::AreaCurModule));
    optArea(gsCurProject).SetCaption(lang.GetString(strings::AreaCurProject));
    optArea(gsAllProjects).SetCaption(lang.GetString(strings::AreaAllProjects));
    optArea(gsSelection).SetCaption(lang.GetString(strings::AreaSelection));
    vb::Obj(frameMode).SetCaption(lang.GetString(strings::SearchModeFrame));
    optMode(gsCommon).SetCaption(lang.GetString(strings::ModeCommon));
    optMode(gsPattern).SetCaption(lang.GetString(strings::ModePattern));
    optMode(gsRegular).SetCaption(lang.GetString(strings::ModeRegular));
    vb::Obj(frameOption).SetCaption(lang.GetString(strings::SearchOptionsFrame));
    vb::Obj(chkMatchCase).SetCaption(lang.GetString(strings::SearchMatchCase));
    // One check box serves two settings: single line in regular mode, whole word in the others.
    // RefreshControlState makes the same choice when the mode changes, so the two places must
    // agree.
    vb::Obj(chkWholeWord)
        .SetCaption(lang.GetString(vb::Obj(Setting()).menumMode == gsRegular ? strings::SearchSingleLine
                                                                             : strings::SearchWholeWord));
    vb::Obj(chkIgnoreComment).SetCaption(lang.GetString(strings::SearchIgnoreComment));
    vb::Obj(cmdSearch).SetCaption(lang.GetString(strings::SearchButton));
    vb::Obj(cmdReplace).SetCaption(lang.GetString(strings::ReplaceAllButton));
    vb::Obj(cmdCancel).SetCaption(lang.GetString(strings::SearchCancelButton));
    vb::Obj(chkIgnoreComment).SetToolTipText(lang.GetString(strings::SearchCommentOnlyTip));
    vb::Obj(mnu显示结果列表).SetCaption(lang.GetString(strings::SearchMenuShowResultList));
    vb::Obj(mnuToNewTab).SetCaption(lang.GetString(strings::SearchMenuToNewTab));
    vb::Obj(mnuToCurTab).SetCaption(lang.GetString(strings::SearchMenuToCurrentTab));
    vb::Obj(mnu选项).SetCaption(lang.GetString(strings::SearchMenuOptions));
    vb::Obj(mnu关于).SetCaption(lang.GetString(strings::SearchMenuAbout));
}

// --- the binding ---

QString frmSearchDialog::FilterSpecialChar(const QString& text)
{
    // Works on a copy. Line breaks are dropped without a space in their place: "a\r\nb" becomes
    // "ab".
    QString s = text;
    s.remove(u'\r');
    s.remove(u'\n');
    return s;
}

// Copies the controls to the settings. Handlers call it unless mblnLoading is set, and both
// commands call it before they start a task.
void frmSearchDialog::ScreenToMem()
{
    GlobalSetting& s = vb::Obj(Setting());
    // The filtered text goes to the settings alone; the box keeps what the user typed.
    s.mstrSearchStr = FilterSpecialChar(vb::Obj(cmbSearch).Text());
    s.mstrReplaceStr = FilterSpecialChar(vb::Obj(cmbReplace).Text());
    Utilities& u = vb::Obj(gobjUtilities);
    s.menumArea = static_cast<gsArea>(u.GetOptionIndex(optArea));
    s.menumMode = static_cast<gsMode>(u.GetOptionIndex(optMode));
    s.mblnMatchCase = vb::Obj(chkMatchCase).Value() == vb::forms::vbChecked;
    // The mode must be stored before this test, as it decides which flag the check box stands for.
    // The other flag keeps its value.
    if (s.menumMode == gsRegular)
        s.mblnRegSingleLine = vb::Obj(chkWholeWord).Value() == vb::forms::vbChecked;
    else
        s.mblnWholeWord = vb::Obj(chkWholeWord).Value() == vb::forms::vbChecked;
    // The check box value is stored as it is, so the numbers of gsCommentStat must match the
    // states of the box.
    s.menumIgnoreComment = static_cast<gsCommentStat>(vb::Obj(chkIgnoreComment).Value());
    // Comes last because it decides from the settings just written, not from the controls.
    RefreshControlState();
}

void frmSearchDialog::MemToScreen()
{
    // Setting the values below can raise Change and Click; without this flag a half-filled window
    // would be written back over the settings.
    mblnLoading = true;
    GlobalSetting& s = vb::Obj(Setting());
    vb::Obj(s.mcolSearchHistory).FillList(vb::Obj(cmbSearch));
    vb::Obj(s.mcolReplaceHistory).FillList(vb::Obj(cmbReplace));
    // The texts follow the lists, so the stored text stands whatever the filling did to the box.
    cmbSearch->SetText(s.mstrSearchStr);
    cmbReplace->SetText(s.mstrReplaceStr);
    optArea(static_cast<int16_t>(s.menumArea)).SetValue(true);
    optMode(static_cast<int16_t>(s.menumMode)).SetValue(true);
    vb::Obj(chkMatchCase).SetValue(s.mblnMatchCase ? vb::forms::vbChecked : vb::forms::vbUnchecked);
    const bool flag = s.menumMode == gsRegular ? s.mblnRegSingleLine : s.mblnWholeWord;
    vb::Obj(chkWholeWord).SetValue(flag ? vb::forms::vbChecked : vb::forms::vbUnchecked);
    vb::Obj(chkIgnoreComment).SetValue(static_cast<int16_t>(s.menumIgnoreComment));
    // Clicks count on from this field, so it has to follow the value put into the box.
    mintCommentState = static_cast<int16_t>(s.menumIgnoreComment);
    RefreshControlState();
    mblnLoading = false;
}

void frmSearchDialog::RefreshControlState()
{
    GlobalSetting& s = vb::Obj(Setting());
    // An empty search text switches off both commands. Replace also needs regular mode.
    const bool hasText = !s.mstrSearchStr.isEmpty();
    vb::Obj(cmdSearch).SetEnabled(hasText);
    if (s.menumMode == gsRegular) {
        vb::Obj(chkWholeWord).SetCaption(gobjLanguage()->GetString(strings::SearchSingleLine));
        vb::Obj(cmdReplace).SetEnabled(hasText);
    } else {
        vb::Obj(chkWholeWord).SetCaption(gobjLanguage()->GetString(strings::SearchWholeWord));
        vb::Obj(cmdReplace).SetEnabled(false);
    }
}

void frmSearchDialog::chkIgnoreComment_Click()
{
    // SetValue below can raise Click again. The counter is above 0 during that call, so the nested
    // click ends here instead of moving the state on once more.
    if (mblnLoading || mintCommentEntry > 0)
        return;
    // Kept so that the error handler can put the counter back; left at 1, it would make the box
    // deaf to later clicks.
    const int16_t entry = mintCommentEntry;
    vb::CatchAll(
        [this] {
            ++mintCommentEntry;
            // Steps through the states from 0 up to gsCommentOnly and then starts at 0 again. The
            // value the click itself gave the box is overwritten.
            mintCommentState = static_cast<int16_t>((mintCommentState + 1) % (gsCommentOnly + 1));
            vb::Obj(chkIgnoreComment).SetValue(mintCommentState);
            --mintCommentEntry;
            // Runs after the counter is back down, when the box holds its new state.
            ScreenToMem();
        },
        [this, entry] {
            mintCommentEntry = entry;
            vb::Obj(gobjErrorManager).ShowErr();
        });
}

// Moves the current text to the head of the list and rebuilds the stored history from it. With a,
// b, c in the list and b in the box, the list becomes b, a, c.
void frmSearchDialog::UpdateHistory(ComboBox& combo, StringCollection& history)
{
    const QString t = combo.Text();
    // Goes from the end, because a removal shifts the entries behind it and a forward loop would
    // skip one.
    for (int32_t i = combo.ListCount() - 1; i >= 0; --i) {
        if (combo.List(static_cast<int16_t>(i)) == t)
            combo.RemoveItem(static_cast<int16_t>(i));
    }
    combo.AddItem(t, 0);
    history.RemoveAll();
    for (int32_t i = 0; i < combo.ListCount(); ++i)
        history.Add(combo.List(static_cast<int16_t>(i)));
    // Changing the list may disturb the edit text, so it is put back.
    combo.SetText(t);
}

// --- the commands ---

bool frmSearchDialog::NeedsNewPage()
{
    // With no page open a new one is needed even when the setting asks for the current tab.
    return vb::Obj(Setting()).menumSearchTo == stNewTab || vb::Obj(vb::Obj(mobjPageMgr).mcolPages).Count() == 0;
}

void frmSearchDialog::cmdSearch_Click()
{
    ShowingErrors([this] {
        // The task works from the settings, so the window's state goes there first.
        ScreenToMem();
        GlobalSetting& s = vb::Obj(Setting());
        UpdateHistory(vb::Obj(cmbSearch), vb::Obj(s.mcolSearchHistory));
        if (NeedsNewPage())
            vb::Obj(mobjPageMgr).AddNewPage();
        // Run below uses mobjTaskMgr, which must be the task of the page that is active now,
        // possibly one just added.
        WatchActivePageTask();
        // Kept while it runs: the page may be closed from the result window meanwhile.
        const std::shared_ptr<TaskManager> task = mobjTaskMgr;
        vb::Obj(task).Run(ttSearch);
        // Shows the updated histories and settings once the run is over.
        MemToScreen();
    });
}

void frmSearchDialog::cmdReplace_Click()
{
    ShowingErrors([this] {
        // The second button, No, is the default, so a stray Enter changes nothing.
        if (vb::MsgBox(gobjLanguage()->GetString(strings::ConfirmReplaceAll),
                       vb::vbYesNo | vb::vbInformation | vb::vbDefaultButton2) == vb::vbNo)
            return;
        ScreenToMem();
        GlobalSetting& s = vb::Obj(Setting());
        UpdateHistory(vb::Obj(cmbSearch), vb::Obj(s.mcolSearchHistory));
        UpdateHistory(vb::Obj(cmbReplace), vb::Obj(s.mcolReplaceHistory));
        // Replace all runs in a task of its own that belongs to no page. It is watched for the
        // length of the run so that its progress shows and Cancel reaches it.
        const auto task = std::make_shared<TaskManager>();
        WatchTask(task);
        try {
            task->Run(ttReplaceAll);
        } catch (...) {
            // The window goes back to the active page's task on failure too, before the error
            // travels on to ShowingErrors.
            WatchActivePageTask();
            throw;
        }
        WatchActivePageTask();
        MemToScreen();
    });
}

void frmSearchDialog::cmdCancel_Click()
{
    // Only raises a flag on the watched task; the controls come back when that task reports
    // TaskDone.
    ShowingErrors([this] { vb::Obj(mobjTaskMgr).mblnCancel = true; });
}

// --- the window ---

void frmSearchDialog::ShowEx()
{
    // The steps are passed separately, so that an error in one does not hold back the next.
    vb::IgnoreErrors({
        [this] {
            Show(vb::forms::vbModeless);
            if (QWidget* w = Widget()) {
                w->raise();
                w->activateWindow();
            }
        },
        [this] {
            // During a run the search text is left alone: changing it would write new settings
            // under the working task.
            if (!IsTaskRunning())
                PickUpSelection();
        },
        [this] { RefreshRunState(); },
    });
}

void frmSearchDialog::Form_Load()
{
    gobjLanguage()->UpdateUI(this);
    // Must be set before WatchActivePageTask, which asks it for the active page.
    mobjPageMgr = gobjPageManager;
    mobjTabChange = vb::Obj(mobjPageMgr).TabChange.Connect([this] { mobjPageMgr_TabChange(); });
    WatchActivePageTask();
    const vb::ScreenObject& screen = vb::Screen();
    // Centres the window: one 6000 wide on a screen of 19200 gets its left edge at 6600.
    Move((screen.Width() - Width()) / 2, (screen.Height() - Height()) / 2);
    MemToScreen();
    // After MemToScreen, so that text selected in the editor wins over the stored search text.
    PickUpSelection();
    // The dialog may be loaded while the active page's task is running, so the controls start in
    // the state that fits.
    RefreshRunState();
    Utilities& u = vb::Obj(gobjUtilities);
    u.SetZOrder(static_cast<int32_t>(hWnd()), win32::HWND_TOPMOST);
    u.SetParent(static_cast<int32_t>(hWnd()), u.VBHandle(gobjVBE));
}

void frmSearchDialog::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode)
{
    // The close box hides the window and keeps it loaded. Unloads for other reasons go through.
    if (UnloadMode == vb::forms::vbFormControlMenu) {
        Cancel = 1;
        Hide();
    }
}

void frmSearchDialog::Form_Unload()
{
    // The form object survives the unload, so references it kept would hold the task and the page
    // manager alive. mobjEvents stays connected, because the form may be loaded again.
    vb::IgnoreErrors({
        [this] { WatchTask(nullptr); },
        [this] {
            mobjTabChange.Disconnect();
            mobjPageMgr.reset();
        },
        [this] { mobjControls.clear(); },
    });
}

void frmSearchDialog::Form_KeyDown(int16_t& KeyCode, int16_t /*Shift*/)
{
    // Escape hides the dialog and does not unload it, so its contents are still there when it is
    // shown again.
    if (KeyCode == vb::forms::vbKeyEscape)
        HideDialog();
    else if (KeyCode == vb::forms::vbKeyF1)
        vb::Obj(gobjUpdater).GotoProjectSite();
}

void frmSearchDialog::Form_MouseDown(int16_t Button, int16_t /*Shift*/, float /*X*/, float /*Y*/)
{
    if (Button != vb::forms::vbRightButton)
        return;
    // The ticks are taken from the setting at each opening, so they are right even if the setting
    // was changed elsewhere.
    const int32_t target = vb::Obj(Setting()).menumSearchTo;
    vb::Obj(mnuToCurTab).SetChecked(target == stCurrentTab);
    vb::Obj(mnuToNewTab).SetChecked(target == stNewTab);
    PopupMenu(vb::Obj(mnu快捷菜单));
}

void frmSearchDialog::Form_DblClick()
{
    // Fetches the editor's selection again, for a dialog that stayed open while the user selected
    // something else.
    PickUpSelection();
}

void frmSearchDialog::Combo_OLEDragDrop(ComboBox& combo, vb::forms::DataObject& Data)
{
    // Data without a text format is ignored and the box keeps its text.
    if (Data.GetFormat(vb::forms::vbCFText))
        combo.SetText(Data.GetData(vb::forms::vbCFText));
}

void frmSearchDialog::mnu显示结果列表_Click()
{
    vb::Obj(gobjResultWindow).SetVisible(true);
}

void frmSearchDialog::mnuToNewTab_Click()
{
    // The two entries act as a pair, so each handler ticks its own and clears the other. The
    // choice takes effect at the next search, through NeedsNewPage.
    vb::Obj(mnuToNewTab).SetChecked(true);
    vb::Obj(mnuToCurTab).SetChecked(false);
    vb::Obj(Setting()).menumSearchTo = stNewTab;
}

void frmSearchDialog::mnuToCurTab_Click()
{
    vb::Obj(mnuToCurTab).SetChecked(true);
    vb::Obj(mnuToNewTab).SetChecked(false);
    vb::Obj(Setting()).menumSearchTo = stCurrentTab;
}

void frmSearchDialog::mnu选项_Click()
{
    // Modal with this dialog as owner, so it stands in front of it although the dialog is kept
    // topmost.
    frmOption::Instance().Show(vb::forms::vbModal, this);
}

void frmSearchDialog::mnu关于_Click()
{
    frmAbout::Instance().Show(vb::forms::vbModal, this);
}

void frmSearchDialog::HideDialog()
{
    if (Visible())
        Hide();
}

// --- the watched task ---

void frmSearchDialog::WatchTask(const std::shared_ptr<TaskManager>& task)
{
    // For the task already watched nothing changes, so its connections are not made twice.
    if (task == mobjTaskMgr)
        return;
    // The old connections end before the new task is stored, so a late event of the old task
    // cannot change the window.
    mobjTaskEvents.clear();
    mobjTaskMgr = task;
    // Null is a valid argument: no task is watched then, and IsTaskRunning answers false.
    if (!task)
        return;
    mobjTaskEvents.push_back(task->TaskBegin.Connect([this](int32_t tt) { mobjTaskMgr_TaskBegin(tt); }));
    mobjTaskEvents.push_back(task->TaskDone.Connect([this](int32_t tt) { mobjTaskMgr_TaskDone(tt); }));
    mobjTaskEvents.push_back(task->OnScanModule.Connect([this](QString name) { mobjTaskMgr_OnScanModule(name); }));
}

void frmSearchDialog::WatchActivePageTask()
{
    const std::shared_ptr<Page> page = vb::Obj(mobjPageMgr).ActivePage();
    // With no page open the watch ends instead of staying on the task of a closed page.
    WatchTask(page ? page->mobjTask : nullptr);
}

void frmSearchDialog::mobjPageMgr_TabChange()
{
    WatchActivePageTask();
}

void frmSearchDialog::mobjTaskMgr_TaskBegin(int32_t /*TaskType*/)
{
    ShowingErrors([this] {
        // Comes before the hiding, so the dialog is in its running state if it is shown again
        // during the task.
        RefreshRunState();
        if (vb::Obj(Setting()).menumAutoHideSearchDlg == ahWhenTaskBegins)
            HideDialog();
    });
}

void frmSearchDialog::mobjTaskMgr_TaskDone(int32_t /*TaskType*/)
{
    ShowingErrors([this] {
        RefreshRunState();
        // After a cancelled task the dialog stays open, so the user can change the search and try
        // again.
        if (vb::Obj(Setting()).menumAutoHideSearchDlg == ahWhenTaskEnds && !vb::Obj(mobjTaskMgr).mblnCancel)
            HideDialog();
    });
}

void frmSearchDialog::mobjTaskMgr_OnScanModule(const QString& name)
{
    ShowingErrors([&] { vb::Obj(lblCurModule).SetCaption(name); });
}

bool frmSearchDialog::IsTaskRunning()
{
    // False as well when no task is watched.
    return mobjTaskMgr && mobjTaskMgr->Running();
}

void frmSearchDialog::RefreshRunState()
{
    if (IsTaskRunning()) {
        // The order matters: this disables the Cancel button and the module label along with the
        // rest, and the lines below enable those two again.
        EnableAllControls(false);
        vb::Obj(cmdCancel).SetVisible(true);
        cmdCancel->SetEnabled(true);
        vb::Obj(lblCurModule).SetEnabled(true);
        lblCurModule->SetCaption(QString());
    } else {
        // Enables the search and replace buttons too, until RefreshControlState at its end sets
        // them by text and mode.
        EnableAllControls(true);
        vb::Obj(cmdCancel).SetVisible(false);
        vb::Obj(lblCurModule).SetCaption(QString());
    }
}

void frmSearchDialog::EnableAllControls(bool enabled)
{
    // Covers everything made with Add, the menu entries included, so the popup menu cannot change
    // settings during a run.
    for (const auto& c : Controls)
        c->SetEnabled(enabled);
    // The sweep ignores the rules for the single buttons, so they are applied again; without this,
    // Search would be enabled with an empty text.
    if (enabled)
        RefreshControlState();
}

void frmSearchDialog::PickUpSelection()
{
    QString t;
    // Without an active code pane `t` stays empty, and the search text already in the box is kept.
    if (const auto pane = vb::Obj(gobjVBE).ActiveCodePane()) {
        PositionInfo pi;
        pi.GetSelection(pane);
        t = pi.MatchStr();
    }
    if (!t.isEmpty()) {
        // One line becomes the search text. Several lines are taken as the place to search in, so
        // the area switches to the selection and the text stays.
        if (IsSingleLine(t))
            vb::Obj(cmbSearch).SetText(t);
        else
            optArea(gsSelection).SetValue(true);
    }
    ComboBox& search = vb::Obj(cmbSearch);
    // The whole text is selected, so typing replaces it.
    search.SetSelStart(0);
    search.SetSelLength(static_cast<int32_t>(search.Text().size()));
    // During Form_Load the window may not be visible yet, and during a run the box is disabled; in
    // neither case can it take the focus.
    if (Visible() && search.Enabled())
        search.SetFocus();
}

bool frmSearchDialog::IsSingleLine(const QString& text)
{
    // A line break at the very end still counts as one line: "a\r\n" splits into "a" and an empty
    // piece and gives true, while "a\r\nb" gives false. A lone "\n" does not split the text.
    const QStringList pieces = text.split(u"\r\n"_s);
    return pieces.size() == 1 || (pieces.size() == 2 && pieces[1].isEmpty());
}
