/*
 * Keeps the main window in step with the object model in both directions. Model events open,
 * close, rename and activate the code windows and tool docks, while what the user does to those
 * views is written back to the model. Two maps lead from a model window to its view, and
 * m_activating marks changes the frame makes itself, so that the signals they cause are not taken
 * for the user's. Widgets must exist before the menus and connections that use them. Whether the
 * frame may close is decided by the Ide that owns it.
 */
#include "apps/host/MainFrame.h"

#include "apps/host/AddInManager.h"
#include "apps/host/AddinLoader.h"
#include "apps/host/CodeWindow.h"
#include "apps/host/CommandBarMenu.h"
#include "apps/host/Ide.h"
#include "apps/host/ProjectExplorer.h"
#include "apps/host/ToolWindowDock.h"
#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostCommandBar.h"
#include "host/HostCommandBarControl.h"
#include "host/HostCommandBarControls.h"
#include "host/HostCommandBars.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "host/HostWindow.h"
#include "vbrt/Error.h"
#include "vbrt/MsgBox.h"
#include "win32/RegistryStore.h"
#include "win32/WindowTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>

namespace ide {
namespace {

// Where the frame remembers the place of each tool window, by its position identifier.
QString ToolWindowKey(host::HostFlavour flavour, const QString& guid)
{
    // The flavour is part of the key, so the two hosts keep separate layouts: a VBA tool window is
    // stored under Software\Trovex\IDE\VBA\ToolWindows and its identifier.
    return QStringLiteral("Software\\Trovex\\IDE\\%1\\ToolWindows\\%2")
        .arg(flavour == host::HostFlavour::VB6 ? QStringLiteral("VB6") : QStringLiteral("VBA"), guid);
}

}  // namespace

// The order of the steps matters: the View and Window menus use the explorer dock and the MDI
// area, and the two updates at the end write to the dock's title and the caret label.
MainFrame::MainFrame(Ide& ide, const std::shared_ptr<host::HostVBE>& vbe, QWidget* parent)
    : QMainWindow(parent), m_ide(ide), m_vbe(vbe)
{
    setObjectName(QStringLiteral("MainFrame"));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
    resize(1180, 780);
    BuildWidgets();
    BuildMenus();

    const win32::HWND frame = win32::RegisterWindow(this, QString::fromLatin1(WindowClass));
    win32::RegisterWindow(m_mdi, QString::fromLatin1(MdiClientClass));
    (void)frame;
    ConnectFrame();
    ConnectModel(*vbe);
    UpdateTitle();
    UpdateCaret();
}

void MainFrame::BuildWidgets()
{
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiClient"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setBackground(QColor(128, 128, 128));
    setCentralWidget(m_mdi);

    // The frame holds the model weakly; the lock succeeds here because the caller holds the model
    // during construction.
    m_explorer = new ProjectExplorer(m_vbe.lock(), this);
    m_explorerDock = new QDockWidget(tr("Project"), this);
    m_explorerDock->setObjectName(QStringLiteral("ProjectDock"));
    m_explorerDock->setWidget(m_explorer);
    addDockWidget(Qt::RightDockWidgetArea, m_explorerDock);
    resizeDocks({m_explorerDock}, {260}, Qt::Horizontal);

    m_caret = new QLabel(this);
    statusBar()->addPermanentWidget(m_caret);
}

void MainFrame::ConnectFrame()
{
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // Only a window the user brings forward makes a code window active; the frame losing
        // the activation leaves the active code pane alone.
        if (m_activating || !sub)
            return;
        if (auto* cw = qobject_cast<CodeWindow*>(sub)) {
            // Activating changes the active pane in the model, which comes back through
            // OnActivePaneChanged and may activate a subwindow again. The flag stops that second
            // round. Swallowing the model's error lets the flag be reset and keeps the exception
            // from leaving a Qt slot.
            m_activating = true;
            try {
                cw->Activate();
            } catch (const vb::Error&) {
            }
            m_activating = false;
        }
        UpdateCaret();
    });

    // A maximised code window adds its title to the frame's ("... - [Module1 (Code)]"), as the
    // host's frame does; the model's caption is always the frame's title.
    // The title as it stands now, not the signal's: while a code window is maximised, setting
    // a title sets it again with " - [...]" inside the first setting, and the first signal then
    // comes late with the title without it, which would start the round over and over.
    connect(this, &QWidget::windowTitleChanged, this, [this](const QString&) {
        // Comparing first ends the loop: a caption set here returns as a Caption change, which
        // sets the same title, and then nothing differs any more.
        if (auto vbe = m_vbe.lock())
            if (vbe->Main()->Caption() != windowTitle())
                vbe->Main()->SetCaption(windowTitle());
    });
}

