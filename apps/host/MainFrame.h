#pragma once
// The IDE's main frame (window class "wndclass_desked_gsk"), titled from the open project as
// the host titles it; its MDI client (class "MDIClient") holds the code windows; the project
// list and the add-ins' tool windows dock around it; the menu bar holds File, Edit, View, the
// "Add-Ins" command bar and Window. The frame is a view of the host's object model: it opens,
// closes, activates and retitles its windows as the model says, and tells the model what the
// user did.
#include "vbrt/Event.h"

#include <QMainWindow>

#include <map>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace host {
class HostCodePane;
class HostVBE;
class HostWindow;
}  // namespace host

namespace ide {

class CodeWindow;
class CommandBarMenu;
class Ide;
class ProjectExplorer;
class ToolWindowDock;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* WindowClass = "wndclass_desked_gsk";
    static constexpr const char* MdiClientClass = "MDIClient";

    MainFrame(Ide& ide, const std::shared_ptr<host::HostVBE>& vbe, QWidget* parent = nullptr);
    ~MainFrame() override;

    QMdiArea* MdiArea() const { return m_mdi; }
    ProjectExplorer* Explorer() const { return m_explorer; }
    CommandBarMenu* AddInsMenu() const { return m_addInsMenu; }
    QDockWidget* ExplorerDock() const { return m_explorerDock; }
    // The view of a code pane's window, of a tool window; nullptr when there is none.
    CodeWindow* CodeWindowOf(const std::shared_ptr<host::HostCodePane>& pane) const;
    ToolWindowDock* DockOf(const std::shared_ptr<host::HostWindow>& window) const;
    // The title the frame takes from the open project.
    QString Title() const;
    // The menu command of that object name ("FileOpen", "FileSave", "FileSaveAll", "FileExit",
    // "WindowCascade"...), for the program and its tests.
    QAction* Command(const QString& name) const;

    // The commands.
    void OpenProjectDialog();
    void OpenFolderDialog();
    void SaveActiveProject();
    void SaveAll();
    void RunAddInManager();

signals:
    // The frame has closed for good (the IDE is ending).
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The steps of the constructor: the code windows' area, the project explorer and the
    // status line; the menus; the frame's own signals; the model's events it follows.
    void BuildWidgets();
    void BuildMenus();
    void BuildFileMenu();
    void BuildEditMenu();
    void BuildViewMenu();
    void BuildHelpMenu();
    void ConnectFrame();
    void ConnectModel(host::HostVBE& vbe);
    void UpdateTitle();
    void UpdateCaret();
    void OnWindowChanged(const std::shared_ptr<host::HostWindow>& window, int change);
    void OnCodeWindowChanged(const std::shared_ptr<host::HostWindow>& window, int change);
    void OnToolWindowChanged(const std::shared_ptr<host::HostWindow>& window, int change);
    void OnActivePaneChanged(const std::shared_ptr<host::HostCodePane>& pane);
    void OpenCodeWindow(const std::shared_ptr<host::HostWindow>& window);
    void OpenToolWindow(const std::shared_ptr<host::HostWindow>& window);
    void CloseToolWindow(const std::shared_ptr<host::HostWindow>& window);
    void RememberDock(ToolWindowDock* dock);
    void FillWindowMenu();
    QAction* AddCommand(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key = {});

    Ide& m_ide;
    std::weak_ptr<host::HostVBE> m_vbe;
    QMdiArea* m_mdi = nullptr;
    ProjectExplorer* m_explorer = nullptr;
    QDockWidget* m_explorerDock = nullptr;
    CommandBarMenu* m_addInsMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QLabel* m_caret = nullptr;
    std::map<std::shared_ptr<host::HostWindow>, CodeWindow*> m_codeWindows;
    std::map<std::shared_ptr<host::HostWindow>, ToolWindowDock*> m_docks;
    vb::Connection m_windowChanged;
    vb::Connection m_activePaneChanged;
    vb::Connection m_projectsChanged;
    vb::Connection m_selectionChanged;
    bool m_activating = false;
    bool m_closed = false;
};

}  // namespace ide
