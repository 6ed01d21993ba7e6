/*
 * Builds the result document's controls and menus and turns their events into calls on the active
 * page, the page manager, the settings and the preview form. Commands on a page look it up through
 * ActivePage when they run, so the page itself is not stored; only its task is, and
 * mobjPageMgr_TabChange swaps that when the active page has another one. The watched task's begin
 * and end switch the tab bar off and on. CreateControls has to run before the handlers that use
 * the controls, and ILib_Setup before those that need the page manager.
 */
#include "ui/result_window/ResultDialog.h"

#include "core/addin/Globals.h"
#include "core/search/TaskManager.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/settings/SettingEnums.h"
#include "core/support/ErrorManager.h"
#include "resources/StringIds.h"
#include "vbide/Window.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmOption.h"
#include "ui/filter/FilterManager.h"
#include "ui/result_window/Page.h"
#include "ui/result_window/PageCollection.h"
#include "ui/result_window/PageManager.h"
#include "ui/search_dialog/frmCodePreview.h"
#include "ui/search_dialog/frmSearchDialog.h"

#include <functional>

#include "forms/CommonDialog.h"
#include "forms/Constants.h"
#include "forms/DTab.h"
#include "forms/ImageList.h"
#include "forms/Menu.h"
#include "forms/Timer.h"
#include "forms/vbalDTabControl.h"
#include "scripting/FileSystemObject.h"
#include "vbrt/Error.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The icon of the new-tab tab: a black plus sign on a white square with a black frame.
QPixmap PlusImage()
{
    QPixmap image(16, 16);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    // An outline drawn with a one-pixel pen covers one pixel more than its size, so 15 by 15
    // frames all 16 pixels. The plus is two pixels thick (7 and 8) and runs from 4 to 11, which
    // leaves four pixels on each side, frame included.
    p.drawRect(0, 0, 15, 15);
    p.drawLine(4, 7, 11, 7);
    p.drawLine(4, 8, 11, 8);
    p.drawLine(7, 4, 7, 11);
    p.drawLine(8, 4, 8, 11);
    return image;
}

}  // namespace

ResultDialog::ResultDialog() : UserDocument(QStringLiteral("ResultDialog"))
{
    // A key pressed in any of the document's controls reaches the document first.
    SetKeyPreview(true);
    OnEvent(InitProperties, &ResultDialog::UserDocument_InitProperties);
    OnEvent(Resize, &ResultDialog::UserDocument_Resize);
    // The show handler lets its errors go back to the host.
    mobjEvents.push_back(Show.Connect([this] { UserDocument_Show(); }));
    mobjEvents.push_back(KeyDown.Connect(
        [this](int16_t& KeyCode, int16_t Shift) { ShowingErrors([&] { UserDocument_KeyDown(KeyCode, Shift); }); }));
}

ResultDialog::~ResultDialog()
{
    // These three hang on the page manager and on a page's task, which may live longer than the
    // document. Their handlers capture this, so they are cut before the members go.
    vb::Try([this] {
        mconTabChange.Disconnect();
        mconTaskBegin.Disconnect();
        mconTaskDone.Disconnect();
    });
}

void ResultDialog::OnEvent(vb::Event<>& event, void (ResultDialog::*handler)())
{
    // The connection is kept in mobjEvents for the life of the document. This fits only events
    // without arguments; TabClick, TabBarClick and KeyDown carry some and are connected by hand.
    mobjEvents.push_back(event.Connect([this, handler] { ShowingErrors([this, handler] { (this->*handler)(); }); }));
}

std::shared_ptr<vb::forms::Menu> ResultDialog::MenuItem(const QString& name, vb::forms::Menu& parent,
                                                        const QString& caption)
{
    auto item = Add<vb::forms::Menu>(name, nullptr, &parent);
    // Only the separators pass a caption (a dash). The other items stay without one until
    // IVersionUI_Update fills it in for the current language.
    if (!caption.isEmpty())
        item->SetCaption(caption);
    return item;
}

