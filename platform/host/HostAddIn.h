#pragma once
#include "vbide/AddIn.h"

namespace host {

class HostAddins;

// The host's entry for one add-in.
class HostAddIn : public vbide::AddIn, public std::enable_shared_from_this<HostAddIn> {
public:
    HostAddIn(std::weak_ptr<HostAddins> collection, QString progId, QString description, QString guid)
        : m_collection(std::move(collection)), m_progId(std::move(progId)), m_description(std::move(description)),
          m_guid(std::move(guid))
    {
    }

    QString ProgId() override { return m_progId; }
    QString Guid() override { return m_guid; }
    QString Description() override { return m_description; }
    bool Connect() override { return m_connected; }
    // Asks the host's connector to load or unload the add-in, then keeps the new state.
    void SetConnect(bool connect) override;
    std::shared_ptr<void> Object() override { return m_object; }
    void SetObject(const std::shared_ptr<void>& object) override { m_object = object; }
    std::shared_ptr<vbide::Addins> Collection() override;

    void SetDescription(const QString& description) { m_description = description; }
    // Records the state without asking the connector (the connector itself reports it).
    void SetConnected(bool connected) { m_connected = connected; }

private:
    std::weak_ptr<HostAddins> m_collection;
    QString m_progId;
    QString m_description;
    QString m_guid;
    bool m_connected = false;
    std::shared_ptr<void> m_object;
};

}  // namespace host
