#include "host/HostAddIn.h"

#include "host/HostAddins.h"

namespace host {

void HostAddIn::SetConnect(bool connect)
{
    if (connect == m_connected)
        return;
    auto addins = m_collection.lock();
    if (addins && addins->GetConnector())
        addins->GetConnector()(*this, connect);  // an error leaves the state as it was
    m_connected = connect;
}

std::shared_ptr<vbide::Addins> HostAddIn::Collection()
{
    return m_collection.lock();
}

}  // namespace host