void MainFrame::ConnectModel(host::HostVBE& vbe)
{
    // These handlers capture the frame, so the connections are kept as members and the destructor
    // can cut them.
    m_windowChanged = vbe.WindowChanged.Connect(
        [this](std::shared_ptr<host::HostWindow> w, host::WindowChange c) { OnWindowChanged(w, static_cast<int>(c)); });
    m_activePaneChanged =
        vbe.ActiveCodePaneChanged.Connect([this](std::shared_ptr<host::HostCodePane> p) { OnActivePaneChanged(p); });
    m_projectsChanged = vbe.ProjectsChanged.Connect([this] { UpdateTitle(); });
    m_selectionChanged = vbe.SelectionChanged.Connect([this](std::shared_ptr<host::HostCodePane>) { UpdateCaret(); });

    // The host's own button on the "Add-Ins" bar opens the Add-In Manager.
    if (auto bar = vbe.Bars()->Find(QStringLiteral("Add-Ins")))
        if (!bar->ControlList()->List().empty())
            bar->ControlList()->List().front()->SetAction([this] { RunAddInManager(); });
}

MainFrame::~MainFrame()
{
    // The model can outlive the frame, as it does when the Ide deletes the frame, so its events
    // must stop before the members they use are gone.
    m_windowChanged.Disconnect();
    m_activePaneChanged.Disconnect();
    m_projectsChanged.Disconnect();
    m_selectionChanged.Disconnect();
    // The button's action captures the frame as well. The bar stays with the model, so the action
    // is replaced by an empty one.
    if (auto vbe = m_vbe.lock())
        if (auto bar = vbe->Bars()->Find(QStringLiteral("Add-Ins")))
            if (!bar->ControlList()->List().empty())
                bar->ControlList()->List().front()->SetAction({});
    // The children go after this body, with the maps: they must not call back.
    for (auto& [window, view] : m_codeWindows)
        disconnect(view, nullptr, this, nullptr);
    m_codeWindows.clear();
    for (auto& [window, dock] : m_docks) {
        disconnect(dock, nullptr, this, nullptr);
        dock->Release();
    }
    m_docks.clear();
    disconnect(m_mdi, nullptr, this, nullptr);
}

// The object name is what Command() looks a menu item up by, so it must be unique within the
// frame. An empty key leaves the item without a shortcut.
QAction* MainFrame::AddCommand(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

// Menus appear in the bar in the order they are added here. If the model has no "Add-Ins" bar,
// that menu is left out and the others are unaffected.
void MainFrame::BuildMenus()
{
    BuildFileMenu();
    BuildEditMenu();
    BuildViewMenu();

    auto vbe = m_vbe.lock();
    if (auto bar = vbe->Bars()->Find(QStringLiteral("Add-Ins"))) {
        m_addInsMenu = new CommandBarMenu(vbe, bar, tr("&Add-Ins"), this);
        m_addInsMenu->setObjectName(QStringLiteral("AddInsMenu"));
        menuBar()->addMenu(m_addInsMenu);
    }

    m_windowMenu = menuBar()->addMenu(tr("&Window"));
    m_windowMenu->setObjectName(QStringLiteral("WindowMenu"));
    // Windows come and go, so the list is rebuilt just before the menu is shown.
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] { FillWindowMenu(); });
    // This first fill makes the fixed commands, with the Ctrl+F4 shortcut, available before the
    // menu has ever been opened.
    FillWindowMenu();
    BuildHelpMenu();
}

