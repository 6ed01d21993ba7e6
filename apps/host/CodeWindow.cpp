#include "apps/host/CodeWindow.h"

#include "apps/host/CodeFont.h"
#include "apps/host/ComponentIcons.h"
#include "apps/host/ProcedureBox.h"
#include "apps/host/VbHighlighter.h"
#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostVBComponent.h"
#include "host/HostVBE.h"
#include "host/HostWindow.h"
#include "vbrt/Error.h"
#include "win32/WindowTable.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace ide {
namespace {

// Runs `body` with `flag` set, and clears it again whatever happens.
template <class F>
void With(bool& flag, F body)
{
    // The earlier value is put back rather than false, so a nested call with the same flag does
    // not end the outer one's protection. The exception is passed on for the caller to handle.
    const bool before = flag;
    flag = true;
    try {
        body();
    } catch (...) {
        flag = before;
        throw;
    }
    flag = before;
}

}  // namespace

CodeWindow::CodeWindow(const std::shared_ptr<host::HostVBE>& vbe, std::shared_ptr<host::HostCodePane> pane,
                       QWidget* parent)
    : QMdiSubWindow(parent), m_vbe(vbe), m_pane(std::move(pane))
{
    setAttribute(Qt::WA_DeleteOnClose);
    BuildWidgets();
    if (auto module = m_pane->Module())
        if (auto component = module->Component())
            setWindowIcon(ComponentIcons::ForType(component->Type()));
    resize(720, 460);

    {
        // The module's text, without an undo step of its own.
        m_fromModel = true;
        if (auto module = m_pane->Module()) {
            QStringList lines;
            for (const auto& l : module->StoredLines())
                lines.push_back(l.text);
            m_editor->setPlainText(lines.join(u'\n'));
            m_procedures->ShowProcedures(*module);
        }
        m_fromModel = false;
    }
    ShowCaption();
    ShowModelSelection();
    ShowModelTopLine();

    const win32::HWND h = win32::RegisterWindow(this, QString::fromLatin1(WindowClass));
    win32::SetMessageHandler(h,
                             [this](win32::HWND, win32::UINT message, win32::WPARAM, win32::LPARAM) -> win32::LRESULT {
                                 if (message == WM_ACTIVATECODEWINDOW)
                                     Activate();
                                 return 0;
                             });
    ConnectEditor();
    ConnectModel(*vbe);
}

void CodeWindow::BuildWidgets()
{
    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("CodeEditor"));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setFont(CodeFont::Font());
    m_editor->setTabStopDistance(QFontMetricsF(m_editor->font()).horizontalAdvance(QLatin1Char(' ')) * 4);
    m_editor->setFrameShape(QFrame::NoFrame);
    new VbHighlighter(m_editor->document());
    m_procedures = new ProcedureBox;
    auto* page = new QWidget;
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addStretch();
    bar->addWidget(m_procedures);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_editor, 1);
    setWidget(page);
    connect(m_procedures, &ProcedureBox::GoToLine, this, [this](int32_t line) {
        try {
            m_pane->SetSelection(line, 1, line, 1);
        } catch (const vb::Error&) {
        }
        m_editor->setFocus();
    });
}

void CodeWindow::ConnectEditor()
{
    connect(m_editor->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_fromModel)
            WriteLinesToModel();
    });
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_fromModel)
            WriteSelectionToModel();
        m_procedures->ShowLine(m_editor->textCursor().blockNumber() + 1);
        emit CaretMoved();
    });
    connect(m_editor, &QPlainTextEdit::selectionChanged, this, [this] {
        if (!m_fromModel)
            WriteSelectionToModel();
    });
    connect(m_editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_fromModel) {
            m_pendingTopLine = -1;
            WriteTopLineToModel();
        }
    });
    connect(m_editor->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (m_pendingTopLine >= 0 && m_pendingTopLine <= maximum && m_pendingTopLine == m_pane->TopLine() - 1)
            ShowModelTopLine();
    });
}

void CodeWindow::ConnectModel(host::HostVBE& vbe)
{
    m_linesChanged =
        vbe.LinesChanged.Connect([this](std::shared_ptr<host::HostCodeModule> module, int32_t, int32_t, int32_t) {
            if (module && module == m_pane->Module()) {
                if (!m_toModel) {
                    ShowModelLines();
                    ShowModelSelection();
                }
                m_procedures->ShowProcedures(*module);
                m_procedures->ShowLine(m_editor->textCursor().blockNumber() + 1);
            }
        });
    m_selectionChanged = vbe.SelectionChanged.Connect([this](std::shared_ptr<host::HostCodePane> p) {
        if (!m_toModel && p == m_pane)
            ShowModelSelection();
    });
    m_topLineChanged = vbe.TopLineChanged.Connect([this](std::shared_ptr<host::HostCodePane> p) {
        if (!m_toModel && p == m_pane)
            ShowModelTopLine();
    });
}

