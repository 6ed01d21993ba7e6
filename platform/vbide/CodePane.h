#pragma once
// The pane of a code window that shows one code module. Columns are host columns.
#include "vbide/HostObject.h"

#include <cstdint>
#include <memory>

namespace vbide {

class CodeModule;
class Window;

class CodePane : public HostObject {
public:
    virtual std::shared_ptr<vbide::CodeModule> CodeModule() = 0;
    virtual std::shared_ptr<vbide::Window> Window() = 0;
    // The selection: its start and its end (the column just after the last selected
    // character); an empty selection is the caret.
    virtual void GetSelection(int32_t& startLine, int32_t& startColumn, int32_t& endLine, int32_t& endColumn) = 0;
    virtual void SetSelection(int32_t startLine, int32_t startColumn, int32_t endLine, int32_t endColumn) = 0;
    // Opens the code window, brings it to the front and makes it the active code pane.
    virtual void Show() = 0;
    virtual int32_t TopLine() = 0;
    virtual void SetTopLine(int32_t line) = 0;
    virtual int32_t CountOfVisibleLines() = 0;
};

}  // namespace vbide