void MainFrame::BuildFileMenu()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    connect(AddCommand(file, QStringLiteral("FileOpen"), tr("&Open Project..."), QKeySequence::Open),
            &QAction::triggered, this, [this] { OpenProjectDialog(); });
    connect(AddCommand(file, QStringLiteral("FileOpenFolder"), tr("Open &Folder...")), &QAction::triggered, this,
            [this] { OpenFolderDialog(); });
    file->addSeparator();
    connect(AddCommand(file, QStringLiteral("FileSave"), tr("&Save Project"), QKeySequence::Save), &QAction::triggered,
            this, [this] { SaveActiveProject(); });
    connect(AddCommand(file, QStringLiteral("FileSaveAll"), tr("Save &All"), QKeySequence(tr("Ctrl+Shift+S"))),
            &QAction::triggered, this, [this] { SaveAll(); });
    file->addSeparator();
    // Exit goes through close(), so closeEvent asks about unsaved changes just as it does for the
    // window's own close button.
    connect(AddCommand(file, QStringLiteral("FileExit"), tr("E&xit"), QKeySequence(tr("Alt+Q"))), &QAction::triggered,
            this, [this] { close(); });
}

void MainFrame::BuildEditMenu()
{
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    // Turns a QPlainTextEdit method into a menu handler. The active subwindow is looked up when
    // the item is chosen, not when the menu is built, so one Undo item serves whichever code
    // window is in front; with none active it does nothing.
    auto editorCommand = [this](void (QPlainTextEdit::*fn)()) {
        return [this, fn] {
            if (auto* cw = qobject_cast<CodeWindow*>(m_mdi->activeSubWindow()))
                (cw->Editor()->*fn)();
        };
    };
    connect(AddCommand(edit, QStringLiteral("EditUndo"), tr("&Undo"), QKeySequence::Undo), &QAction::triggered, this,
            editorCommand(&QPlainTextEdit::undo));
    connect(AddCommand(edit, QStringLiteral("EditRedo"), tr("&Redo"), QKeySequence::Redo), &QAction::triggered, this,
            editorCommand(&QPlainTextEdit::redo));
    edit->addSeparator();
    connect(AddCommand(edit, QStringLiteral("EditCut"), tr("Cu&t"), QKeySequence::Cut), &QAction::triggered, this,
            editorCommand(&QPlainTextEdit::cut));
    connect(AddCommand(edit, QStringLiteral("EditCopy"), tr("&Copy"), QKeySequence::Copy), &QAction::triggered, this,
            editorCommand(&QPlainTextEdit::copy));
    connect(AddCommand(edit, QStringLiteral("EditPaste"), tr("&Paste"), QKeySequence::Paste), &QAction::triggered, this,
            editorCommand(&QPlainTextEdit::paste));
    connect(AddCommand(edit, QStringLiteral("EditSelectAll"), tr("Select &All"), QKeySequence::SelectAll),
            &QAction::triggered, this, editorCommand(&QPlainTextEdit::selectAll));
    // The editor handles these keys itself while it has the focus.
    for (QAction* a : edit->actions())
        a->setShortcutContext(Qt::WidgetShortcut);
}

void MainFrame::BuildViewMenu()
{
    QMenu* view = menuBar()->addMenu(tr("&View"));
    // The dock owns this action and keeps its check mark in step with the dock's visibility.
    // FillWindowMenu adds the same action to the Window menu.
    QAction* explorer = m_explorerDock->toggleViewAction();
    explorer->setText(tr("&Project Explorer"));
    explorer->setObjectName(QStringLiteral("ViewProjectExplorer"));
    explorer->setShortcut(QKeySequence(tr("Ctrl+R")));
    view->addAction(explorer);
    connect(AddCommand(view, QStringLiteral("ViewCode"), tr("&Code"), QKeySequence(tr("F7"))), &QAction::triggered,
            this, [this] { m_explorer->Open(m_explorer->currentItem()); });
}

