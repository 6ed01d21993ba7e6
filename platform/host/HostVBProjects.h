/*
 * Declares the ordered list of open projects, with lookup by index or by name. The IDE owns the
 * list and calls Append and Remove, raising its own event after each.
 */
#pragma once
#include "vbide/VBProjects.h"

#include <vector>

namespace host {

class HostVBE;
class HostVBProject;

// The host's project list, in order.
class HostVBProjects : public vbide::VBProjects, public std::enable_shared_from_this<HostVBProjects> {
public:
    explicit HostVBProjects(std::weak_ptr<HostVBE> vbe) : m_vbe(std::move(vbe)) {}

    int32_t Count() override;
    std::shared_ptr<vbide::VBProject> Item(int32_t index) override;
    std::shared_ptr<vbide::VBProject> Item(const QString& name) override;
    std::shared_ptr<vbide::VBE> VBE() override;

    // Refers to the live list, so do not add or remove projects while iterating over it.
    const std::vector<std::shared_ptr<HostVBProject>>& List() const { return m_list; }
    void Append(const std::shared_ptr<HostVBProject>& project);
    void Remove(const std::shared_ptr<HostVBProject>& project);

private:
    // Weak because the IDE owns this list; a shared pointer would keep both alive.
    std::weak_ptr<HostVBE> m_vbe;
    std::vector<std::shared_ptr<HostVBProject>> m_list;
};

}  // namespace host
