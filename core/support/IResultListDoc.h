#pragma once
// What the result window's document offers the pages, the page manager and the code preview.
#include <cstdint>
#include <memory>

namespace vb::forms {
class ControlCollection;
class vbalDTabControl;
}  // namespace vb::forms

class IResultListDoc {
public:
    virtual ~IResultListDoc() = default;
    // The document's controls, to which a page adds its panel, label and list.
    virtual vb::forms::ControlCollection& Controls() = 0;
    // Shows the result-options menu at the mouse position.
    virtual void PopupMenu() = 0;
    // True while the code-preview menu item bears its check mark.
    virtual bool ShowPreview() = 0;
    // The document's window handle.
    virtual int32_t hwnd() = 0;
    // The document's tab control.
    virtual std::shared_ptr<vb::forms::vbalDTabControl> TabControl() = 0;
};