void MainFrame::BuildHelpMenu()
{
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    connect(AddCommand(help, QStringLiteral("HelpAbout"), tr("&About Trovex IDE...")), &QAction::triggered, this,
            [this] {
                vb::MsgBox(
                    QStringLiteral("Trovex IDE\n\nA small stand-in for the %1 on this platform: it opens VB projects, "
                                   "edits their code and loads add-ins registered for it.")
                        .arg(m_vbe.lock() && m_vbe.lock()->Flavour() == host::HostFlavour::VBA
                                 ? QStringLiteral("VBA editor")
                                 : QStringLiteral("Visual Basic 6 IDE")),
                    vb::vbInformation, m_ide.Title());
            });
}

void MainFrame::FillWindowMenu()
{
    // Clearing deletes the actions the menu created itself. The explorer's toggle action belongs
    // to its dock, so it survives and can be added again.
    m_windowMenu->clear();
    connect(AddCommand(m_windowMenu, QStringLiteral("WindowCascade"), tr("&Cascade")), &QAction::triggered, m_mdi,
            &QMdiArea::cascadeSubWindows);
    connect(AddCommand(m_windowMenu, QStringLiteral("WindowTile"), tr("&Tile")), &QAction::triggered, m_mdi,
            &QMdiArea::tileSubWindows);
    connect(AddCommand(m_windowMenu, QStringLiteral("WindowClose"), tr("Cl&ose"), QKeySequence(tr("Ctrl+F4"))),
            &QAction::triggered, m_mdi, &QMdiArea::closeActiveSubWindow);
    connect(AddCommand(m_windowMenu, QStringLiteral("WindowCloseAll"), tr("Close &All")), &QAction::triggered, m_mdi,
            &QMdiArea::closeAllSubWindows);
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(m_explorerDock->toggleViewAction());
    for (auto& [window, dock] : m_docks) {
        QAction* a = m_windowMenu->addAction(dock->windowTitle());
        a->setCheckable(true);
        a->setChecked(window->Visible());
        // A weak reference, so a menu item left from the last fill does not keep a closed tool
        // window alive; choosing such an item does nothing.
        std::weak_ptr<host::HostWindow> weak = window;
        connect(a, &QAction::triggered, this, [weak](bool on) {
            if (auto w = weak.lock())
                w->SetVisible(on);
        });
    }
    const auto subs = m_mdi->subWindowList();
    if (!subs.isEmpty())
        m_windowMenu->addSeparator();
    // Numbers the windows from 1; the first nine get their digit as access key. The third reads
    // "3" and its title with the 3 underlined, the tenth shows its title alone.
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        ++n;
        QAction* a = m_windowMenu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(sub->windowTitle())
                                                    : sub->windowTitle());
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->activeSubWindow());
        // The guarded pointer turns null when the subwindow is deleted, so an item that outlasts
        // its window has no effect.
        QPointer<QMdiSubWindow> guard(sub);
        connect(a, &QAction::triggered, this, [guard] {
            if (auto* cw = qobject_cast<CodeWindow*>(guard.data()))
                cw->Activate();
        });
    }
}

// The map is keyed by the pane's host window, not by the pane. The answer is nullptr for a null
// pane and for one that has no view at the moment.
CodeWindow* MainFrame::CodeWindowOf(const std::shared_ptr<host::HostCodePane>& pane) const
{
    if (!pane)
        return nullptr;
    auto it = m_codeWindows.find(pane->CodeWindow());
    return it == m_codeWindows.end() ? nullptr : it->second;
}

ToolWindowDock* MainFrame::DockOf(const std::shared_ptr<host::HostWindow>& window) const
{
    auto it = m_docks.find(window);
    return it == m_docks.end() ? nullptr : it->second;
}

// Puts the project's name before the base caption for VB6 ("Project1 - ...") and after it for VBA
// ("... - Project1"). Without a project, or with an unnamed one, the base stands alone; when the
// model is gone the result is empty.
QString MainFrame::Title() const
{
    auto vbe = m_vbe.lock();
    if (!vbe)
        return {};
    const QString base = host::MainWindowCaption(vbe->Flavour());
    auto project = vbe->ActiveVBProject();
    const QString name = project ? project->Name() : QString();
    if (name.isEmpty())
        return base;
    return vbe->Flavour() == host::HostFlavour::VB6 ? name + QStringLiteral(" - ") + base
                                                    : base + QStringLiteral(" - ") + name;
}

