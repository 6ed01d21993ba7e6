#pragma once
// What a library of ours needs to be an in-process COM server: the table of its public
// classes and the four entry points built from it.
//
// A library lists its classes once and exports the entry points with one macro:
//
//     com::ServerModule& Module()
//     {
//         static com::ServerModule module({
//             com::ClassEntry::Of<Connect>("TrovexForVB6.Connect", "{...}", "Trovex add-in"),
//             com::ClassEntry::Of<ResultDialog>("TrovexForVB6.ResultDialog", "{...}"),
//         });
//         return module;
//     }
//     TROVEX_COM_SERVER_EXPORTS(Module())
//
// DllRegisterServer writes the registry keys of every class (Registration.h) naming the
// library's own file, then runs the module's registration hook (an add-in writes its add-in
// key there); DllUnregisterServer runs the unregistration hook and removes the keys.
// DllGetClassObject answers a class factory for a {clsid} or a ProgID of the table.
// DllCanUnloadNow answers S_OK when no object made by the factories is alive and no lock is
// held: the objects' code lives in the library, so it must stay loaded while one lives.
//
// Objects made by a factory are counted through the deleter of their shared_ptr, from their
// creation until the last shared_ptr and weak_ptr of them is gone (so enable_shared_from_this
// works and every copy counts). Objects that the library makes by
// other means and gives away, and callbacks it leaves with others, are not counted: hold a
// Lock() for them.
#include "com/HResult.h"
#include "com/IClassFactory.h"
#include "com/IDispatchLike.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace com {

// Deletes an object of a library. While any copy of it exists (a shared_ptr's control block
// keeps its copy until the last shared_ptr and weak_ptr are gone, and destroying the control
// block runs the library's code) the library counts one live object.
class ObjectDeleter {
    struct Token {
        explicit Token(std::shared_ptr<std::atomic<int>> live) : count(std::move(live)) { count->fetch_add(1); }
        ~Token() { count->fetch_sub(1); }
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        std::shared_ptr<std::atomic<int>> count;
    };

public:
    explicit ObjectDeleter(std::shared_ptr<std::atomic<int>> live) : m_token(std::make_shared<Token>(std::move(live)))
    {
    }
    void operator()(IDispatchLike* object) const { delete object; }

private:
    std::shared_ptr<Token> m_token;
};

struct ClassEntry {
    QString ProgID;
    QString CLSID;
    QString Description;
    // Makes a new object; must hand the deleter to the shared_ptr it makes
    // (std::shared_ptr<IDispatchLike>(new T, deleter)).
    std::function<std::shared_ptr<IDispatchLike>(const ObjectDeleter&)> Create;

    template <class T>
    static ClassEntry Of(const QString& progId, const QString& clsid, const QString& description = {})
    {
        return ClassEntry{
            progId, clsid, description.isEmpty() ? progId : description,
            [](const ObjectDeleter& deleter) { return std::shared_ptr<IDispatchLike>(new T(), deleter); }};
    }
};

class ServerModule {
public:
    explicit ServerModule(std::vector<ClassEntry> classes);
    ServerModule(const ServerModule&) = delete;
    ServerModule& operator=(const ServerModule&) = delete;

    const std::vector<ClassEntry>& Classes() const { return m_classes; }
    // The entry of a {clsid} or ProgID; nullptr when the table has none.
    const ClassEntry* Find(const QString& clsidOrProgId) const;

    // Run after the keys are written and before they are removed; a hook that raises or
    // answers false makes the entry point fail with SELFREG_E_CLASS.
    void SetRegisterHook(std::function<bool(const QString& libraryPath)> hook) { m_registerHook = std::move(hook); }
    void SetUnregisterHook(std::function<bool()> hook) { m_unregisterHook = std::move(hook); }

    // The entry points; `anchor` is an address inside the library (its file is registered).
    HRESULT RegisterServer(const void* anchor);
    HRESULT UnregisterServer();
    HRESULT GetClassObject(const QString* clsidOrProgId, std::shared_ptr<IClassFactory>* factory);
    HRESULT CanUnloadNow() const;

    // A new object of a class of the table, counted like those of the factories (for a
    // library that makes its own public objects). Raises 429 for a class it does not have.
    std::shared_ptr<IDispatchLike> CreateInstance(const QString& clsidOrProgId);

    void Lock() { m_locks->fetch_add(1); }
    void Unlock() { m_locks->fetch_sub(1); }
    int LiveObjects() const { return m_live->load(); }
    int Locks() const { return m_locks->load(); }

private:
    class Factory;

    std::vector<ClassEntry> m_classes;
    std::shared_ptr<std::atomic<int>> m_live;
    std::shared_ptr<std::atomic<int>> m_locks;
    std::function<bool(const QString&)> m_registerHook;
    std::function<bool()> m_unregisterHook;
};

}  // namespace com

// The four entry points of a library, with C linkage and visible from outside the library
// (the library itself may hide everything else). `module` is an expression giving the
// library's ServerModule.
#define TROVEX_COM_SERVER_EXPORTS(module)                                                                              \
    extern "C" __attribute__((visibility("default"))) com::HRESULT DllRegisterServer()                                 \
    {                                                                                                                  \
        return (module).RegisterServer(reinterpret_cast<const void*>(&DllRegisterServer));                             \
    }                                                                                                                  \
    extern "C" __attribute__((visibility("default"))) com::HRESULT DllUnregisterServer()                               \
    {                                                                                                                  \
        return (module).UnregisterServer();                                                                            \
    }                                                                                                                  \
    extern "C" __attribute__((visibility("default"))) com::HRESULT DllGetClassObject(                                  \
        const QString* clsidOrProgId, std::shared_ptr<com::IClassFactory>* factory)                                    \
    {                                                                                                                  \
        return (module).GetClassObject(clsidOrProgId, factory);                                                        \
    }                                                                                                                  \
    extern "C" __attribute__((visibility("default"))) com::HRESULT DllCanUnloadNow()                                   \
    {                                                                                                                  \
        return (module).CanUnloadNow();                                                                                \
    }
