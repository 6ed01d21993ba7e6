#pragma once
// VB projects on disk: a project file (.vbp) or a folder of module files. A component's code
// is its file without the header (the VERSION line, the BEGIN...END blocks, the Attribute
// lines), as the IDE shows it; the header is kept as it was read and written back unchanged.
// Files are in the ANSI code page.
#include "vbide/VBIDEConstants.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace vb {
class Error;
}

namespace host {

class HostVBComponent;
class HostVBE;
class HostVBProject;

class ProjectFiles {
public:
    // Asked when one member of a project (a module, a resource file) cannot be loaded, with
    // the error that names it: true goes on without it, false stops the whole load with that
    // error.
    using MemberErrorHandler = std::function<bool(const vb::Error&)>;

    // Reads a .vbp file or a folder into a new project (not yet in the host's list). Raises
    // error 53 for a missing file, 75 for one that cannot be read and 321 for one that cannot
    // be parsed, each naming the file. A member that cannot be loaded stops the load unless
    // `onMemberError` lets it go on; the project file's line of a member left out is kept as
    // it was when the project file is written again.
    static std::shared_ptr<HostVBProject> Load(const std::shared_ptr<HostVBE>& vbe, const QString& path,
                                               const MemberErrorHandler& onMemberError = {});
    // Reads one module file into a new component of `project` (appended to it).
    static std::shared_ptr<HostVBComponent> LoadComponent(const std::shared_ptr<HostVBProject>& project,
                                                          const QString& path, vbide::vbext_ComponentType type,
                                                          const QString& nameFromProject = {});
    // Writes the component's file: its header as read, then its code; atomically, through a
    // temporary file renamed over the old one. Raises error 75 naming the file on failure.
    static void SaveComponent(HostVBComponent& component);
    // Writes the project file again when the name of the project or of a module it names has
    // changed, or a component was removed; otherwise leaves it alone.
    static void SaveProjectFile(HostVBProject& project);
    // The bytes the component's file holds when saved.
    static QByteArray FileBytes(HostVBComponent& component);

private:
    static std::shared_ptr<HostVBProject> LoadVbp(const std::shared_ptr<HostVBE>& vbe, const QString& path,
                                                  const MemberErrorHandler& onMemberError);
    static std::shared_ptr<HostVBProject> LoadFolder(const std::shared_ptr<HostVBE>& vbe, const QString& path,
                                                     const MemberErrorHandler& onMemberError);
    // A member of a project file that is no module (a resource file, a related document) is
    // only its file; the others are loaded as components.
    static std::shared_ptr<HostVBComponent> LoadMember(const std::shared_ptr<HostVBProject>& project,
                                                       const QString& projectPath, const QString& resolved,
                                                       vbide::vbext_ComponentType type, const QString& name);
    static QByteArray ReadFile(const QString& path);
    static QString Resolve(const QString& baseDir, QString relative);
    static void WriteAtomically(const QString& path, const QByteArray& bytes);
};

}  // namespace host
