#pragma once
// The search dialog: one instance, made and loaded on first use, shown by the add-in's menu
// button, the show-dialog hotkey and the result window's menu through ShowEx. Closing it from
// its control menu only hides it; it is unloaded at shut-down.
//
// The dialog is bound to the live search condition of GlobalSetting: every change of one of
// its controls is written into the settings at once (ScreenToMem), and MemToScreen fills the
// controls from them. Search runs on the active result page's task, Replace All on a task of
// its own; the dialog follows the task it watches (disabled but for Cancel while it runs).
#include "core/support/IVersionUI.h"

#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "vbrt/Event.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vb::forms {
class CheckBox;
class ComboBox;
class CommandButton;
class DataObject;
class Frame;
class Label;
class Menu;
class OptionButton;
}  // namespace vb::forms

class GlobalSetting;
class PageManager;
class StringCollection;
class TaskManager;

class frmSearchDialog : public vb::forms::Form, public IVersionUI {
public:
    frmSearchDialog();
    ~frmSearchDialog() override;

    // The one instance of this library; it lives as long as the library.
    static frmSearchDialog& Instance();

    // The GlobalSetting singleton.
    std::shared_ptr<GlobalSetting> Setting() const;
    // Shows the dialog modeless and without an owner, loading it the first time, and brings
    // it to the front; picks up the code selection unless a task runs. Ignores every error.
    void ShowEx();
    // Fills the controls from the settings (control events write nothing back meanwhile).
    void MemToScreen();
    // The text with every CR and every LF removed.
    static QString FilterSpecialChar(const QString& text);
    // Writes the controls into the settings.
    void ScreenToMem();

    // IVersionUI: the window's texts in the current UI language.
    void Update() override { IVersionUI_Update(); }

    // The task whose events the dialog follows now, or nothing.
    const std::shared_ptr<TaskManager>& WatchedTask() const { return mobjTaskMgr; }

    // The controls.
    std::shared_ptr<vb::forms::Label> lblMatch;
    std::shared_ptr<vb::forms::ComboBox> cmbSearch;
    std::shared_ptr<vb::forms::Label> lblReplace;
    std::shared_ptr<vb::forms::ComboBox> cmbReplace;
    std::shared_ptr<vb::forms::Frame> frameArea;
    vb::forms::ControlArray<vb::forms::OptionButton> optArea;
    std::shared_ptr<vb::forms::Frame> frameMode;
    vb::forms::ControlArray<vb::forms::OptionButton> optMode;
    std::shared_ptr<vb::forms::Frame> frameOption;
    std::shared_ptr<vb::forms::CheckBox> chkMatchCase;
    std::shared_ptr<vb::forms::CheckBox> chkWholeWord;
    std::shared_ptr<vb::forms::CheckBox> chkIgnoreComment;
    std::shared_ptr<vb::forms::CommandButton> cmdSearch;
    std::shared_ptr<vb::forms::CommandButton> cmdReplace;
    std::shared_ptr<vb::forms::CommandButton> cmdCancel;
    std::shared_ptr<vb::forms::Label> lblCurModule;
    std::shared_ptr<vb::forms::Menu> mnu快捷菜单;
    std::shared_ptr<vb::forms::Menu> mnu显示结果列表;
    std::shared_ptr<vb::forms::Menu> mnuToNewTab;
    std::shared_ptr<vb::forms::Menu> mnuToCurTab;
    std::shared_ptr<vb::forms::Menu> mnu选项;
    std::shared_ptr<vb::forms::Menu> mnu关于;

    // Whether `text` is one line: no CR LF in it, or only one at its very end.
    static bool IsSingleLine(const QString& text);

protected:
    void CreateControls() override;

private:
    void IVersionUI_Update();
    void ConnectEvents();
    // Connects a control event that writes the condition (unless the controls are loading).
    void Bound(vb::Event<>& event);

    // Controls and settings.
    void RefreshControlState();
    void UpdateHistory(vb::forms::ComboBox& combo, StringCollection& history);
    bool NeedsNewPage();

    // Commands.
    void chkIgnoreComment_Click();
    void cmdSearch_Click();
    void cmdReplace_Click();
    void cmdCancel_Click();

    // The window.
    void Form_Load();
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode);
    void Form_Unload();
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift);
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Form_DblClick();
    void Combo_OLEDragDrop(vb::forms::ComboBox& combo, vb::forms::DataObject& Data);
    void mnuToNewTab_Click();
    void mnuToCurTab_Click();
    void mnu显示结果列表_Click();
    void mnu选项_Click();
    void mnu关于_Click();

    // The watched task.
    void WatchTask(const std::shared_ptr<TaskManager>& task);
    void WatchActivePageTask();
    void mobjPageMgr_TabChange();
    void mobjTaskMgr_TaskBegin(int32_t TaskType);
    void mobjTaskMgr_TaskDone(int32_t TaskType);
    void mobjTaskMgr_OnScanModule(const QString& name);
    bool IsTaskRunning();
    void RefreshRunState();
    void EnableAllControls(bool enabled);
    void PickUpSelection();
    void HideDialog();

    std::shared_ptr<TaskManager> mobjTaskMgr;
    std::shared_ptr<PageManager> mobjPageMgr;
    bool mblnLoading = false;
    int16_t mintCommentState = 0;
    // The re-entry counter of the comment check box.
    int16_t mintCommentEntry = 0;

    std::vector<vb::Connection> mobjEvents;    // the window's own events
    std::vector<vb::Connection> mobjControls;  // the controls' events (made at every load)
    std::vector<vb::Connection> mobjTaskEvents;
    vb::Connection mobjTabChange;
};
