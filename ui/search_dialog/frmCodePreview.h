#pragma once
// The code preview: a borderless floating window that shows the code around the match under
// the mouse in a result list, the match in red (code preview), or the match followed by its
// replacement in blue (replace preview). One window for the add-in, made on first use and
// unloaded at shut-down; it never takes the focus from the host when the timer or
// UpdatePreviewPos shows it, and it does not follow the change of UI language.
//
// Mode: 0 off, 1 code preview, 2 replace preview. While a mode is on, a 200 ms timer shows or
// hides the window by CanShow. In replace preview the match is also struck through, so that
// it reads as the text the replacement takes the place of.
#include "forms/Form.h"
#include "vbrt/Event.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vb::forms {
class RichTextBox;
class Timer;
}  // namespace vb::forms
namespace vbscript {
class RegExp;
}  // namespace vbscript

class GlobalSetting;
class ICondInfo;
class PositionInfo;

// The window's modes (Mode).
enum PreviewMode : int32_t {
    pmOff = 0,
    pmCode = 1,     // the match in red
    pmReplace = 2,  // the match in red, struck through, followed by its replacement in blue
};

class frmCodePreview : public vb::forms::Form {
public:
    frmCodePreview();
    ~frmCodePreview() override;

    // The one instance of this library; it lives as long as the library.
    static frmCodePreview& Instance();

    int32_t Mode() const { return mintMode; }
    // A mode other than pmOff starts the timer and shows the window; pmOff stops the timer
    // and hides it.
    void SetMode(int32_t value);

    // Fills the box with the lines around the match and marks it by the mode (`cond` is the
    // condition the match was found with), then sizes the window to the text.
    void Update(const std::shared_ptr<PositionInfo>& pi, const std::shared_ptr<ICondInfo>& cond);
    // Whether the window may be seen now.
    bool CanShow();
    // When it may be seen: shows the window without activating it, on top, its left edge 40
    // pixels right of the mouse and its bottom at the mouse.
    void UpdatePreviewPos();

    // The controls.
    std::shared_ptr<vb::forms::RichTextBox> rtPreview;
    std::shared_ptr<vb::forms::Timer> TimerSetVisible;

    // The colours of the preview (OLE colours).
    static constexpr int32_t MatchColor = 0x0000FF;        // red
    static constexpr int32_t ReplacementColor = 0xFF0000;  // blue
    static constexpr int32_t TextColor = 0;                // black

protected:
    void CreateControls() override;
    QWidget* CreateWindow() override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_LostFocus();
    void TimerSetVisible_Timer();
    std::shared_ptr<GlobalSetting> Setting() const;
    void EnsureLoaded();

    int32_t mintMode = 0;
    std::unique_ptr<vbscript::RegExp> mobjRegExp;
    std::vector<vb::Connection> mobjEvents;
    std::vector<vb::Connection> mobjControls;
};
