#pragma once
// A code window: an MDI child of class "VbaWindow", titled with the caption of its host window
// object, that shows and edits one code module. The editor always shows the model: typing
// rewrites the module's changed lines, and a change of the module (an add-in replacing text)
// shows at once; the caret and selection are the code pane's selection, and the first line
// shown is the pane's top line. Message 0x1043 makes the window the active code window.
#include "vbrt/Event.h"
#include "win32/Types.h"

#include <QMdiSubWindow>
#include <QStringList>

#include <memory>

class QPlainTextEdit;

namespace host {
class HostCodePane;
class HostVBE;
}  // namespace host

namespace ide {

class ProcedureBox;

class CodeWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // The message that activates a code window.
    static constexpr win32::UINT WM_ACTIVATECODEWINDOW = 0x1043;
    static constexpr const char* WindowClass = "VbaWindow";

    CodeWindow(const std::shared_ptr<host::HostVBE>& vbe, std::shared_ptr<host::HostCodePane> pane,
               QWidget* parent = nullptr);
    ~CodeWindow() override;

    const std::shared_ptr<host::HostCodePane>& Pane() const { return m_pane; }
    QPlainTextEdit* Editor() const { return m_editor; }
    ProcedureBox* Procedures() const { return m_procedures; }
    win32::HWND Handle() const;

    // Takes the caption of the host window object.
    void ShowCaption();
    // The model closed the window: the view goes.
    void ModelClosed();
    // Makes this the active code window of the model (and so of the view).
    void Activate();

    // The lines as the editor holds them (none for an empty editor).
    QStringList ViewLines() const;

signals:
    // The caret moved (host line and column), for the status bar.
    void CaretMoved();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The steps of the constructor: the editor and the procedure box, the editor's signals
    // that write to the model, the model's events that the window shows.
    void BuildWidgets();
    void ConnectEditor();
    void ConnectModel(host::HostVBE& vbe);
    void ShowModelLines();
    void ShowModelSelection();
    void ShowModelTopLine();
    void WriteLinesToModel();
    void WriteSelectionToModel();
    void WriteTopLineToModel();
    void WriteVisibleLinesToModel();

    std::weak_ptr<host::HostVBE> m_vbe;
    std::shared_ptr<host::HostCodePane> m_pane;
    QPlainTextEdit* m_editor = nullptr;
    ProcedureBox* m_procedures = nullptr;
    vb::Connection m_linesChanged;
    vb::Connection m_selectionChanged;
    vb::Connection m_topLineChanged;
    bool m_fromModel = false;  // the view is being set from the model
    bool m_toModel = false;    // the model is being set from the view
    bool m_modelClosed = false;
    bool m_inClose = false;
    int m_pendingTopLine = -1;  // a top line the scroll range did not allow yet (0-based)
};

}  // namespace ide
