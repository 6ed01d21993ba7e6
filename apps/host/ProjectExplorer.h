#pragma once
// The project list: every open project, its components grouped by kind as the host groups
// them, each with the picture of its type. Double-click or Enter on a component opens its code
// window. The list follows the model: projects and components added, removed or renamed, the
// active project in bold, the component of the active code window selected.
#include "vbrt/Event.h"

#include <QTreeWidget>

#include <map>
#include <memory>

namespace host {
class HostVBComponent;
class HostVBE;
class HostVBProject;
}  // namespace host

namespace ide {

class ProjectExplorer : public QTreeWidget {
    Q_OBJECT
public:
    explicit ProjectExplorer(const std::shared_ptr<host::HostVBE>& vbe, QWidget* parent = nullptr);
    ~ProjectExplorer() override;

    // The item of a component, nullptr when it is not listed.
    QTreeWidgetItem* ItemOf(const std::shared_ptr<host::HostVBComponent>& component) const;
    std::shared_ptr<host::HostVBComponent> ComponentOf(QTreeWidgetItem* item) const;
    // Opens the code window of the item's component (nothing for a project or folder, or a
    // component without code).
    void Open(QTreeWidgetItem* item);

private:
    void Rebuild();
    void ShowActive();

    std::weak_ptr<host::HostVBE> m_vbe;
    std::map<QTreeWidgetItem*, std::weak_ptr<host::HostVBComponent>> m_components;
    std::map<QTreeWidgetItem*, std::weak_ptr<host::HostVBProject>> m_projects;
    vb::Connection m_projectsChanged;
    vb::Connection m_activePaneChanged;
};

}  // namespace ide
