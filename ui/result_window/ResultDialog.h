#pragma once
// The document of the host's result tool window: the tab control that holds a tab for every
// result page and the permanent new-tab tab, the result-options and tab-options popup menus,
// and what the pages, the page manager and the code preview need of it (IResultListDoc).
#include "core/support/ILib.h"
#include "core/support/IResultListDoc.h"
#include "core/support/IVersionUI.h"
#include "core/support/ObjStat.h"

#include "com/IDispatchLike.h"
#include "forms/UserDocument.h"
#include "vbrt/Event.h"

#include <memory>
#include <vector>

namespace vb::forms {
class CommonDialog;
class DTab;
class ImageList;
class Menu;
class Timer;
class vbalDTabControl;
}  // namespace vb::forms

class PageManager;
class TaskManager;

class ResultDialog : public com::IDispatchLike,
                     public vb::forms::UserDocument,
                     public ILib,
                     public IVersionUI,
                     public IResultListDoc {
    ObjStatEntry mobjStat{"ResultDialog"};

public:
    ResultDialog();
    ~ResultDialog() override;

    // IResultListDoc.
    vb::forms::ControlCollection& Controls() override { return UserDocument::Controls; }
    void PopupMenu() override;
    bool ShowPreview() override;
    int32_t hwnd() override;
    std::shared_ptr<vb::forms::vbalDTabControl> TabControl() override { return vbalDTabControl1; }

    // IVersionUI: the captions of the fourteen menu items.
    void Update() override { IVersionUI_Update(); }

    // ILib: Setup takes the page manager; TearDown lets go of it and of the watched task.
    void Setup() override { ILib_Setup(); }
    void TearDown() override { ILib_TearDown(); }

    // The controls.
    std::shared_ptr<vb::forms::vbalDTabControl> vbalDTabControl1;
    std::shared_ptr<vb::forms::ImageList> ImageList1;
    std::shared_ptr<vb::forms::CommonDialog> CommonDialog1;
    std::shared_ptr<vb::forms::Timer> TimerRunTask;
    std::shared_ptr<vb::forms::Menu> mnuResultOption;
    std::shared_ptr<vb::forms::Menu> mnuShowSearchDialog;
    std::shared_ptr<vb::forms::Menu> mnuRefreshResult;
    std::shared_ptr<vb::forms::Menu> mnuCancelSearch;
    std::shared_ptr<vb::forms::Menu> mnuCodePreview;
    std::shared_ptr<vb::forms::Menu> mnuReplacePreview;
    std::shared_ptr<vb::forms::Menu> mnuSetOption;
    std::shared_ptr<vb::forms::Menu> mnuResetTab;
    std::shared_ptr<vb::forms::Menu> mnuSaveAs;
    std::shared_ptr<vb::forms::Menu> mnuAbout;
    std::shared_ptr<vb::forms::Menu> mnuTabOption;
    std::shared_ptr<vb::forms::Menu> mnuToNewTab;
    std::shared_ptr<vb::forms::Menu> mnuToCurTab;
    std::shared_ptr<vb::forms::Menu> mnuCloseTab;
    std::shared_ptr<vb::forms::Menu> mnuCloseOtherTabs;
    std::shared_ptr<vb::forms::Menu> mnuCloseAllTabs;

    // The page manager while set up.
    const std::shared_ptr<PageManager>& PageMgr() const { return mobjPageMgr; }
    // The task manager of the active page, watched for its begin and end; nothing without a page.
    const std::shared_ptr<TaskManager>& WatchedTask() const { return mobjTask; }
    // The file name the last Save As chose (empty before the first).
    const QString& LastSaveFile() const { return mstrSaveFile; }

protected:
    void CreateControls() override;

private:
    void IVersionUI_Update();
    void ILib_Setup();
    void ILib_TearDown();
    void UserDocument_InitProperties();
    void UserDocument_Resize();
    void UserDocument_Show();
    void UserDocument_KeyDown(int16_t& KeyCode, int16_t Shift);
    void mobjPageMgr_TabChange();
    void mobjTask_TaskBegin(int32_t TaskType);
    void mobjTask_TaskDone(int32_t TaskType);
    void vbalDTabControl1_TabClick(int16_t Button);
    void vbalDTabControl1_TabBarClick(int16_t Button);
    void TimerRunTask_Timer();
    void mnuResultOption_Click();
    void mnuTabOption_Click();
    void mnuShowSearchDialog_Click();
    void mnuRefreshResult_Click();
    void mnuCancelSearch_Click();
    void mnuCodePreview_Click();
    void mnuReplacePreview_Click();
    void mnuSetOption_Click();
    void mnuResetTab_Click();
    void mnuSaveAs_Click();
    void mnuAbout_Click();
    void mnuToNewTab_Click();
    void mnuToCurTab_Click();
    void mnuCloseTab_Click();
    void mnuCloseOtherTabs_Click();
    void mnuCloseAllTabs_Click();
    void ApplyPreviewMode();
    // Connects a handler that shows its errors.
    void OnEvent(vb::Event<>& event, void (ResultDialog::*handler)());
    std::shared_ptr<vb::forms::Menu> MenuItem(const QString& name, vb::forms::Menu& parent,
                                              const QString& caption = {});

    std::shared_ptr<PageManager> mobjPageMgr;
    std::shared_ptr<TaskManager> mobjTask;
    QString mstrSaveFile;
    std::vector<vb::Connection> mobjEvents;
    vb::Connection mconTabChange;
    vb::Connection mconTaskBegin;
    vb::Connection mconTaskDone;
};