void ResultDialog::CreateControls()
{
    vbalDTabControl1 = Add<vb::forms::vbalDTabControl>(QStringLiteral("vbalDTabControl1"));
    ImageList1 = Add<vb::forms::ImageList>(QStringLiteral("ImageList1"));
    // The only image in the list; UserDocument_InitProperties gives it to the new-tab tab as icon
    // 0.
    ImageList1->ListImages().Add(std::nullopt, QString(), PlusImage());
    CommonDialog1 = Add<vb::forms::CommonDialog>(QStringLiteral("CommonDialog1"));
    TimerRunTask = Add<vb::forms::Timer>(QStringLiteral("TimerRunTask"));
    // Off until mnuRefreshResult_Click starts it; it then fires once, about 10 milliseconds later.
    TimerRunTask->SetEnabled(false);
    TimerRunTask->SetInterval(10);

    const QString separator = QStringLiteral("-");
    mnuResultOption = Add<vb::forms::Menu>(QStringLiteral("mnuResultOption"));
    // The two top-level menus are hidden because they serve only as popups, opened through
    // PopupMenu.
    mnuResultOption->SetVisible(false);
    mnuShowSearchDialog = MenuItem(QStringLiteral("mnuShowSearchDialog"), *mnuResultOption);
    MenuItem(QStringLiteral("mnu_s1"), *mnuResultOption, separator);
    mnuRefreshResult = MenuItem(QStringLiteral("mnuRefreshResult"), *mnuResultOption);
    mnuRefreshResult->SetEnabled(false);
    mnuCancelSearch = MenuItem(QStringLiteral("mnuCancelSearch"), *mnuResultOption);
    mnuCancelSearch->SetEnabled(false);
    MenuItem(QStringLiteral("mnu_s5"), *mnuResultOption, separator);
    mnuCodePreview = MenuItem(QStringLiteral("mnuCodePreview"), *mnuResultOption);
    mnuReplacePreview = MenuItem(QStringLiteral("mnuReplacePreview"), *mnuResultOption);
    // Replace preview depends on code preview, so it stays disabled until mnuCodePreview_Click
    // turns that on.
    mnuReplacePreview->SetEnabled(false);
    MenuItem(QStringLiteral("mnu_s10"), *mnuResultOption, separator);
    mnuSetOption = MenuItem(QStringLiteral("mnuSetOption"), *mnuResultOption);
    MenuItem(QStringLiteral("mnu_s15"), *mnuResultOption, separator);
    mnuResetTab = MenuItem(QStringLiteral("mnuResetTab"), *mnuResultOption);
    mnuSaveAs = MenuItem(QStringLiteral("mnuSaveAs"), *mnuResultOption);
    MenuItem(QStringLiteral("mnu_s20"), *mnuResultOption, separator);
    mnuAbout = MenuItem(QStringLiteral("mnuAbout"), *mnuResultOption);

    mnuTabOption = Add<vb::forms::Menu>(QStringLiteral("mnuTabOption"));
    mnuTabOption->SetVisible(false);
    mnuToNewTab = MenuItem(QStringLiteral("mnuToNewTab"), *mnuTabOption);
    mnuToCurTab = MenuItem(QStringLiteral("mnuToCurTab"), *mnuTabOption);
    MenuItem(QStringLiteral("mnu_s101"), *mnuTabOption, separator);
    mnuCloseTab = MenuItem(QStringLiteral("mnuCloseTab"), *mnuTabOption);
    mnuCloseOtherTabs = MenuItem(QStringLiteral("mnuCloseOtherTabs"), *mnuTabOption);
    mnuCloseAllTabs = MenuItem(QStringLiteral("mnuCloseAllTabs"), *mnuTabOption);

    // A right click on a tab opens the tab menu; on the bar outside the tabs too, but there an
    // error goes back to the tab control.
    mobjEvents.push_back(vbalDTabControl1->TabClick.Connect(
        [this](const std::shared_ptr<vb::forms::DTab>&, int16_t Button, int16_t, float, float) {
            ShowingErrors([&] { vbalDTabControl1_TabClick(Button); });
        }));
    mobjEvents.push_back(vbalDTabControl1->TabBarClick.Connect(
        [this](int16_t Button, int16_t, float, float) { vbalDTabControl1_TabBarClick(Button); }));
    OnEvent(TimerRunTask->TimerEvent, &ResultDialog::TimerRunTask_Timer);
    // Click on the two parent menus is not a command: their handlers bring the enabled and checked
    // states of the items up to date.
    OnEvent(mnuResultOption->Click, &ResultDialog::mnuResultOption_Click);
    OnEvent(mnuTabOption->Click, &ResultDialog::mnuTabOption_Click);
    OnEvent(mnuShowSearchDialog->Click, &ResultDialog::mnuShowSearchDialog_Click);
    OnEvent(mnuRefreshResult->Click, &ResultDialog::mnuRefreshResult_Click);
    OnEvent(mnuCancelSearch->Click, &ResultDialog::mnuCancelSearch_Click);
    OnEvent(mnuCodePreview->Click, &ResultDialog::mnuCodePreview_Click);
    OnEvent(mnuReplacePreview->Click, &ResultDialog::mnuReplacePreview_Click);
    OnEvent(mnuSetOption->Click, &ResultDialog::mnuSetOption_Click);
    OnEvent(mnuResetTab->Click, &ResultDialog::mnuResetTab_Click);
    OnEvent(mnuSaveAs->Click, &ResultDialog::mnuSaveAs_Click);
    OnEvent(mnuAbout->Click, &ResultDialog::mnuAbout_Click);
    OnEvent(mnuToNewTab->Click, &ResultDialog::mnuToNewTab_Click);
    OnEvent(mnuToCurTab->Click, &ResultDialog::mnuToCurTab_Click);
    OnEvent(mnuCloseTab->Click, &ResultDialog::mnuCloseTab_Click);
    OnEvent(mnuCloseOtherTabs->Click, &ResultDialog::mnuCloseOtherTabs_Click);
    OnEvent(mnuCloseAllTabs->Click, &ResultDialog::mnuCloseAllTabs_Click);
}

