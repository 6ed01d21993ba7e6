#pragma once
// The options dialog: on four tabs it edits the update check's schedule and sensitivity, the
// code preview's line count, when the search dialog hides itself, where new searches put
// their results, whether a located match maximises its code window, the style sheet of the
// result lines, the hotkeys and the UI language.
//
// It keeps no values of its own: it loads them from the objects it edits (GlobalSetting,
// Updater, the hotkey manager of HotkeyProxy, LanguageManager) when it opens and writes them
// back only when OK closes it. Apply sets the style sheet at once; hotkey edits go to the
// manager at once and are discarded when the dialog closes any other way. Shown modally with
// frmOption::Instance().Show(vbModal, owner); it is unloaded when it closes.
#include "core/support/IVersionUI.h"

#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "vbrt/Event.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vb::forms {
class CheckBox;
class ComboBox;
class CommandButton;
class Control;
class Frame;
class Label;
class OptionButton;
class SSTab;
class Slider;
class TextBox;
}  // namespace vb::forms
namespace keyloom {
class IHotkeyEditor;
}  // namespace keyloom

class frmOption : public vb::forms::Form, public IVersionUI {
public:
    frmOption();
    ~frmOption() override;

    // The one instance of this library; it lives as long as the library.
    static frmOption& Instance();

    // IVersionUI: every caption of the dialog in the current UI language.
    void Update() override { IVersionUI_Update(); }

    // The text of the selected item of a list, or an empty text when no item (or an index
    // outside the list) is selected.
    template <class List>
    static QString GetListText(const List& list)
    {
        const auto index = list.ListIndex();
        if (index < 0 || index >= list.ListCount())
            return QString();
        return list.List(index);
    }

    // The controls, made at every load.
    std::shared_ptr<vb::forms::SSTab> SSTab设定;
    // General
    std::shared_ptr<vb::forms::Frame> Frame更新;
    std::shared_ptr<vb::forms::CommandButton> cmd检查更新;
    std::shared_ptr<vb::forms::Frame> Frame自动检查更新;
    vb::forms::ControlArray<vb::forms::OptionButton> optInterval{*this, QStringLiteral("optInterval")};
    std::shared_ptr<vb::forms::Slider> Slider灵敏度;
    std::shared_ptr<vb::forms::Label> lbl灵敏度;
    std::shared_ptr<vb::forms::Frame> Frame代码预览;
    std::shared_ptr<vb::forms::Label> lbl预览行数;
    std::shared_ptr<vb::forms::TextBox> txt预览行数;
    std::shared_ptr<vb::forms::CommandButton> cmd恢复默认预览行数;
    std::shared_ptr<vb::forms::Frame> Frame自动隐藏搜索框;
    vb::forms::ControlArray<vb::forms::OptionButton> optAutoHideSearchDlg{*this,
                                                                          QStringLiteral("optAutoHideSearchDlg")};
    std::shared_ptr<vb::forms::Frame> Frame默认搜索位置;
    vb::forms::ControlArray<vb::forms::OptionButton> opt默认搜索位置{*this, QStringLiteral("opt默认搜索位置")};
    std::shared_ptr<vb::forms::Frame> Frame定位选项;
    std::shared_ptr<vb::forms::CheckBox> chk定位时将代码窗口最大化;
    // Filter
    std::shared_ptr<vb::forms::TextBox> TextXsl;
    std::shared_ptr<vb::forms::CommandButton> cmd应用过滤器;
    std::shared_ptr<vb::forms::CommandButton> cmd重置过滤器;
    std::shared_ptr<vb::forms::CommandButton> cmd过滤器帮助;
    // Hotkey: the hotkey component's editor control, and its editing interface.
    std::shared_ptr<vb::forms::Control> Keyloom1;
    std::shared_ptr<keyloom::IHotkeyEditor> Keyloom1Editor;
    // Language
    std::shared_ptr<vb::forms::Frame> Frame选择语言;
    std::shared_ptr<vb::forms::ComboBox> Combo语言;
    // Below the tabs
    std::shared_ptr<vb::forms::CommandButton> cmd确定;
    std::shared_ptr<vb::forms::CommandButton> cmd取消;

    // The tabs, in order.
    static constexpr int16_t TabGeneral = 0;
    static constexpr int16_t TabFilter = 1;
    static constexpr int16_t TabHotkey = 2;
    static constexpr int16_t TabLanguage = 3;

protected:
    void CreateControls() override;

private:
    void IVersionUI_Update();
    void Form_Load();
    void Form_Unload(int16_t& Cancel);
    void LoadOptions();
    void SaveOptions();
    void UpdateSensitivityLabel();

    void cmd确定_Click();
    void cmd取消_Click();
    void cmd应用过滤器_Click();
    void cmd重置过滤器_Click();
    void cmd过滤器帮助_Click();
    void cmd恢复默认预览行数_Click();
    void cmd检查更新_Click();

    // Option buttons 0..count-1 of a frame, stacked from `top`.
    void LoadOptionButtons(vb::forms::ControlArray<vb::forms::OptionButton>& array, int16_t count,
                           vb::forms::Control* frame, int32_t left, int32_t top, int32_t width);

    std::vector<vb::Connection> mobjFormEvents;
    std::vector<vb::Connection> mobjControlEvents;
};
