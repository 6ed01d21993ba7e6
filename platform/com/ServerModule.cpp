#include "com/ServerModule.h"

#include "com/Guid.h"
#include "com/Registration.h"
#include "vbrt/Error.h"
#include "vbrt/Module.h"

namespace com {

// The factory of one class. It counts as a live object of the library while it exists.
class ServerModule::Factory : public IClassFactory {
public:
    // The entry is copied, but the module is held by reference and must outlive the factory.
    Factory(ServerModule& module, const ClassEntry& entry) : m_module(module), m_entry(entry) {}
    ~Factory() override
    {
        // Gives back locks the client never released; otherwise m_locks would stay above zero and
        // the library could not be unloaded.
        while (m_ownLocks > 0) {
            --m_ownLocks;
            m_module.Unlock();
        }
    }

    std::shared_ptr<IDispatchLike> CreateInstance() override
    {
        // The deleter counts from its construction, so the object is already counted while its
        // constructor runs. If creation raises, destroying the deleter takes the count back.
        auto object = m_entry.Create(ObjectDeleter(m_module.m_live));
        if (!object)
            vb::RaiseRuntime(vb::rt::CantCreateObject, m_entry.ProgID);
        return object;
    }

    void LockServer(bool lock) override
    {
        if (lock) {
            ++m_ownLocks;
            m_module.Lock();
        } else if (m_ownLocks > 0) {
            // A factory releases only locks it took itself, so an unmatched LockServer(false)
            // cannot cancel another holder's lock.
            --m_ownLocks;
            m_module.Unlock();
        }
    }

private:
    ServerModule& m_module;
    ClassEntry m_entry;
    int m_ownLocks = 0;
};

ServerModule::ServerModule(std::vector<ClassEntry> classes)
    : m_classes(std::move(classes)), m_live(std::make_shared<std::atomic<int>>(0)),
      m_locks(std::make_shared<std::atomic<int>>(0))
{
    for (auto& c : m_classes)
        c.CLSID = NormalizeGuid(c.CLSID);
}

const ClassEntry* ServerModule::Find(const QString& clsidOrProgId) const
{
    const QString id = NormalizeGuid(clsidOrProgId);
    for (const auto& c : m_classes) {
        // Text that parses as an identifier is compared with CLSIDs only, anything else with
        // ProgIDs only.
        if (!id.isEmpty() ? c.CLSID == id : c.ProgID.compare(clsidOrProgId, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

HRESULT ServerModule::RegisterServer(const void* anchor)
{
    const QString path = vb::detail::ModuleOf(anchor).filePath;
    if (path.isEmpty())
        return E_UNEXPECTED;
    try {
        for (const auto& c : m_classes) {
            if (c.CLSID.isEmpty() || !RegisterClass({c.ProgID, c.CLSID, c.Description, path}))
                return SELFREG_E_CLASS;
        }
        if (m_registerHook && !m_registerHook(path))
            return SELFREG_E_CLASS;
    } catch (const vb::Error& e) {
        // Errors must not leave through the C entry points, so the error is kept in Err and a
        // status code is returned.
        vb::Err().Set(e);
        return SELFREG_E_CLASS;
    }
    return S_OK;
}

HRESULT ServerModule::UnregisterServer()
{
    HRESULT hr = S_OK;
    try {
        if (m_unregisterHook && !m_unregisterHook())
            hr = SELFREG_E_CLASS;
    } catch (const vb::Error& e) {
        vb::Err().Set(e);
        hr = SELFREG_E_CLASS;
    }
    // The keys are removed even when the hook failed; hr still reports that failure.
    for (const auto& c : m_classes)
        UnregisterClass(c.ProgID, c.CLSID);
    return hr;
}

HRESULT ServerModule::GetClassObject(const QString* clsidOrProgId, std::shared_ptr<IClassFactory>* factory)
{
    if (!clsidOrProgId || !factory)
        return E_POINTER;
    // Cleared first, so the caller never keeps an old factory when the class is not found.
    factory->reset();
    const ClassEntry* entry = Find(*clsidOrProgId);
    if (!entry)
        return CLASS_E_CLASSNOTAVAILABLE;
    *factory = std::shared_ptr<IClassFactory>(new Factory(*this, *entry), ObjectDeleter(m_live));
    return S_OK;
}

HRESULT ServerModule::CanUnloadNow() const
{
    return m_live->load() == 0 && m_locks->load() == 0 ? S_OK : S_FALSE;
}

std::shared_ptr<IDispatchLike> ServerModule::CreateInstance(const QString& clsidOrProgId)
{
    std::shared_ptr<IClassFactory> factory;
    if (GetClassObject(&clsidOrProgId, &factory) != S_OK)
        vb::RaiseRuntime(vb::rt::CantCreateObject,
                         QStringLiteral("class %1 is not in this library").arg(clsidOrProgId));
    return factory->CreateInstance();
}

}  // namespace com
