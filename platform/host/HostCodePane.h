#pragma once
#include "vbide/CodePane.h"

namespace host {

class HostCodeModule;
class HostVBE;
class HostWindow;

// The pane of the code window of one module. The selection is kept in character columns and
// given in host columns.
class HostCodePane : public vbide::CodePane, public std::enable_shared_from_this<HostCodePane> {
public:
    static std::shared_ptr<HostCodePane> Create(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostCodeModule> module);

    std::shared_ptr<vbide::CodeModule> CodeModule() override;
    std::shared_ptr<vbide::Window> Window() override;
    void GetSelection(int32_t& startLine, int32_t& startColumn, int32_t& endLine, int32_t& endColumn) override;
    void SetSelection(int32_t startLine, int32_t startColumn, int32_t endLine, int32_t endColumn) override;
    void Show() override;
    int32_t TopLine() override;
    void SetTopLine(int32_t line) override;
    int32_t CountOfVisibleLines() override;

    std::shared_ptr<HostCodeModule> Module() const { return m_module.lock(); }
    const std::shared_ptr<HostWindow>& CodeWindow() const { return m_window; }
    // The selection in character columns (1-based, end exclusive), as a view shows it.
    struct Selection {
        int32_t startLine = 1, startColumn = 1, endLine = 1, endColumn = 1;
    };
    const Selection& CharSelection() const { return m_selection; }
    // Sets the selection in character columns (a view's caret moves).
    void SetCharSelection(const Selection& s);
    void SetCountOfVisibleLines(int32_t count) { m_visibleLines = count; }
    // Keeps the selection and the top line inside the module after an edit.
    void Clamp();

private:
    HostCodePane(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostCodeModule> module);

    std::weak_ptr<HostVBE> m_vbe;
    std::weak_ptr<HostCodeModule> m_module;
    std::shared_ptr<HostWindow> m_window;
    Selection m_selection;
    int32_t m_topLine = 1;
    int32_t m_visibleLines = 30;
};

}  // namespace host
