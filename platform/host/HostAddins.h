#pragma once
#include "vbide/Addins.h"

#include <functional>
#include <vector>

namespace host {

class HostAddIn;

// The add-ins the host knows. The IDE program fills the list from the registry (through the
// update handler) and connects add-ins through the connector.
class HostAddins : public vbide::Addins, public std::enable_shared_from_this<HostAddins> {
public:
    using Connector = std::function<void(HostAddIn& addIn, bool connect)>;
    using UpdateHandler = std::function<void(HostAddins& addins)>;

    int32_t Count() override;
    std::shared_ptr<vbide::AddIn> Item(int32_t index) override;
    std::shared_ptr<vbide::AddIn> Item(const QString& progId) override;
    void Update() override;

    const std::vector<std::shared_ptr<HostAddIn>>& List() const { return m_list; }
    // Adds an entry, or gives the one already there under that class name.
    std::shared_ptr<HostAddIn> Add(const QString& progId, const QString& description, const QString& guid = {});
    std::shared_ptr<HostAddIn> Find(const QString& progId) const;
    void Remove(const QString& progId);
    void SetConnector(Connector connector) { m_connector = std::move(connector); }
    const Connector& GetConnector() const { return m_connector; }
    void SetUpdateHandler(UpdateHandler handler) { m_update = std::move(handler); }

private:
    std::vector<std::shared_ptr<HostAddIn>> m_list;
    Connector m_connector;
    UpdateHandler m_update;
};

}  // namespace host