// Searches all descendants by object name and gives nullptr when none matches. Do not keep a
// pointer to a Window menu command, since the next fill replaces it.
QAction* MainFrame::Command(const QString& name) const
{
    return findChild<QAction*>(name);
}

void MainFrame::UpdateTitle()
{
    auto vbe = m_vbe.lock();
    if (!vbe)
        return;
    // The model's main window carries the title; the frame shows the model's caption.
    vbe->Main()->SetCaption(Title());
    setWindowTitle(vbe->Main()->Caption());
    auto project = vbe->ActiveVBProject();
    m_explorerDock->setWindowTitle(project ? tr("Project - %1").arg(project->Name()) : tr("Project"));
}

void MainFrame::UpdateCaret()
{
    auto vbe = m_vbe.lock();
    auto pane = vbe ? vbe->ActivePane() : nullptr;
    if (!pane) {
        m_caret->clear();
        return;
    }
    int32_t sl = 0, sc = 0, el = 0, ec = 0;
    try {
        pane->GetSelection(sl, sc, el, ec);
    } catch (const vb::Error&) {
        return;
    }
    m_caret->setText(tr("Ln %1, Col %2").arg(el).arg(ec));
}

// Sorts a change by the type of its window. For the main window just the caption matters, and
// window types without a view here are ignored.
void MainFrame::OnWindowChanged(const std::shared_ptr<host::HostWindow>& window, int c)
{
    if (!window)
        return;
    switch (window->Type()) {
    case vbide::vbext_wt_MainWindow:
        if (static_cast<host::WindowChange>(c) == host::WindowChange::Caption)
            setWindowTitle(window->Caption());
        return;
    case vbide::vbext_wt_CodeWindow: OnCodeWindowChanged(window, c); return;
    case vbide::vbext_wt_ToolWindow: OnToolWindowChanged(window, c); return;
    default: return;
    }
}

void MainFrame::OnCodeWindowChanged(const std::shared_ptr<host::HostWindow>& window, int c)
{
    const auto change = static_cast<host::WindowChange>(c);
    auto it = m_codeWindows.find(window);
    CodeWindow* view = it == m_codeWindows.end() ? nullptr : it->second;
    switch (change) {
    // A window can be opened hidden and shown later, so both changes lead here; the test for an
    // existing view keeps a second one from being made.
    case host::WindowChange::Opened:
    case host::WindowChange::Visible:
        if (window->Visible() && !view)
            OpenCodeWindow(window);
        break;
    case host::WindowChange::Closed:
        if (view) {
            // The entry goes first, since ModelClosed ends the view and its destroyed handler
            // searches this same map.
            m_codeWindows.erase(it);
            view->ModelClosed();
        }
        break;
    case host::WindowChange::Caption:
        if (view)
            view->ShowCaption();
        break;
    case host::WindowChange::State:
        if (view) {
            // Changing the view's state fires windowStateChanged; with the flag set, that handler
            // does not write the state back to the model.
            m_activating = true;
            if (window->WindowState() == vbide::vbext_ws_Maximize)
                view->showMaximized();
            else if (window->WindowState() == vbide::vbext_ws_Minimize)
                view->showMinimized();
            else
                view->showNormal();
            m_activating = false;
        }
        break;
    case host::WindowChange::Focus:
        if (view) {
            // Activating the subwindow emits subWindowActivated, which would otherwise call
            // Activate for a change that came from the model.
            m_activating = true;
            m_mdi->setActiveSubWindow(view);
            view->Editor()->setFocus();
            m_activating = false;
        }
        break;
    }
}

void MainFrame::OnToolWindowChanged(const std::shared_ptr<host::HostWindow>& window, int c)
{
    const auto change = static_cast<host::WindowChange>(c);
    ToolWindowDock* dock = DockOf(window);
    switch (change) {
    case host::WindowChange::Opened:
        if (!dock)
            OpenToolWindow(window);
        break;
    case host::WindowChange::Closed: CloseToolWindow(window); break;
    case host::WindowChange::Visible:
    case host::WindowChange::Caption:
        if (dock)
            dock->ShowModel();
        break;
    case host::WindowChange::Focus:
        // Raising brings a dock forward when it is tabbed behind others. The keyboard focus goes
        // to the widget inside, if there is one.
        if (dock) {
            dock->ShowModel();
            dock->raise();
            if (dock->widget())
                dock->widget()->setFocus();
        }
        break;
    case host::WindowChange::State: break;
    }
}

