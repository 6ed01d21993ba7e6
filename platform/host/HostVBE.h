#pragma once
// The host IDE's object model: projects, components, code modules and panes, windows,
// command bars, events and add-ins, for either flavour of host. Views (the IDE window) follow
// the model through the events below, which are raised after every change.
#include "vbide/VBE.h"
#include "host/HostFlavour.h"
#include "host/ToolDocument.h"
#include "vbrt/Event.h"

#include <functional>
#include <memory>
#include <vector>

namespace vb {
class Error;
}

namespace host {

class HostAddins;
class HostCodeModule;
class HostCodePane;
class HostCommandBarControl;
class HostCommandBars;
class HostEvents;
class HostVBProject;
class HostVBProjects;
class HostWindow;
class HostWindows;

enum class WindowChange {
    Opened,  // a code window opened, a tool window was created
    Closed,  // a code window closed
    Caption,
    Visible,
    State,
    Focus,  // the window took the keyboard focus
};

enum class ControlChange {
    Added,
    Changed,  // caption, visible, enabled
    Deleted,
};

class HostVBE : public vbide::VBE, public std::enable_shared_from_this<HostVBE> {
public:
    static std::shared_ptr<HostVBE> Create(HostFlavour flavour);
    ~HostVBE() override;

    HostFlavour Flavour() const { return m_flavour; }
    QString AddinKeyRoot() const;
    QString AddinsKey() const;

    // The host's object model.
    QString Version() const override;
    std::shared_ptr<vbide::VBProjects> VBProjects() override;
    std::shared_ptr<vbide::VBProject> ActiveVBProject() override;
    void SetActiveVBProject(const std::shared_ptr<vbide::VBProject>& project) override;
    std::shared_ptr<vbide::CodePane> ActiveCodePane() override;
    void SetActiveCodePane(const std::shared_ptr<vbide::CodePane>& pane) override;
    std::shared_ptr<vbide::Window> MainWindow() override;
    std::shared_ptr<vbide::Windows> Windows() override;
    std::shared_ptr<vbide::CommandBars> CommandBars() override;
    std::shared_ptr<vbide::Events> Events() override;
    std::shared_ptr<vbide::Addins> Addins() override;

    // The same objects with the host's own members.
    const std::shared_ptr<HostVBProjects>& Projects() const { return m_projects; }
    const std::shared_ptr<HostWindows>& WindowList() const { return m_windows; }
    const std::shared_ptr<HostWindow>& Main() const { return m_mainWindow; }
    const std::shared_ptr<HostCommandBars>& Bars() const { return m_commandBars; }
    const std::shared_ptr<HostAddins>& AddinList() const { return m_addins; }
    std::shared_ptr<HostCodePane> ActivePane() const;

    // A new, empty project at the end of the project list.
    std::shared_ptr<HostVBProject> AddProject(const QString& name);
    // Loads a project file (.vbp) or a folder of module files (one project named after the
    // folder) and appends it. Raises an error naming the file that cannot be read; a member
    // that cannot be loaded is asked about through `onMemberError` (ProjectFiles::Load).
    std::shared_ptr<HostVBProject> LoadProject(const QString& path,
                                               const std::function<bool(const vb::Error&)>& onMemberError = {});
    void RemoveProject(const std::shared_ptr<HostVBProject>& project);

    void SetDocumentFactory(DocumentFactory factory) { m_documentFactory = std::move(factory); }
    const DocumentFactory& GetDocumentFactory() const { return m_documentFactory; }

    // The window that has the keyboard focus (a code window, a tool window) or nothing.
    std::shared_ptr<HostWindow> FocusedWindow() const { return m_focused.lock(); }

    // What views follow.
    vb::Event<std::shared_ptr<HostCodeModule>, int32_t, int32_t, int32_t>
        LinesChanged;  // module, line, deleted, inserted
    vb::Event<std::shared_ptr<HostCodePane>> SelectionChanged;
    vb::Event<std::shared_ptr<HostCodePane>> TopLineChanged;
    vb::Event<std::shared_ptr<HostCodePane>> ActiveCodePaneChanged;  // nothing when none is left
    vb::Event<std::shared_ptr<HostWindow>, WindowChange> WindowChanged;
    vb::Event<std::shared_ptr<HostCommandBarControl>, ControlChange> CommandBarControlChanged;
    vb::Event<> ProjectsChanged;  // a project or component was added, removed or renamed

    // Used by the model's objects.
    void ShowPane(const std::shared_ptr<HostCodePane>& pane);
    void CloseCodeWindow(const std::shared_ptr<HostCodePane>& pane);
    void FocusWindow(const std::shared_ptr<HostWindow>& window);

private:
    explicit HostVBE(HostFlavour flavour);
    void Init();
    void MakeActive(const std::shared_ptr<HostCodePane>& pane);

    HostFlavour m_flavour;
    std::shared_ptr<HostVBProjects> m_projects;
    std::weak_ptr<HostVBProject> m_activeProject;
    std::shared_ptr<HostWindow> m_mainWindow;
    std::shared_ptr<HostWindows> m_windows;
    std::shared_ptr<HostCommandBars> m_commandBars;
    std::shared_ptr<HostEvents> m_events;
    std::shared_ptr<HostAddins> m_addins;
    // Open code panes, the most recently active last.
    std::vector<std::weak_ptr<HostCodePane>> m_paneOrder;
    std::weak_ptr<HostWindow> m_focused;
    DocumentFactory m_documentFactory;
};

}  // namespace host