// The handlers capture this, and the host can outlive the window, so they must be disconnected
// before the members go.
CodeWindow::~CodeWindow()
{
    m_linesChanged.Disconnect();
    m_selectionChanged.Disconnect();
    m_topLineChanged.Disconnect();
}

win32::HWND CodeWindow::Handle() const
{
    return win32::HandleFromWidget(this);
}

void CodeWindow::ShowCaption()
{
    setWindowTitle(m_pane->CodeWindow()->Caption());
}

void CodeWindow::ModelClosed()
{
    m_modelClosed = true;
    // When closeEvent started the closing, it is still running and finishes the job once it sees
    // m_modelClosed; calling close() here would enter it again.
    if (!m_inClose)
        close();
}

void CodeWindow::Activate()
{
    m_pane->Show();
}

QStringList CodeWindow::ViewLines() const
{
    QStringList lines;
    if (!m_editor)
        return lines;
    const QTextDocument* doc = m_editor->document();
    // An empty QTextDocument still has one blank block. It is reported as no lines, to match a
    // module that stores none.
    if (doc->isEmpty())
        return lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines.push_back(b.text());
    return lines;
}

void CodeWindow::closeEvent(QCloseEvent* event)
{
    if (!m_modelClosed) {
        // The user closes the window: the model closes its code window, which closes this.
        m_inClose = true;
        try {
            m_pane->CodeWindow()->Close();
        } catch (const vb::Error&) {
        }
        m_inClose = false;
    }
    // ModelClosed() sets this flag, during the Close() call above or earlier. If the model did not
    // close its window, the event is ignored and this one stays open. An accepted close also
    // deletes the object, because of WA_DeleteOnClose.
    if (m_modelClosed) {
        QMdiSubWindow::closeEvent(event);
        event->accept();
    } else {
        event->ignore();
    }
}

void CodeWindow::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    WriteVisibleLinesToModel();
}

// Finds the p equal lines at the start and the s equal lines at the end, and edits only what lies
// between, which leaves the rest of the document alone. Going from A B C D to A X D gives p = 1
// and s = 1, so two old lines are replaced by one new line.
void CodeWindow::ShowModelLines()
{
    auto module = m_pane->Module();
    if (!module)
        return;
    QStringList now;
    for (const auto& l : module->StoredLines())
        now.push_back(l.text);
    const QStringList old = ViewLines();
    const qsizetype a = old.size(), b = now.size();
    qsizetype p = 0;
    while (p < a && p < b && old[p] == now[p])
        ++p;
    qsizetype s = 0;
    // The limits a - p and b - p keep the end match from counting lines already matched at the
    // start. For X X against X, p is 1 and s stays 0, so one line is deleted.
    while (s < a - p && s < b - p && old[a - 1 - s] == now[b - 1 - s])
        ++s;
    const qsizetype oldMid = a - p - s, newMid = b - p - s;
    if (oldMid == 0 && newMid == 0)
        return;
    QTextDocument* doc = m_editor->document();
    auto block = [doc](qsizetype n) { return doc->findBlockByNumber(static_cast<int>(n)); };
    With(m_fromModel, [&] {
        QTextCursor c(doc);
        c.beginEditBlock();
        const QString middle = now.mid(p, newMid).join(u'\n');
        if (a == 0) {
            c.insertText(now.join(u'\n'));
        } else if (b == 0) {
            c.select(QTextCursor::Document);
            c.removeSelectedText();
        } else if (oldMid > 0 && newMid > 0) {
            const QTextBlock last = block(p + oldMid - 1);
            c.setPosition(block(p).position());
            // A block's length includes its line separator; the -1 stops before it, so the
            // following line is not joined on.
            c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
            c.insertText(middle);
        } else if (oldMid == 0) {
            // Before an existing line the new text needs a newline after it; at the end of the
            // document it needs one in front.
            if (p < a) {
                c.setPosition(block(p).position());
                c.insertText(middle + u'\n');
            } else {
                c.movePosition(QTextCursor::End);
                c.insertText(u'\n' + middle);
            }
        } else {
            // Lines with others below are removed together with the newline that follows them.
            // Removing the last lines takes the newline before them instead, or a blank line would
            // remain. Block p - 1 exists there, because b is not 0 and every new line was matched
            // at the start.
            if (p + oldMid < a) {
                c.setPosition(block(p).position());
                c.setPosition(block(p + oldMid).position(), QTextCursor::KeepAnchor);
            } else {
                const QTextBlock before = block(p - 1);
                c.setPosition(before.position() + before.length() - 1);
                c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            }
            c.removeSelectedText();
        }
        c.endEditBlock();
    });
}