// A pane that has no view yet activates nothing, but the title and caret are still brought up to
// date.
void MainFrame::OnActivePaneChanged(const std::shared_ptr<host::HostCodePane>& pane)
{
    if (CodeWindow* view = CodeWindowOf(pane)) {
        m_activating = true;
        m_mdi->setActiveSubWindow(view);
        m_activating = false;
    }
    UpdateTitle();
    UpdateCaret();
}

void MainFrame::OpenCodeWindow(const std::shared_ptr<host::HostWindow>& window)
{
    auto vbe = m_vbe.lock();
    auto pane = window->Pane();
    if (!vbe || !pane)
        return;
    // Covers the whole opening: adding, showing and activating the subwindow send signals that
    // would otherwise be written to the model as the user's actions.
    m_activating = true;
    auto* view = new CodeWindow(vbe, pane);
    // Entered before the window is shown, so a model event that arrives meanwhile finds this view
    // instead of opening another.
    m_codeWindows[window] = view;
    connect(view, &CodeWindow::CaretMoved, this, [this] { UpdateCaret(); });
    // When destroyed is emitted the CodeWindow part is already gone, so the pointer is just
    // compared, never followed. The search goes by value because the map's key is the host window.
    connect(view, &QObject::destroyed, this, [this, view] {
        for (auto it = m_codeWindows.begin(); it != m_codeWindows.end(); ++it)
            if (it->second == view) {
                m_codeWindows.erase(it);
                break;
            }
    });
    connect(view, &QMdiSubWindow::windowStateChanged, this,
            [this, weak = std::weak_ptr<host::HostWindow>(window)](Qt::WindowStates, Qt::WindowStates now) {
                auto w = weak.lock();
                if (!w || m_activating)
                    return;
                // The state is a set of flags, so it is tested bit by bit. Maximised together with
                // active gives Maximize, and maximised wins over minimised when both are set.
                const auto state = (now & Qt::WindowMaximized)   ? vbide::vbext_ws_Maximize
                                   : (now & Qt::WindowMinimized) ? vbide::vbext_ws_Minimize
                                                                 : vbide::vbext_ws_Normal;
                m_activating = true;
                w->SetWindowState(state);
                m_activating = false;
            });
    // The MDI area becomes the view's parent and so its owner; the map holds a plain pointer.
    m_mdi->addSubWindow(view);
    if (window->WindowState() == vbide::vbext_ws_Maximize)
        view->showMaximized();
    else
        view->show();
    m_mdi->setActiveSubWindow(view);
    view->Editor()->setFocus();
    m_activating = false;
}

void MainFrame::OpenToolWindow(const std::shared_ptr<host::HostWindow>& window)
{
    auto vbe = m_vbe.lock();
    auto* dock = new ToolWindowDock(window, this);
    m_docks[window] = dock;
    // The place remembered for this position identifier, else the bottom.
    Qt::DockWidgetArea area = Qt::BottomDockWidgetArea;
    bool floating = false;
    if (vbe && !window->GuidPosition().isEmpty()) {
        auto& store = win32::RegistryStore::Instance();
        const QString key = ToolWindowKey(vbe->Flavour(), window->GuidPosition());
        // The registry may hold any number, so just the four single areas are accepted. A stored 2
        // restores the right side, while 3, which combines left and right, leaves the bottom.
        if (auto a = store.GetDword(win32::HKEY_CURRENT_USER, key, QStringLiteral("Area")))
            if (*a == Qt::LeftDockWidgetArea || *a == Qt::RightDockWidgetArea || *a == Qt::TopDockWidgetArea ||
                *a == Qt::BottomDockWidgetArea)
                area = static_cast<Qt::DockWidgetArea>(*a);
        floating = store.GetDword(win32::HKEY_CURRENT_USER, key, QStringLiteral("Floating")).value_or(0) != 0;
    }
    // Docked first and floated afterwards, so a floating window still has an area to return to.
    addDockWidget(area, dock);
    dock->setFloating(floating);
    dock->ShowModel();
    // Connected after the dock is placed, so restoring a remembered place does not itself write to
    // the registry.
    connect(dock, &QDockWidget::dockLocationChanged, this, [this, dock] { RememberDock(dock); });
    connect(dock, &QDockWidget::topLevelChanged, this, [this, dock] { RememberDock(dock); });
}

