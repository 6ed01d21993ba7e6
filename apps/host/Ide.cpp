/*
 * Ties the object model, the add-in loader and the main frame together and runs them from start-up
 * to shutdown. Projects are opened through the model, and errors it throws while loading or saving
 * end here in message boxes. The closed flag is shared by the close question and the destructor,
 * so whichever runs first disconnects the add-ins and the other leaves them alone.
 */
#include "apps/host/Ide.h"

#include "apps/host/AddinLoader.h"
#include "apps/host/MainFrame.h"
#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostVBComponent.h"
#include "host/HostVBComponents.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "host/HostVBProjects.h"
#include "vbrt/App.h"
#include "vbrt/Error.h"
#include "vbrt/MsgBox.h"

#include <QFileInfo>

namespace ide {

Ide::Ide(host::HostFlavour flavour) : m_vbe(host::HostVBE::Create(flavour))
{
    // The host's message boxes carry its name.
    vb::App().SetTitle(Title());
    // Created before the frame, whose commands reach the loader through this object.
    m_loader = std::make_unique<AddinLoader>(m_vbe, Title());
    m_frame = new MainFrame(*this, m_vbe);
}

Ide::~Ide()
{
    if (!m_closed) {
        m_closed = true;
        m_loader->DisconnectAll(vbide::ext_dm_HostShutdown);
    }
    // The frame goes first, while the loader and the model it refers to still exist; its
    // destructor still detaches itself from the model.
    delete m_frame;
    m_loader.reset();
}

QString Ide::Title() const
{
    return m_vbe->Flavour() == host::HostFlavour::VB6 ? QStringLiteral("Microsoft Visual Basic")
                                                      : QStringLiteral("Microsoft Visual Basic for Applications");
}

void Ide::Start(const IdeOptions& options)
{
    m_frame->show();
    for (const QString& path : options.paths)
        OpenProject(path);
    // Something to read at once: the code of the first component that has code.
    if (!m_vbe->ActivePane())
        for (const auto& project : m_vbe->Projects()->List()) {
            // Carries the inner break out to the outer loop, so one pane is shown in total and not
            // one per project.
            bool shown = false;
            for (const auto& c : project->Components()->List())
                if (c->Module() && c->Module()->CountOfLines() > 0) {
                    c->Module()->Pane()->Show();
                    shown = true;
                    break;
                }
            if (shown)
                break;
        }
    // Add-ins come last, so they find the projects already open when they connect.
    m_loader->ConnectStartupAddins();
    for (const QString& progId : options.connect)
        m_loader->Connect(progId, vbide::ext_cm_CommandLine);
}

std::shared_ptr<host::HostVBProject> Ide::OpenProject(const QString& path)
{
    // A member that cannot be loaded is named, and the user chooses whether the rest opens.
    bool declined = false;
    // The answer is kept outside the lambda so that the catch below can tell a load the user
    // refused from one that failed by itself; otherwise a refusal would bring up a second box.
    auto askToGoOn = [&](const vb::Error& e) {
        const QString what = e.Description().isEmpty() ? QStringLiteral("Error %1").arg(e.Number()) : e.Description();
        const int answer = vb::MsgBox(
            QStringLiteral("Could not load a member of the project:\n%1\n\nContinue loading the project?").arg(what),
            vb::vbYesNo | vb::vbExclamation, Title());
        declined = answer != vb::vbYes;
        return !declined;
    };
    try {
        auto project = m_vbe->LoadProject(QFileInfo(path).absoluteFilePath(), askToGoOn);
        m_vbe->SetActiveVBProject(project);
        return project;
    } catch (const vb::Error& e) {
        if (declined)
            return nullptr;  // the user has seen the error already
        vb::MsgBox(e.Description().isEmpty() ? QStringLiteral("Error %1 opening %2").arg(e.Number()).arg(path)
                                             : e.Description(),
                   vb::vbCritical, Title());
    }
    return nullptr;
}

bool Ide::HasUnsavedChanges() const
{
    for (const auto& p : m_vbe->Projects()->List())
        if (!p->Saved())
            return true;
    return false;
}

bool Ide::SaveAll()
{
    // Stops at the first failure: projects saved before it stay saved, and later ones are not
    // tried.
    for (const auto& p : m_vbe->Projects()->List()) {
        try {
            p->Save();
        } catch (const vb::Error& e) {
            vb::MsgBox(e.Description(), vb::vbCritical, Title());
            return false;
        }
    }
    return true;
}

bool Ide::QueryClose()
{
    if (m_closed)
        return true;
    if (HasUnsavedChanges()) {
        QStringList files;
        // A component without a file is listed by project and name, such as "Project1 - Module1".
        for (const auto& p : m_vbe->Projects()->List())
            for (const auto& c : p->Components()->List())
                if (c->IsDirty())
                    files.push_back(c->File() ? QFileInfo(c->File()->path).fileName()
                                              : QStringLiteral("%1 - %2").arg(p->Name(), c->Name()));
        const int answer = vb::MsgBox(QStringLiteral("Save changes to the following files?\n\n") + files.join(u'\n'),
                                      vb::vbYesNoCancel | vb::vbExclamation, Title());
        if (answer == vb::vbCancel)
            return false;
        // A failed save counts as Cancel, so the changes are still there to be saved again.
        if (answer == vb::vbYes && !SaveAll())
            return false;
    }
    // Set before disconnecting, so a close requested meanwhile returns at once and the destructor
    // does not disconnect again.
    m_closed = true;
    m_loader->DisconnectAll(vbide::ext_dm_HostShutdown);
    return true;
}

}  // namespace ide