void CodeWindow::ShowModelSelection()
{
    const auto& s = m_pane->CharSelection();
    QTextDocument* doc = m_editor->document();
    auto position = [doc](int32_t line, int32_t column) {
        QTextBlock b = doc->findBlockByNumber(std::max(line - 1, 0));
        if (!b.isValid())
            b = doc->lastBlock();
        // The pane counts lines and columns from 1. A line past the end falls to the last block
        // and a column past the end to the end of its line: column 10 in "abc" becomes offset 3.
        return b.position() + std::clamp(column - 1, 0, b.length() - 1);
    };
    QTextCursor c(doc);
    c.setPosition(position(s.startLine, s.startColumn));
    c.setPosition(position(s.endLine, s.endColumn), QTextCursor::KeepAnchor);
    With(m_fromModel, [&] { m_editor->setTextCursor(c); });
    emit CaretMoved();
}

void CodeWindow::ShowModelTopLine()
{
    QScrollBar* bar = m_editor->verticalScrollBar();
    const int wanted = m_pane->TopLine() - 1;
    // Before the editor has laid out its lines the scroll range is too short: the line is
    // shown once the range allows it.
    m_pendingTopLine = wanted > bar->maximum() ? wanted : -1;
    With(m_fromModel, [&] { bar->setValue(wanted); });
}

// The counterpart of ShowModelLines: the same comparison, with the module as the old side and the
// editor as the new. An edit that leaves the lines equal makes no call to the module.
void CodeWindow::WriteLinesToModel()
{
    auto module = m_pane->Module();
    if (!module)
        return;
    const auto& old = module->StoredLines();
    const QStringList now = ViewLines();
    const qsizetype a = static_cast<qsizetype>(old.size()), b = now.size();
    qsizetype p = 0;
    while (p < a && p < b && old[static_cast<size_t>(p)].text == now[p])
        ++p;
    qsizetype s = 0;
    while (s < a - p && s < b - p && old[static_cast<size_t>(a - 1 - s)].text == now[b - 1 - s])
        ++s;
    const qsizetype oldMid = a - p - s, newMid = b - p - s;
    if (oldMid == 0 && newMid == 0)
        return;
    const auto line = static_cast<int32_t>(p + 1);
    // The module is given CR LF between lines, while the editor's own text is joined with a single
    // LF.
    const QString middle = now.mid(p, newMid).join(QStringLiteral("\r\n"));
    try {
        With(m_toModel, [&] {
            if (oldMid == 0) {
                module->InsertLines(line, middle);
            } else if (newMid == 0) {
                module->DeleteLines(line, static_cast<int32_t>(oldMid));
            } else {
                if (oldMid > 1)
                    module->DeleteLines(line + 1, static_cast<int32_t>(oldMid - 1));
                module->ReplaceLine(line, middle);
            }
        });
    } catch (const vb::Error&) {
        // The model refused: show what it holds.
        ShowModelLines();
    }
}

void CodeWindow::WriteSelectionToModel()
{
    const QTextCursor c = m_editor->textCursor();
    const QTextDocument* doc = m_editor->document();
    const QTextBlock sb = doc->findBlock(c.selectionStart());
    const QTextBlock eb = doc->findBlock(c.selectionEnd());
    host::HostCodePane::Selection s;
    s.startLine = sb.blockNumber() + 1;
    s.startColumn = c.selectionStart() - sb.position() + 1;
    s.endLine = eb.blockNumber() + 1;
    s.endColumn = c.selectionEnd() - eb.position() + 1;
    With(m_toModel, [&] { m_pane->SetCharSelection(s); });
    WriteTopLineToModel();
}

void CodeWindow::WriteTopLineToModel()
{
    try {
        With(m_toModel, [&] { m_pane->SetTopLine(std::max(m_editor->verticalScrollBar()->value() + 1, 1)); });
    } catch (const vb::Error&) {
    }
}

void CodeWindow::WriteVisibleLinesToModel()
{
    // Both lower limits are 1: the first prevents a division by zero, the second keeps a very low
    // window from reporting no lines. Partly visible lines are not counted: 305 pixels at 20 per
    // line give 15.
    const int lineHeight = std::max(QFontMetrics(m_editor->font()).lineSpacing(), 1);
    m_pane->SetCountOfVisibleLines(std::max(m_editor->viewport()->height() / lineHeight, 1));
}

}  // namespace ide