// A window without a position identifier has no key to be stored under, so its place is not
// remembered.
void MainFrame::RememberDock(ToolWindowDock* dock)
{
    auto vbe = m_vbe.lock();
    if (!vbe || dock->Window()->GuidPosition().isEmpty())
        return;
    auto& store = win32::RegistryStore::Instance();
    const QString key = ToolWindowKey(vbe->Flavour(), dock->Window()->GuidPosition());
    const Qt::DockWidgetArea area = dockWidgetArea(dock);
    // When the frame reports no area for the dock, the area stored earlier is kept, and just the
    // floating flag is updated.
    if (area != Qt::NoDockWidgetArea)
        store.SetDword(win32::HKEY_CURRENT_USER, key, QStringLiteral("Area"), static_cast<win32::DWORD>(area));
    store.SetDword(win32::HKEY_CURRENT_USER, key, QStringLiteral("Floating"), dock->isFloating() ? 1 : 0);
}

void MainFrame::CloseToolWindow(const std::shared_ptr<host::HostWindow>& window)
{
    auto it = m_docks.find(window);
    if (it == m_docks.end())
        return;
    ToolWindowDock* dock = it->second;
    // Erasing invalidates the iterator, so the dock's pointer was copied beforehand. With the
    // entry gone, DockOf no longer finds a dock that is on its way out.
    m_docks.erase(it);
    dock->Release();
    removeDockWidget(dock);
    // Deletion waits for the event loop, because the close may have been started by a handler of
    // the dock that is still running.
    dock->deleteLater();
}

void MainFrame::OpenProjectDialog()
{
    // Cancelling the dialog gives an empty path, and then nothing is opened.
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Project"), QString(),
                                                      tr("Visual Basic projects (*.vbp);;All files (*)"));
    if (!path.isEmpty())
        m_ide.OpenProject(path);
}

void MainFrame::OpenFolderDialog()
{
    // The folder goes to the same OpenProject as a project file, which accepts either.
    const QString path = QFileDialog::getExistingDirectory(this, tr("Open a folder of modules"));
    if (!path.isEmpty())
        m_ide.OpenProject(path);
}

void MainFrame::SaveActiveProject()
{
    auto vbe = m_vbe.lock();
    // Saving needs the host's own project class, so the active project is cast to it. No model, no
    // active project or a failed cast ends the command quietly.
    auto project = vbe ? std::dynamic_pointer_cast<host::HostVBProject>(vbe->ActiveVBProject()) : nullptr;
    if (!project)
        return;
    try {
        project->Save();
        statusBar()->showMessage(tr("Saved %1").arg(project->Name()), 4000);
    } catch (const vb::Error& e) {
        vb::MsgBox(e.Description(), vb::vbCritical, m_ide.Title());
    }
}

void MainFrame::SaveAll()
{
    // A failure has already been reported by the Ide, so there is no message for it here.
    if (m_ide.SaveAll())
        statusBar()->showMessage(tr("Saved all projects"), 4000);
}

void MainFrame::RunAddInManager()
{
    // The dialog is modal and lives on the stack: exec returns when it is closed, so it cannot
    // outlast the loader it refers to.
    AddInManager dialog(m_ide.Loader(), this);
    dialog.exec();
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    // Once closed, a further close event is accepted without asking again, and Closed is emitted a
    // single time. When QueryClose answers false, through Cancel or a failed save, the event is
    // ignored and the frame stays open.
    if (m_closed || m_ide.QueryClose()) {
        event->accept();
        if (!m_closed) {
            m_closed = true;
            emit Closed();
        }
    } else {
        event->ignore();
    }
}

}  // namespace ide
