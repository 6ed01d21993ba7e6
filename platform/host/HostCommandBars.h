#pragma once
#include "vbide/CommandBars.h"

#include <vector>

namespace host {

class HostCommandBar;
class HostVBE;

// The host's command bars.
class HostCommandBars : public vbide::CommandBars, public std::enable_shared_from_this<HostCommandBars> {
public:
    explicit HostCommandBars(std::weak_ptr<HostVBE> vbe) : m_vbe(std::move(vbe)) {}

    int32_t Count() override;
    std::shared_ptr<vbide::CommandBar> Item(int32_t index) override;
    std::shared_ptr<vbide::CommandBar> Item(const QString& name) override;

    const std::vector<std::shared_ptr<HostCommandBar>>& List() const { return m_list; }
    // Returns the bar that already has this name, if there is one, so the result need not be new.
    std::shared_ptr<HostCommandBar> Add(const QString& name);
    // Ignores case and returns null when no bar matches.
    std::shared_ptr<HostCommandBar> Find(const QString& name) const;
    void Remove(const QString& name);

private:
    std::weak_ptr<HostVBE> m_vbe;
    std::vector<std::shared_ptr<HostCommandBar>> m_list;
};

}  // namespace host
