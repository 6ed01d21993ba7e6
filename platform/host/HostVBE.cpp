/*
 * Builds the IDE's object model and keeps its projects, code panes, active project and focus in
 * step. Create constructs the object and then runs Init, which makes the child objects. Showing a
 * pane passes through ShowPane, MakeActive and FocusWindow, while closing one undoes its entries
 * in the window list, the pane order and the focus. The methods change the state first and raise
 * the matching event afterwards, so handlers that query the model see the new state.
 */
#include "host/HostVBE.h"

#include "host/HostAddins.h"
#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostCommandBar.h"
#include "host/HostCommandBarControls.h"
#include "host/HostCommandBars.h"
#include "host/HostError.h"
#include "host/HostEvents.h"
#include "host/HostVBComponent.h"
#include "host/HostVBComponents.h"
#include "host/HostVBProject.h"
#include "host/HostVBProjects.h"
#include "host/HostWindow.h"
#include "host/HostWindows.h"
#include "host/ProjectFiles.h"

#include <algorithm>

namespace host {

HostVBE::HostVBE(HostFlavour flavour) : m_flavour(flavour)
{
}

HostVBE::~HostVBE() = default;

std::shared_ptr<HostVBE> HostVBE::Create(HostFlavour flavour)
{
    std::shared_ptr<HostVBE> vbe(new HostVBE(flavour));
    vbe->Init();
    return vbe;
}

void HostVBE::Init()
{
    // Inside the constructor this would be empty, because no shared_ptr owns the object yet. That
    // is why Init runs as a separate step after construction.
    std::weak_ptr<HostVBE> self = weak_from_this();
    m_projects = std::make_shared<HostVBProjects>(self);
    m_windows = std::make_shared<HostWindows>(self);
    // The main window is kept in its own member and is not appended to m_windows here.
    m_mainWindow = std::make_shared<HostWindow>(self, vbide::vbext_wt_MainWindow, MainWindowCaption(m_flavour));
    m_mainWindow->SetVisibleFlag(true);
    m_mainWindow->SetWindowState(vbide::vbext_ws_Normal);
    m_commandBars = std::make_shared<HostCommandBars>(self);
    m_commandBars->Add(QStringLiteral("Menu Bar"));
    m_commandBars->Add(QStringLiteral("Standard"));
    auto addIns = m_commandBars->Add(QStringLiteral("Add-Ins"));
    // The host's own entry; the IDE window gives it its action.
    addIns->ControlList()->AddButton(QStringLiteral("&Add-In Manager..."));
    m_events = std::make_shared<HostEvents>();
    m_addins = std::make_shared<HostAddins>();
}

QString HostVBE::AddinKeyRoot() const
{
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // argument, and hides the free function.
    return host::AddinKeyRoot(m_flavour);
}

QString HostVBE::AddinsKey() const
{
    return host::AddinsKey(m_flavour);
}

QString HostVBE::Version() const
{
    return HostVersion(m_flavour);
}

std::shared_ptr<vbide::VBProjects> HostVBE::VBProjects()
{
    return m_projects;
}

std::shared_ptr<vbide::VBProject> HostVBE::ActiveVBProject()
{
    // The active project is held weakly, so it can expire. The first project in the list then
    // stands in: with A and B open and none chosen, the result is A, and with no projects it is
    // null.
    if (auto p = m_activeProject.lock())
        return p;
    if (!m_projects->List().empty())
        return m_projects->List().front();
    return nullptr;
}

void HostVBE::SetActiveVBProject(const std::shared_ptr<vbide::VBProject>& project)
{
    auto own = std::dynamic_pointer_cast<HostVBProject>(project);
    // A null pointer and an object of another class both fail the cast above, so they end in the
    // same error as a project that is not in the list.
    if (!own || std::find(m_projects->List().begin(), m_projects->List().end(), own) == m_projects->List().end())
        RaiseHostError(vb::rt::InvalidProcedureCall, QStringLiteral("the project is not open in this host"));
    if (m_activeProject.lock() == own)
        return;
    m_activeProject = own;
    ProjectsChanged();
}

std::shared_ptr<HostCodePane> HostVBE::ActivePane() const
{
    // The most recently active pane is at the back, so the walk runs backwards. Expired entries
    // are passed over but not removed, as this method is const: for A, B and an expired entry the
    // result is B.
    for (auto it = m_paneOrder.rbegin(); it != m_paneOrder.rend(); ++it)
        if (auto p = it->lock())
            return p;
    return nullptr;
}

std::shared_ptr<vbide::CodePane> HostVBE::ActiveCodePane()
{
    return ActivePane();
}

void HostVBE::SetActiveCodePane(const std::shared_ptr<vbide::CodePane>& pane)
{
    auto own = std::dynamic_pointer_cast<HostCodePane>(pane);
    if (!own)
        RaiseHostError(vb::rt::InvalidProcedureCall, QStringLiteral("the code pane does not belong to this host"));
    // Making a pane active therefore also opens its window if needed, moves the active project and
    // takes the focus.
    ShowPane(own);
}

std::shared_ptr<vbide::Window> HostVBE::MainWindow()
{
    return m_mainWindow;
}

std::shared_ptr<vbide::Windows> HostVBE::Windows()
{
    return m_windows;
}

std::shared_ptr<vbide::CommandBars> HostVBE::CommandBars()
{
    return m_commandBars;
}

std::shared_ptr<vbide::Events> HostVBE::Events()
{
    return m_events;
}

std::shared_ptr<vbide::Addins> HostVBE::Addins()
{
    return m_addins;
}

std::shared_ptr<HostVBProject> HostVBE::AddProject(const QString& name)
{
    // An empty name is replaced by the flavour's default project name.
    auto project =
        HostVBProject::Create(weak_from_this(), m_projects, name.isEmpty() ? DefaultProjectName(m_flavour) : name);
    m_projects->Append(project);
    ProjectsChanged();
    return project;
}

std::shared_ptr<HostVBProject> HostVBE::LoadProject(const QString& path,
                                                    const std::function<bool(const vb::Error&)>& onMemberError)
{
    // Loading comes before the append, so an error thrown here leaves the project list unchanged
    // and raises no event.
    auto project = ProjectFiles::Load(shared_from_this(), path, onMemberError);
    m_projects->Append(project);
    ProjectsChanged();
    return project;
}

void HostVBE::RemoveProject(const std::shared_ptr<HostVBProject>& project)
{
    if (!project)
        return;
    // The code windows close while the project is still listed, so their events come before
    // ProjectsChanged. Components without a module, or whose module has no pane yet, have nothing
    // to close.
    for (const auto& c : project->Components()->List())
        if (c->Module())
            if (const auto& pane = c->Module()->ExistingPane())
                CloseCodeWindow(pane);
    m_projects->Remove(project);
    ProjectsChanged();
}

void HostVBE::MakeActive(const std::shared_ptr<HostCodePane>& pane)
{
    // Read before the order changes, since afterwards the active pane is the new one and the
    // comparison below could not detect a switch.
    auto before = ActivePane();
    // Removing the pane before adding it again keeps it in the list once, and expired entries go
    // in the same pass. With A, B in the list, activating A leaves B and then B, A; the earlier
    // active pane was B, so the event is raised.
    m_paneOrder.erase(std::remove_if(m_paneOrder.begin(), m_paneOrder.end(),
                                     [&](const auto& w) {
                                         auto p = w.lock();
                                         return !p || p == pane;
                                     }),
                      m_paneOrder.end());
    m_paneOrder.push_back(pane);
    if (before != pane)
        ActiveCodePaneChanged(pane);
}

void HostVBE::ShowPane(const std::shared_ptr<HostCodePane>& pane)
{
    if (!pane)
        return;
    const auto& window = pane->CodeWindow();
    // A window not in the list is added and reported as Opened; one that is listed but hidden is
    // reported as Visible. One already on show raises neither event, and only the steps below
    // apply.
    if (!m_windows->Contains(window)) {
        m_windows->Append(window);
        window->SetVisibleFlag(true);
        WindowChanged(window, WindowChange::Opened);
    } else if (!window->Visible()) {
        window->SetVisibleFlag(true);
        WindowChanged(window, WindowChange::Visible);
    }
    // The active project follows the code being shown.
    if (auto module = pane->Module())
        if (auto component = module->Component())
            if (auto components = std::static_pointer_cast<HostVBComponents>(component->Collection()))
                if (auto project = components->Project())
                    m_activeProject = project;
    // The pane becomes active before the focus moves, so handlers of the Focus change already find
    // it through ActivePane.
    MakeActive(pane);
    FocusWindow(window);
}

void HostVBE::CloseCodeWindow(const std::shared_ptr<HostCodePane>& pane)
{
    if (!pane)
        return;
    const auto& window = pane->CodeWindow();
    // A window that is not listed counts as closed, so closing it twice raises no second event.
    if (!m_windows->Contains(window))
        return;
    // Must be read before the pane leaves m_paneOrder, because after that it can no longer be the
    // active one.
    const bool wasActive = ActivePane() == pane;
    m_windows->Remove(window);
    window->SetVisibleFlag(false);
    m_paneOrder.erase(std::remove_if(m_paneOrder.begin(), m_paneOrder.end(),
                                     [&](const auto& w) {
                                         auto p = w.lock();
                                         return !p || p == pane;
                                     }),
                      m_paneOrder.end());
    // Cleared before the Closed event, so handlers do not get the closed window from
    // FocusedWindow.
    if (m_focused.lock() == window)
        m_focused.reset();
    WindowChanged(window, WindowChange::Closed);
    // Reports the next most recent pane, or null when none is left. With A, B, C in order, closing
    // C reports B, while closing A raises only the Closed change.
    if (wasActive)
        ActiveCodePaneChanged(ActivePane());
}

void HostVBE::FocusWindow(const std::shared_ptr<HostWindow>& window)
{
    m_focused = window;
    WindowChanged(window, WindowChange::Focus);
}

}  // namespace host
