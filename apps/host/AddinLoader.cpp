#include "apps/host/AddinLoader.h"

#include "com/Activation.h"
#include "com/IDispatchLike.h"
#include "com/Registration.h"
#include "vbide/AddinInstance.h"
#include "forms/FormBase.h"
#include "host/HostAddIn.h"
#include "host/HostAddins.h"
#include "host/HostError.h"
#include "host/HostVBE.h"
#include "host/HostWindow.h"
#include "host/HostWindows.h"
#include "vbrt/Error.h"
#include "vbrt/MsgBox.h"
#include "win32/RegistryStore.h"

#include <algorithm>

namespace ide {
namespace {

// Number 13 with the description "Type mismatch" gives "Error 13: Type mismatch"; without a
// description it gives just "Error 13".
QString ErrorText(const vb::Error& e)
{
    QString text = QStringLiteral("Error %1").arg(e.Number());
    if (!e.Description().isEmpty())
        text += QStringLiteral(": ") + e.Description();
    return text;
}

// Runs `body`; an error of any kind comes back as the text of a message.
bool Guarded(const std::function<void()>& body, QString& failure)
{
    // vb::Error has its own handler so that the message carries the error number. The failure text
    // is left untouched on success.
    try {
        body();
        return true;
    } catch (const vb::Error& e) {
        failure = ErrorText(e);
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    return false;
}

}  // namespace

AddinLoader::AddinLoader(std::shared_ptr<host::HostVBE> vbe, QString title) : m_vbe(vbe), m_title(std::move(title))
{
    // The three callbacks capture this, so they must not stay with the host longer than the loader
    // lives; the destructor replaces them with empty ones.
    vbe->SetDocumentFactory([this](const std::shared_ptr<vbide::AddIn>& addIn, const QString& progId) {
        return CreateDocument(addIn ? addIn->ProgId() : QString(), progId);
    });
    vbe->AddinList()->SetConnector([this](host::HostAddIn& a, bool connect) { Connector(a, connect); });
    vbe->AddinList()->SetUpdateHandler([this](host::HostAddins&) { Refresh(); });
    Refresh();
}

AddinLoader::~AddinLoader()
{
    if (auto vbe = m_vbe.lock()) {
        vbe->SetDocumentFactory({});
        vbe->AddinList()->SetConnector({});
        vbe->AddinList()->SetUpdateHandler({});
    }
}

// root and path are set only when the result is true.
bool AddinLoader::AddinsKey(win32::HKEY& root, QString& path) const
{
    auto vbe = m_vbe.lock();
    if (!vbe)
        return false;
    win32::RegistryStore::SplitFullPath(vbe->AddinsKey(), root, path);
    return true;
}

void AddinLoader::Refresh()
{
    auto vbe = m_vbe.lock();
    win32::HKEY root = 0;
    QString path;
    // Success here also proves that vbe is not null: it was locked first, and an expired weak
    // pointer never becomes valid again.
    if (!AddinsKey(root, path))
        return;
    auto& store = win32::RegistryStore::Instance();
    std::vector<Entry> entries;
    for (const QString& progId : store.SubKeys(root, path)) {
        const QString key = path + u'\\' + progId;
        Entry e;
        e.progId = progId;
        e.friendlyName = store.GetString(root, key, QStringLiteral("FriendlyName")).value_or(QString());
        if (e.friendlyName.isEmpty())
            e.friendlyName = progId;
        e.description = store.GetString(root, key, QStringLiteral("Description")).value_or(QString());
        // A key without LoadBehavior counts as 0, so the add-in is listed but not connected at
        // start-up.
        e.loadBehavior = store.GetDword(root, key, QStringLiteral("LoadBehavior")).value_or(0);
        entries.push_back(e);
    }
    // Pointers returned earlier by Find() are invalid from here on. The swap comes before the
    // clean-up below, whose Find() must search the new entries.
    m_entries = std::move(entries);
    auto& list = *vbe->AddinList();
    for (const Entry& e : m_entries)
        list.Add(e.progId, e.description, com::ClsidFromProgId(e.progId));
    // Entries gone from the registry leave the list unless they are connected.
    std::vector<QString> gone;
    // The names are collected first because Remove changes the list that this loop walks.
    for (const auto& a : list.List())
        if (!Find(a->ProgId()) && !a->Connect())
            gone.push_back(a->ProgId());
    for (const QString& p : gone)
        list.Remove(p);
}

const AddinLoader::Entry* AddinLoader::Find(const QString& progId) const
{
    for (const Entry& e : m_entries)
        if (e.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

bool AddinLoader::IsConnected(const QString& progId) const
{
    auto vbe = m_vbe.lock();
    auto a = vbe ? vbe->AddinList()->Find(progId) : nullptr;
    return a && a->Connect();
}

bool AddinLoader::Connect(const QString& progId, vbide::ext_ConnectMode mode)
{
    auto vbe = m_vbe.lock();
    if (!vbe)
        return false;
    auto a = vbe->AddinList()->Find(progId);
    if (!a) {
        // Not in this host's list (a --connect of a class registered elsewhere): the host
        // still tries it, as it would any class name it is given.
        a = vbe->AddinList()->Add(progId, QString(), com::ClsidFromProgId(progId));
    }
    if (a->Connect())
        return true;
    QString failure;
    const auto before = m_connectMode;
    m_connectMode = mode;
    const bool ok = Guarded([&] { a->SetConnect(true); }, failure);
    m_connectMode = before;
    if (!ok) {
        const Entry* e = Find(progId);
        Report(
            QStringLiteral("The add-in \"%1\" could not be loaded.\n\n%2").arg(e ? e->friendlyName : progId, failure));
        if (!e && !a->Connect())
            vbe->AddinList()->Remove(progId);
    }
    return ok;
}

bool AddinLoader::Disconnect(const QString& progId, vbide::ext_DisconnectMode mode)
{
    auto vbe = m_vbe.lock();
    auto a = vbe ? vbe->AddinList()->Find(progId) : nullptr;
    if (!a || !a->Connect())
        return false;
    const auto before = m_disconnectMode;
    m_disconnectMode = mode;
    QString failure;
    Guarded([&] { a->SetConnect(false); }, failure);
    m_disconnectMode = before;
    // The answer is the resulting state, not whether the handler succeeded: DisconnectNow reports
    // a failing handler but still marks the add-in as disconnected.
    return !a->Connect();
}

void AddinLoader::ConnectStartupAddins()
{
    // Works on a copy, because an add-in's handler can ask the host to update its list, and
    // Refresh would replace m_entries during the loop.
    const std::vector<Entry> entries = m_entries;
    for (const Entry& e : entries)
        if (e.loadBehavior & LoadAtStartup)
            Connect(e.progId, vbide::ext_cm_Startup);
}

void AddinLoader::DisconnectAll(vbide::ext_DisconnectMode mode)
{
    // Works on a copy, because DisconnectNow erases from m_connectOrder. Add-ins connected as A,
    // B, C are disconnected as C, B, A.
    const std::vector<QString> order = m_connectOrder;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        Disconnect(*it, mode);
}

void AddinLoader::SetLoadAtStartup(const QString& progId, bool load)
{
    win32::HKEY root = 0;
    QString path;
    if (!AddinsKey(root, path))
        return;
    auto& store = win32::RegistryStore::Instance();
    const Entry* e = Find(progId);
    const QString key = path + u'\\' + (e ? e->progId : progId);
    uint32_t value = store.GetDword(root, key, QStringLiteral("LoadBehavior")).value_or(0);
    // Changes the one bit and keeps the rest: 2 becomes 3 when switched on, and 3 becomes 2 when
    // switched off.
    value = load ? (value | LoadAtStartup) : (value & ~LoadAtStartup);
    store.SetDword(root, key, QStringLiteral("LoadBehavior"), value);
    // Replaces m_entries so that Entries() shows the new value; e must not be used after this
    // call.
    Refresh();
}

QString AddinLoader::OwnerOf(const std::shared_ptr<host::HostWindow>& window) const
{
    if (!window)
        return {};
    // Ownership is looked up by the address of the document object, not by the window. A document
    // that CreateDocument did not make has no owner.
    auto it = m_documentOwners.find(window->Document().object.get());
    return it == m_documentOwners.end() ? QString() : it->second;
}

host::ToolDocument AddinLoader::CreateDocument(const QString& addInProgId, const QString& progId)
{
    host::ToolDocument doc;
    // The add-in's own library serves its document classes; activation finds it through the
    // registry and uses the library already loaded for the add-in.
    std::shared_ptr<com::IDispatchLike> object = com::CreateObject(progId);
    // Only a document built on FormBase supplies a widget; for others doc.widget keeps its
    // default.
    if (auto* view = dynamic_cast<vb::forms::FormBase*>(object.get()))
        doc.widget = view->Widget();
    doc.object = object;
    // The key is a bare address that a later object could reuse, so the record must go before the
    // document does; CloseToolWindowsOf keeps that order.
    m_documentOwners[doc.object.get()] = addInProgId;
    return doc;
}

void AddinLoader::Connector(host::HostAddIn& addIn, bool connect)
{
    if (connect)
        ConnectNow(addIn, m_connectMode);
    else
        DisconnectNow(addIn, m_disconnectMode);
}

void AddinLoader::ConnectNow(host::HostAddIn& addIn, vbide::ext_ConnectMode mode)
{
    auto vbe = m_vbe.lock();
    if (!vbe)
        host::RaiseHostError(vb::rt::ObjectNotSet, QStringLiteral("the host is gone"));
    std::shared_ptr<com::IDispatchLike> object = com::CreateObject(addIn.ProgId());
    auto instance = std::dynamic_pointer_cast<vbide::AddinInstance>(object);
    // Both this check and a failed creation throw before SetObject, so the host's entry is
    // unchanged when the class is unsuitable.
    if (!instance)
        host::RaiseHostError(vb::rt::TypeMismatch,
                             QStringLiteral("%1 is no add-in: it has no connection handler").arg(addIn.ProgId()));
    // Set before the handler runs, so that code called from the handler already finds the add-in's
    // object on the entry.
    addIn.SetObject(object);
    QVariantList custom;
    try {
        instance->AddinInstance_OnConnection(vbe, mode, addIn.shared_from_this(), custom);
    } catch (...) {
        // Undoes a half-made connection: the object is released and tool windows created before
        // the failure are closed. The exception then goes on to Guarded, or to whoever set the
        // entry's Connect.
        addIn.SetObject(nullptr);
        CloseToolWindowsOf(addIn.ProgId());
        throw;
    }
    m_connectOrder.push_back(addIn.ProgId());
    // The state is recorded by the caller (HostAddIn::SetConnect) after this returns; tell
    // views once it is.
    const QString progId = addIn.ProgId();
    // Must precede the event, so that a listener calling IsConnected sees the new state.
    addIn.SetConnected(true);
    ConnectionChanged(progId);
}

void AddinLoader::DisconnectNow(host::HostAddIn& addIn, vbide::ext_DisconnectMode mode)
{
    const QString progId = addIn.ProgId();
    // Object() is a shared_ptr<void>, so it has to be cast back to the exact type it was stored
    // as; only then can the dynamic cast find the AddinInstance side.
    auto object = std::static_pointer_cast<com::IDispatchLike>(addIn.Object());
    auto instance = std::dynamic_pointer_cast<vbide::AddinInstance>(object);
    QString failure;
    bool ok = true;
    if (instance) {
        QVariantList custom;
        // An error is held back until the end, so the clean-up below runs even when the handler
        // fails.
        ok = Guarded([&] { instance->AddinInstance_OnDisconnection(mode, custom); }, failure);
    }
    // These two locals also own the add-in; without the resets they would keep it alive past
    // SetObject(nullptr) and while its windows are closed.
    instance.reset();
    object.reset();
    addIn.SetObject(nullptr);
    CloseToolWindowsOf(progId);
    m_connectOrder.erase(std::remove_if(m_connectOrder.begin(), m_connectOrder.end(),
                                        [&](const QString& p) { return p.compare(progId, Qt::CaseInsensitive) == 0; }),
                         m_connectOrder.end());
    addIn.SetConnected(false);
    // Reported only now, so the add-in already counts as disconnected while the message is on
    // screen.
    if (!ok) {
        const Entry* e = Find(progId);
        Report(QStringLiteral("The add-in \"%1\" failed while it was being disconnected.\n\n%2")
                   .arg(e ? e->friendlyName : progId, failure));
    }
    ConnectionChanged(progId);
}

void AddinLoader::CloseToolWindowsOf(const QString& progId)
{
    auto vbe = m_vbe.lock();
    if (!vbe)
        return;
    // The windows are collected first because Remove changes the list being walked.
    std::vector<std::shared_ptr<host::HostWindow>> owned;
    for (const auto& w : vbe->WindowList()->List())
        if (w->Type() == vbide::vbext_wt_ToolWindow && OwnerOf(w).compare(progId, Qt::CaseInsensitive) == 0)
            owned.push_back(w);
    for (const auto& w : owned) {
        vbe->WindowList()->Remove(w);
        // Views drop the window they show for it.
        vbe->WindowChanged(w, host::WindowChange::Closed);
        // The owner record is erased while the window still holds the document, since its address
        // is the key; SetDocument below lets go of it.
        m_documentOwners.erase(w->Document().object.get());
        // Whoever still holds the window object must not keep the add-in's document alive.
        w->SetDocument({});
    }
}

void AddinLoader::Report(const QString& text) const
{
    vb::MsgBox(text, vb::vbCritical, m_title);
}

}  // namespace ide
