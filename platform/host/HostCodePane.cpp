#include "host/HostCodePane.h"

#include "host/HostCodeModule.h"
#include "host/HostColumns.h"
#include "host/HostError.h"
#include "host/HostVBComponent.h"
#include "host/HostVBComponents.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "host/HostWindow.h"

#include <algorithm>

namespace host {

HostCodePane::HostCodePane(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostCodeModule> module)
    : m_vbe(std::move(vbe)), m_module(std::move(module))
{
}

std::shared_ptr<HostCodePane> HostCodePane::Create(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostCodeModule> module)
{
    // The constructor is private, so make_shared cannot be used. The window is made afterwards
    // because it needs a shared pointer to the finished pane.
    std::shared_ptr<HostCodePane> pane(new HostCodePane(vbe, module));
    pane->m_window = std::make_shared<HostWindow>(vbe, vbide::vbext_wt_CodeWindow, QString());
    pane->m_window->SetPane(pane);
    // The caption is worked out at each call, so it follows renames. The module is captured
    // weakly, so the window does not keep it alive.
    pane->m_window->SetCaptionSource([module] {
        // "Project - Component (Code)", the way the host titles a code window.
        auto m = module.lock();
        auto c = m ? m->Component() : nullptr;
        if (!c)
            return QStringLiteral("(Code)");
        auto components = std::static_pointer_cast<HostVBComponents>(c->Collection());
        auto project = components ? components->Project() : nullptr;
        return (project ? project->Name() + QStringLiteral(" - ") : QString()) + c->Name() + QStringLiteral(" (Code)");
    });
    return pane;
}

std::shared_ptr<vbide::CodeModule> HostCodePane::CodeModule()
{
    return m_module.lock();
}

std::shared_ptr<vbide::Window> HostCodePane::Window()
{
    return m_window;
}

void HostCodePane::GetSelection(int32_t& startLine, int32_t& startColumn, int32_t& endLine, int32_t& endColumn)
{
    auto module = m_module.lock();
    startLine = m_selection.startLine;
    endLine = m_selection.endLine;
    // Without lines there is no text to convert against, so the stored columns are returned as
    // they are.
    if (!module || module->CountOfLines() == 0) {
        startColumn = m_selection.startColumn;
        endColumn = m_selection.endColumn;
        return;
    }
    // Stored columns start at 1 and indexes at 0, hence the minus 1. LineAt does no range check
    // and relies on Clamp having run after the last edit.
    startColumn = HostColumns::ColumnOfIndex(module->LineAt(startLine), m_selection.startColumn - 1);
    endColumn = HostColumns::ColumnOfIndex(module->LineAt(endLine), m_selection.endColumn - 1);
}

void HostCodePane::SetSelection(int32_t startLine, int32_t startColumn, int32_t endLine, int32_t endColumn)
{
    auto module = m_module.lock();
    if (!module)
        RaiseHostError(vb::rt::ObjectNotSet, QStringLiteral("the code pane's module is gone"));
    const int32_t n = std::max(module->CountOfLines(), 1);
    auto checkLine = [&](int32_t line) {
        if (line < 1 || line > n)
            RaiseHostError(
                vb::rt::InvalidProcedureCall,
                QStringLiteral("SetSelection: line %1 is outside the module's lines 1 to %2").arg(line).arg(n));
    };
    checkLine(startLine);
    checkLine(endLine);
    if (startColumn < 1 || endColumn < 1)
        RaiseHostError(
            vb::rt::InvalidProcedureCall,
            QStringLiteral("SetSelection: the columns %1 and %2 must be 1 or more").arg(startColumn).arg(endColumn));
    if (endLine < startLine || (endLine == startLine && endColumn < startColumn)) {
        std::swap(startLine, endLine);
        std::swap(startColumn, endColumn);
    }
    Selection s;
    s.startLine = startLine;
    s.endLine = endLine;
    if (module->CountOfLines() == 0) {
        s.startColumn = s.endColumn = 1;
    } else {
        s.startColumn = static_cast<int32_t>(HostColumns::IndexOfColumn(module->LineAt(startLine), startColumn)) + 1;
        s.endColumn = static_cast<int32_t>(HostColumns::IndexOfColumn(module->LineAt(endLine), endColumn)) + 1;
    }
    SetCharSelection(s);
}

void HostCodePane::SetCharSelection(const Selection& s)
{
    m_selection = s;
    // Must come before the scrolling: SetTopLine raises an error for a line outside the module,
    // and the clamped start line cannot be one.
    Clamp();
    // The host scrolls the selection's start into view.
    if (m_selection.startLine < m_topLine || m_selection.startLine >= m_topLine + std::max(m_visibleLines, 1))
        SetTopLine(std::max(1, m_selection.startLine - std::max(m_visibleLines, 1) / 2));
    if (auto vbe = m_vbe.lock())
        vbe->SelectionChanged(shared_from_this());
}

void HostCodePane::Clamp()
{
    auto module = m_module.lock();
    const int32_t n = module ? module->CountOfLines() : 0;
    auto clampPoint = [&](int32_t& line, int32_t& column) {
        line = std::clamp(line, 1, std::max(n, 1));
        const int32_t len = n ? static_cast<int32_t>(module->LineAt(line).text.size()) : 0;
        // Length plus 1 is allowed: it is the caret position behind the last character.
        column = std::clamp(column, 1, len + 1);
    };
    clampPoint(m_selection.startLine, m_selection.startColumn);
    clampPoint(m_selection.endLine, m_selection.endColumn);
    m_topLine = std::clamp(m_topLine, 1, std::max(n, 1));
}

void HostCodePane::Show()
{
    if (auto vbe = m_vbe.lock())
        vbe->ShowPane(shared_from_this());
}

int32_t HostCodePane::TopLine()
{
    return m_topLine;
}

void HostCodePane::SetTopLine(int32_t line)
{
    auto module = m_module.lock();
    const int32_t n = module ? std::max(module->CountOfLines(), 1) : 1;
    if (line < 1 || line > n)
        RaiseHostError(vb::rt::InvalidProcedureCall,
                       QStringLiteral("TopLine: line %1 is outside the module's lines 1 to %2").arg(line).arg(n));
    if (line == m_topLine)
        return;
    m_topLine = line;
    if (auto vbe = m_vbe.lock())
        vbe->TopLineChanged(shared_from_this());
}

int32_t HostCodePane::CountOfVisibleLines()
{
    return m_visibleLines;
}

}  // namespace host
