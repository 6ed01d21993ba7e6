#pragma once
// How the IDE finds, loads and connects its add-ins, as the real host does: the add-ins of this
// flavour are the subkeys of its add-in key (HKEY_CURRENT_USER\...\Addins\<ProgID>, with the
// values FriendlyName, Description and LoadBehavior); connecting one creates its ProgID through
// COM activation and calls AddinInstance_OnConnection with the IDE object, the connect mode and
// the host's entry of the add-in; disconnecting calls AddinInstance_OnDisconnection and closes
// the tool windows the add-in made.
//
// The add-in object and the documents of its tool windows travel as std::shared_ptr<void>
// holding the com::IDispatchLike that activation made (AddIn::Object, CreateToolWindow's
// docObj): cast them back with std::static_pointer_cast<com::IDispatchLike>.
#include "vbide/VBIDEConstants.h"
#include "host/ToolDocument.h"
#include "win32/Types.h"
#include "vbrt/Event.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace host {
class HostAddIn;
class HostVBE;
class HostWindow;
}  // namespace host

namespace ide {

class AddinLoader {
public:
    // LoadBehavior bits: connected when the host starts.
    static constexpr uint32_t LoadAtStartup = 0x1;

    struct Entry {
        QString progId;
        QString friendlyName;  // the display name; the ProgID when the key has none
        QString description;
        uint32_t loadBehavior = 0;
    };

    // `title` is the title of the host's message boxes.
    AddinLoader(std::shared_ptr<host::HostVBE> vbe, QString title);
    ~AddinLoader();
    AddinLoader(const AddinLoader&) = delete;
    AddinLoader& operator=(const AddinLoader&) = delete;

    // Reads the add-in list of the registry again (also the host's Addins.Update).
    void Refresh();
    const std::vector<Entry>& Entries() const { return m_entries; }
    const Entry* Find(const QString& progId) const;
    bool IsConnected(const QString& progId) const;

    // Connects the add-in in `mode`. A class that cannot be created or whose connection
    // handler fails is reported in a message box; the answer says whether it connected.
    bool Connect(const QString& progId, vbide::ext_ConnectMode mode);
    // Disconnects it with `mode`; an error of its handler is reported, and it is disconnected
    // all the same.
    bool Disconnect(const QString& progId, vbide::ext_DisconnectMode mode);
    // Connects every add-in registered to load at start-up (connect mode 1).
    void ConnectStartupAddins();
    // Disconnects every connected add-in, the last connected first.
    void DisconnectAll(vbide::ext_DisconnectMode mode);
    // Writes the start-up bit of the add-in's LoadBehavior.
    void SetLoadAtStartup(const QString& progId, bool load);

    // The add-in whose tool window this is (its ProgID), empty for none.
    QString OwnerOf(const std::shared_ptr<host::HostWindow>& window) const;

    // Raised after an add-in connected or disconnected (its ProgID).
    vb::Event<QString> ConnectionChanged;

private:
    host::ToolDocument CreateDocument(const QString& addInProgId, const QString& progId);
    void Connector(host::HostAddIn& addIn, bool connect);
    void ConnectNow(host::HostAddIn& addIn, vbide::ext_ConnectMode mode);
    void DisconnectNow(host::HostAddIn& addIn, vbide::ext_DisconnectMode mode);
    void CloseToolWindowsOf(const QString& progId);
    void Report(const QString& text) const;
    // The registry key that lists this host's add-ins; false once the host is gone.
    bool AddinsKey(win32::HKEY& root, QString& path) const;

    std::weak_ptr<host::HostVBE> m_vbe;
    QString m_title;
    std::vector<Entry> m_entries;
    // The mode of the connection or disconnection under way; a change of AddIn.Connect made
    // through the object model connects after start-up and disconnects as the user would.
    vbide::ext_ConnectMode m_connectMode = vbide::ext_cm_AfterStartup;
    vbide::ext_DisconnectMode m_disconnectMode = vbide::ext_dm_UserClosed;
    std::vector<QString> m_connectOrder;
    // Tool-window documents by the add-in that made them.
    std::map<const void*, QString> m_documentOwners;
};

}  // namespace ide