void ResultDialog::UserDocument_InitProperties()
{
    // The image list is set before the tab that uses its icon. PageManager::Add inserts each
    // page's tab before this one by key, so this tab has to exist before the first page is made.
    vb::Obj(vbalDTabControl1).SetImageList(ImageList1);
    auto tab = vbalDTabControl1->Tabs().Add(PageManager::NewTabKey, QString(), QStringLiteral(" "), 0);
    tab->SetCanClose(false);
}

void ResultDialog::UserDocument_Resize()
{
    vb::Obj(vbalDTabControl1).Move(0, 0, ScaleWidth(), ScaleHeight());
}

void ResultDialog::UserDocument_Show()
{
    gobjLanguage()->UpdateUI(this);
}

void ResultDialog::PopupMenu()
{
    UserDocument::PopupMenu(vb::Obj(mnuResultOption));
}

bool ResultDialog::ShowPreview()
{
    // The check mark of the menu item is itself the stored state; no separate flag has to be kept
    // in step with it.
    return vb::Obj(mnuCodePreview).Checked();
}

int32_t ResultDialog::hwnd()
{
    return static_cast<int32_t>(hWnd());
}

void ResultDialog::IVersionUI_Update()
{
    LanguageManager& lang = *gobjLanguage();
    vb::Obj(mnuShowSearchDialog).SetCaption(lang.GetString(strings::MenuShowSearchDialog));
    vb::Obj(mnuRefreshResult).SetCaption(lang.GetString(strings::MenuRefreshResult));
    vb::Obj(mnuCancelSearch).SetCaption(lang.GetString(strings::MenuCancelSearch));
    vb::Obj(mnuCodePreview).SetCaption(lang.GetString(strings::MenuCodePreview));
    vb::Obj(mnuReplacePreview).SetCaption(lang.GetString(strings::MenuReplacePreview));
    vb::Obj(mnuSetOption).SetCaption(lang.GetString(strings::MenuOptions));
    vb::Obj(mnuResetTab).SetCaption(lang.GetString(strings::MenuClearResults));
    vb::Obj(mnuSaveAs).SetCaption(lang.GetString(strings::MenuSaveResultsAs));
    vb::Obj(mnuAbout).SetCaption(lang.GetString(strings::MenuAbout));
    vb::Obj(mnuToNewTab).SetCaption(lang.GetString(strings::MenuSearchToNewTab));
    vb::Obj(mnuToCurTab).SetCaption(lang.GetString(strings::MenuSearchToCurrentTab));
    vb::Obj(mnuCloseTab).SetCaption(lang.GetString(strings::MenuCloseTab));
    vb::Obj(mnuCloseOtherTabs).SetCaption(lang.GetString(strings::MenuCloseOtherTabs));
    vb::Obj(mnuCloseAllTabs).SetCaption(lang.GetString(strings::MenuCloseAllTabs));
}

void ResultDialog::UserDocument_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    // While a page is active it gets every key, Escape included, and since KeyCode is a reference
    // the page's handler can be given the chance to change it. Only without a page does Escape
    // hide the result window here.
    if (std::shared_ptr<Page> page = vb::Obj(mobjPageMgr).ActivePage())
        page->ProcessKeyDown(KeyCode, Shift);
    else if (KeyCode == vb::forms::vbKeyEscape)
        vb::Obj(gobjResultWindow).SetVisible(false);
}

void ResultDialog::ILib_Setup()
{
    mobjPageMgr = gobjPageManager;
    mconTabChange =
        vb::Obj(mobjPageMgr).TabChange.Connect([this] { ShowingErrors([this] { mobjPageMgr_TabChange(); }); });
}

