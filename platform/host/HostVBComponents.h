/*
 * Declares the ordered component list of one project, which looks components up by index or by
 * name. The project owns this list, and the list points back to it weakly.
 */
#pragma once
#include "vbide/VBComponents.h"

#include <vector>

namespace host {

class HostVBComponent;
class HostVBProject;

// The components of one project, in order.
class HostVBComponents : public vbide::VBComponents, public std::enable_shared_from_this<HostVBComponents> {
public:
    explicit HostVBComponents(std::weak_ptr<HostVBProject> project) : m_project(std::move(project)) {}

    int32_t Count() override;
    std::shared_ptr<vbide::VBComponent> Item(int32_t index) override;
    std::shared_ptr<vbide::VBComponent> Item(const QString& name) override;
    std::shared_ptr<vbide::VBProject> Parent() override;

    const std::vector<std::shared_ptr<HostVBComponent>>& List() const { return m_list; }
    void Append(const std::shared_ptr<HostVBComponent>& component);
    void Remove(const std::shared_ptr<HostVBComponent>& component);
    // Null once the project has been destroyed.
    std::shared_ptr<HostVBProject> Project() const { return m_project.lock(); }

private:
    // A shared pointer here would form a cycle with the project's m_components, and neither would
    // be freed.
    std::weak_ptr<HostVBProject> m_project;
    std::vector<std::shared_ptr<HostVBComponent>> m_list;
};

}  // namespace host
