#pragma once
#include "vbide/VBIDEConstants.h"
#include "vbide/VBProject.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace host {

class HostVBComponent;
class HostVBComponents;
class HostVBE;
class HostVBProjects;

// One project of the host.
class HostVBProject : public vbide::VBProject, public std::enable_shared_from_this<HostVBProject> {
public:
    static std::shared_ptr<HostVBProject> Create(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostVBProjects> collection,
                                                 const QString& name);

    QString Name() override;
    void SetName(const QString& name) override;
    QString FileName() override;
    std::shared_ptr<vbide::VBComponents> VBComponents() override;
    std::shared_ptr<vbide::VBProjects> Collection() override;
    bool Saved() override;

    const std::shared_ptr<HostVBComponents>& Components() const { return m_components; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    // The project file's lines as read, written back with the names of the project and its
    // modules when they change.
    struct ProjectFileText {
        QStringList lines;
        QString lineBreak = QStringLiteral("\r\n");
        bool endsWithBreak = true;
        int nameLine = -1;
        std::vector<int> componentLines;  // the lines that name components
    };
    void SetProjectFileText(ProjectFileText text) { m_projectFile = std::move(text); }
    const std::optional<ProjectFileText>& ProjectFile() const { return m_projectFile; }
    // A new component at the end, holding `code` (CR LF between lines). Resource files and
    // related documents have no code.
    std::shared_ptr<HostVBComponent> AddComponent(const QString& name, vbide::vbext_ComponentType type,
                                                  const QString& code = {});
    // Takes a component out of the project; its code window closes.
    void RemoveComponent(const std::shared_ptr<HostVBComponent>& component);
    // Writes every changed component that has a file back to it.
    void Save();
    std::weak_ptr<HostVBE> Ide() const { return m_vbe; }

private:
    HostVBProject(std::weak_ptr<HostVBE> vbe, std::weak_ptr<HostVBProjects> collection, const QString& name);

    std::weak_ptr<HostVBE> m_vbe;
    std::weak_ptr<HostVBProjects> m_collection;
    QString m_name;
    QString m_fileName;
    std::shared_ptr<HostVBComponents> m_components;
    std::optional<ProjectFileText> m_projectFile;
};

}  // namespace host