void ResultDialog::ILib_TearDown()
{
    // Each connection is cut before the object behind it is let go, so no event arrives once
    // mobjPageMgr or mobjTask is empty.
    vb::IgnoreErrors({
        [this] {
            mconTabChange.Disconnect();
            mobjPageMgr.reset();
        },
        [this] {
            mconTaskBegin.Disconnect();
            mconTaskDone.Disconnect();
            mobjTask.reset();
        },
    });
}

// --- the page manager and the watched task ---

void ResultDialog::mobjPageMgr_TabChange()
{
    // ActivePage can itself raise TabChange, when it has to move the selection off the new-tab
    // tab. The nested call then runs to its end first and already watches the right task.
    std::shared_ptr<Page> page = vb::Obj(mobjPageMgr).ActivePage();
    std::shared_ptr<TaskManager> task = page ? page->mobjTask : nullptr;
    // TabChange often comes more than once for one change: PageManager::Add raises it after the
    // selection event may have done so. The same task, or still none, leaves the connections as
    // they are.
    if (task == mobjTask)
        return;
    // The old task is let go before the new one is connected; otherwise a task of a page no longer
    // active could still switch the tab bar.
    mconTaskBegin.Disconnect();
    mconTaskDone.Disconnect();
    mobjTask = task;
    if (!mobjTask)
        return;
    mconTaskBegin =
        mobjTask->TaskBegin.Connect([this](int32_t TaskType) { ShowingErrors([&] { mobjTask_TaskBegin(TaskType); }); });
    mconTaskDone =
        mobjTask->TaskDone.Connect([this](int32_t TaskType) { ShowingErrors([&] { mobjTask_TaskDone(TaskType); }); });
}

void ResultDialog::mobjTask_TaskBegin(int32_t)
{
    vb::Obj(mobjPageMgr).SetBarEnabled(false);
}

void ResultDialog::mobjTask_TaskDone(int32_t TaskType)
{
    // A finished replace-all skips the status update; every other task type refreshes the status
    // of the active page.
    if (TaskType != ttReplaceAll)
        vb::Obj(vb::Obj(mobjPageMgr).ActivePage()).UpdateStatus();
    mobjPageMgr->SetBarEnabled(true);
}

// --- the tab bar ---

void ResultDialog::vbalDTabControl1_TabClick(int16_t Button)
{
    // The clicked tab is not passed on: the commands of this menu work on the selected tab.
    if (Button == vb::forms::vbRightButton)
        UserDocument::PopupMenu(vb::Obj(mnuTabOption));
}

void ResultDialog::vbalDTabControl1_TabBarClick(int16_t Button)
{
    if (Button == vb::forms::vbRightButton)
        UserDocument::PopupMenu(vb::Obj(mnuTabOption));
}

// --- the result-options menu ---

void ResultDialog::mnuResultOption_Click()
{
    Page& page = vb::Obj(vb::Obj(mobjPageMgr).ActivePage());
    const bool running = vb::Obj(page.mobjTask).Running();
    // Refresh and cancel are never enabled together. A running task gives cancel only; an idle one
    // gives refresh if the page's CanRefresh agrees, and otherwise neither.
    mnuRefreshResult->SetEnabled(!running && page.CanRefresh());
    mnuCancelSearch->SetEnabled(running);
}

void ResultDialog::mnuShowSearchDialog_Click()
{
    frmSearchDialog::Instance().ShowEx();
}

void ResultDialog::mnuRefreshResult_Click()
{
    // The search runs from the timer, once the menu has closed.
    vb::Obj(TimerRunTask).SetEnabled(true);
}

void ResultDialog::TimerRunTask_Timer()
{
    // Switched off before the refresh, which makes the timer a one-shot: a tick during a long
    // search would start RefreshResult again.
    vb::Obj(TimerRunTask).SetEnabled(false);
    vb::Obj(vb::Obj(mobjPageMgr).ActivePage()).RefreshResult();
}

void ResultDialog::mnuCancelSearch_Click()
{
    // Only sets a flag on the task, which stops nothing by itself. The tab bar comes back when the
    // task raises TaskDone.
    vb::Obj(vb::Obj(vb::Obj(mobjPageMgr).ActivePage()).mobjTask).mblnCancel = true;
}

void ResultDialog::mnuCodePreview_Click()
{
    mnuCodePreview->SetChecked(!mnuCodePreview->Checked());
    // Keeps the rule that replace preview is never checked while code preview is off. Turning code
    // preview off with both checked clears both, so ApplyPreviewMode arrives at pmOff and not at
    // pmReplace.
    if (mnuCodePreview->Checked()) {
        mnuReplacePreview->SetEnabled(true);
    } else {
        mnuReplacePreview->SetEnabled(false);
        mnuReplacePreview->SetChecked(false);
    }
    ApplyPreviewMode();
}

