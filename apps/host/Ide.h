#pragma once
// The stand-in IDE: the host's object model of one flavour, its main frame, and the add-ins it
// loads. Start opens the projects and connects the add-ins as the real host does: those
// registered to load at start-up (connect mode 1), then those named on the command line
// (mode 3). Closing asks to save unsaved changes, then disconnects every add-in (remove mode
// 0) before the frame goes.
#include "apps/host/IdeOptions.h"
#include "host/HostFlavour.h"

#include <QString>

#include <memory>

namespace host {
class HostVBE;
class HostVBProject;
}  // namespace host

namespace ide {

class AddinLoader;
class MainFrame;

class Ide {
public:
    explicit Ide(host::HostFlavour flavour);
    ~Ide();
    Ide(const Ide&) = delete;
    Ide& operator=(const Ide&) = delete;

    const std::shared_ptr<host::HostVBE>& Vbe() const { return m_vbe; }
    MainFrame& Frame() const { return *m_frame; }
    AddinLoader& Loader() const { return *m_loader; }
    // The title of the host's message boxes.
    QString Title() const;

    // Shows the frame, opens the projects, connects the add-ins.
    void Start(const IdeOptions& options);
    // Opens a project file or folder; a failure is reported in a message box, and the projects
    // already open stay open. A member that cannot be loaded is named in a box that asks
    // whether to open the rest (Yes) or nothing (No).
    std::shared_ptr<host::HostVBProject> OpenProject(const QString& path);
    // Whether some project has changes not yet saved.
    bool HasUnsavedChanges() const;
    // Saves every changed component; reports and answers false when one fails.
    bool SaveAll();
    // What closing the frame runs: asks about unsaved changes (Yes saves, No drops them,
    // Cancel keeps the IDE open), then disconnects the add-ins. False when the IDE stays.
    bool QueryClose();
    // Whether the IDE has closed (its add-ins are disconnected).
    bool Closed() const { return m_closed; }

private:
    std::shared_ptr<host::HostVBE> m_vbe;
    std::unique_ptr<AddinLoader> m_loader;
    MainFrame* m_frame = nullptr;
    bool m_closed = false;
};

}  // namespace ide