void ResultDialog::mnuReplacePreview_Click()
{
    mnuReplacePreview->SetChecked(!mnuReplacePreview->Checked());
    ApplyPreviewMode();
}

void ResultDialog::ApplyPreviewMode()
{
    // Replace is tested first because code preview is checked as well whenever it is. Code alone
    // gives pmCode, both give pmReplace, neither gives pmOff.
    const int32_t mode = mnuReplacePreview->Checked() ? pmReplace : mnuCodePreview->Checked() ? pmCode : pmOff;
    frmCodePreview::Instance().SetMode(mode);
}

void ResultDialog::mnuSetOption_Click()
{
    frmOption::Instance().Show(vb::forms::vbModal, this);
}

void ResultDialog::mnuResetTab_Click()
{
    vb::Obj(vb::Obj(mobjPageMgr).ActivePage()).Reset();
}

void ResultDialog::mnuSaveAs_Click()
{
    vb::forms::CommonDialog& dialog = vb::Obj(CommonDialog1);
    LanguageManager& lang = *gobjLanguage();
    dialog.SetFileName(mstrSaveFile);
    // With this set, ShowSave raises an error when the user cancels, which leaves the handler
    // before mstrSaveFile changes or anything is written.
    dialog.SetCancelError(true);
    dialog.SetFilter(lang.GetString(strings::SaveAsFilter));
    dialog.SetDialogTitle(lang.GetString(strings::SaveAsDialogTitle));
    dialog.SetDefaultExt(QStringLiteral(".XML"));
    dialog.ShowSave();
    // The name is remembered whatever its extension and offered again next time. The test below
    // ignores case, so "out.XML" is written, while "out.txt" is only remembered.
    mstrSaveFile = dialog.FileName();
    // Only an xml file is written; any other name writes nothing and reports nothing.
    if (gobjFileSystem()->GetExtensionName(mstrSaveFile).toLower() == QStringLiteral("xml"))
        vb::Obj(vb::Obj(vb::Obj(mobjPageMgr).ActivePage()).mobjFilter).Save(mstrSaveFile);
}

void ResultDialog::mnuAbout_Click()
{
    frmAbout::Instance().Show(vb::forms::vbModal, this);
}

// --- the tab-options menu ---

void ResultDialog::mnuTabOption_Click()
{
    // The new-tab tab has CanClose false, so the close item is disabled while it is selected. The
    // two search targets act as a pair of radio items, read afresh from the setting here.
    mnuCloseTab->SetEnabled(vb::Obj(vb::Obj(vbalDTabControl1).SelectedTab()).CanClose());
    const int32_t searchTo = vb::Obj(gobjSetting).menumSearchTo;
    mnuToCurTab->SetChecked(searchTo == stCurrentTab);
    mnuToNewTab->SetChecked(searchTo == stNewTab);
}

void ResultDialog::mnuToNewTab_Click()
{
    mnuToNewTab->SetChecked(true);
    mnuToCurTab->SetChecked(false);
    // menumSearchTo is what counts; the check marks only mirror it.
    vb::Obj(gobjSetting).menumSearchTo = stNewTab;
}

void ResultDialog::mnuToCurTab_Click()
{
    mnuToCurTab->SetChecked(true);
    mnuToNewTab->SetChecked(false);
    vb::Obj(gobjSetting).menumSearchTo = stCurrentTab;
}

void ResultDialog::mnuCloseTab_Click()
{
    const QString key = vb::Obj(vb::Obj(vbalDTabControl1).SelectedTab()).Key();
    // Not passive: no tab is being closed by the control, so PageManager has to remove it when
    // ItemRemoved arrives.
    vb::Obj(vb::Obj(mobjPageMgr).mcolPages).Remove(key, false);
}

void ResultDialog::mnuCloseOtherTabs_Click()
{
    const QString key = vb::Obj(vb::Obj(vbalDTabControl1).SelectedTab()).Key();
    vb::Obj(vb::Obj(mobjPageMgr).mcolPages).RemoveExcept(key);
}

void ResultDialog::mnuCloseAllTabs_Click()
{
    // The pages go first, each taking its tab along through PageManager, and the window closes
    // only once the collection has been emptied.
    vb::Obj(vb::Obj(mobjPageMgr).mcolPages).RemoveAll();
    vb::Obj(gobjResultWindow).Close();
}
