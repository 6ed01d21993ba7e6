/*
 * Creates objects by ProgID or class identifier, from creators registered in the process or from
 * shared libraries found through their registration. Load opens a library once and caches it by
 * path; CreateFromLibrary then asks its DllGetClassObject for a factory, and the factory for the
 * object. FreeUnusedLibraries drops the cached libraries that agree to go. One mutex guards both
 * maps and is released before a creator, a factory or a library's entry point is called, since
 * these may come back into this code.
 */
#include "com/Activation.h"

#include "com/Guid.h"
#include "com/IClassFactory.h"
#include "com/Registration.h"
#include "scripting/ObjectRef.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMetaType>

#include <dlfcn.h>
#include <mutex>

namespace com {
namespace {

using GetClassObjectFn = HRESULT (*)(const QString*, std::shared_ptr<IClassFactory>*);
using CanUnloadNowFn = HRESULT (*)();
using RegisterFn = HRESULT (*)();

// Object Variants are registered here, in a library that is never unloaded, before any
// server library can register them from its own (unloadable) copy of the type's metadata.
const int kObjectRefType = qRegisterMetaType<scripting::ObjectRef>();

// Plain copies of one dlopen handle and its entry points: copying adds no reference to the
// library, so the pointers hold only until that handle is closed. In a cached entry getClassObject
// is not null, but canUnloadNow may be.
struct Library {
    void* handle = nullptr;
    GetClassObjectFn getClassObject = nullptr;
    CanUnloadNowFn canUnloadNow = nullptr;
};

struct State {
    std::recursive_mutex mutex;
    QMap<QString, Library> libraries;                                          // by canonical path
    QHash<QString, std::function<std::shared_ptr<IDispatchLike>()>> builtins;  // by case-folded ProgID
};

State& Shared()
{
    static State* state = new State();  // outlives every static object that may still call in
    return *state;
}

[[noreturn]] void CantCreate(const QString& detail)
{
    vb::RaiseRuntime(vb::rt::CantCreateObject, detail);
}

// Resolves symbolic links, so that two paths to one file share one cache entry. canonicalFilePath
// is empty for a file that does not exist; the absolute path then serves.
QString Canonical(const QString& path)
{
    QFileInfo fi(path);
    QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// Call it once, directly after the call that failed: dlerror clears the message as it returns it.
QString DlError()
{
    const char* e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QString();
}

// Loads a library (or finds it loaded); false with the reason when it cannot.
bool Load(const QString& path, Library& lib, QString& why)
{
    const QString key = Canonical(path);
    {
        // The lock covers the lookup alone. dlopen below runs the library's static initialisers,
        // which may activate objects themselves.
        std::lock_guard lock(Shared().mutex);
        auto it = Shared().libraries.find(key);
        if (it != Shared().libraries.end()) {
            lib = it.value();
            return true;
        }
    }
    if (!QFileInfo::exists(path)) {
        why = QStringLiteral("the library %1 does not exist").arg(path);
        return false;
    }
    // RTLD_NOW makes an unresolved symbol fail here, with a reason, instead of at some later call.
    // RTLD_LOCAL keeps one server's symbols from being used to resolve another's.
    void* handle = dlopen(QFile::encodeName(key).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        why = QStringLiteral("the library %1 cannot be loaded (%2)").arg(path, DlError());
        return false;
    }
    Library loaded;
    loaded.handle = handle;
    loaded.getClassObject = reinterpret_cast<GetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    loaded.canUnloadNow = reinterpret_cast<CanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    if (!loaded.getClassObject) {
        dlclose(handle);
        why = QStringLiteral("the library %1 has no DllGetClassObject").arg(path);
        return false;
    }
    std::lock_guard lock(Shared().mutex);
    auto it = Shared().libraries.find(key);
    if (it != Shared().libraries.end()) {  // loaded meanwhile by a nested activation
        // dlopen counts its calls, so this gives back only the extra reference; the cached handle
        // keeps the library loaded.
        dlclose(handle);
        lib = it.value();
        return true;
    }
    Shared().libraries.insert(key, loaded);
    lib = loaded;
    return true;
}

std::shared_ptr<IDispatchLike> CreateFromLibrary(const QString& clsid, const QString& what)
{
    const QString path = InprocServerOf(clsid);
    if (path.isEmpty())
        CantCreate(QStringLiteral("%1 names no library (CLSID\\%2\\InprocServer32)").arg(what, clsid));
    Library lib;
    QString why;
    if (!Load(path, lib, why))
        CantCreate(why);
    std::shared_ptr<IClassFactory> factory;
    HRESULT hr = lib.getClassObject(&clsid, &factory);
    // Success without a factory counts as failure too. The unsigned cast keeps the code at eight
    // hex digits: E_FAIL reads 80004005.
    if (Failed(hr) || !factory)
        CantCreate(QStringLiteral("the library %1 does not serve %2 (error 0x%3)")
                       .arg(path, what)
                       .arg(static_cast<uint32_t>(hr), 8, 16, QChar(u'0')));
    std::shared_ptr<IDispatchLike> object;
    try {
        // A VB error raised by the class passes through unchanged, so the caller sees its own
        // number and text; other standard exceptions become CantCreateObject with their message.
        object = factory->CreateInstance();
    } catch (const vb::Error&) {
        throw;
    } catch (const std::exception& e) {
        CantCreate(QStringLiteral("%1 failed while being created (%2)").arg(what, QString::fromLocal8Bit(e.what())));
    }
    if (!object)
        CantCreate(QStringLiteral("%1 gave no object").arg(what));
    return object;
}

// Works on a handle of its own, outside the cache, and closes it on each path that opened it; a
// library already cached stays loaded. The entry point's own HRESULT is returned, while E_FAIL
// also stands for an entry point that could not be reached. *why is written only on failure and
// may be null.
HRESULT CallRegistration(const QString& libraryPath, const char* entry, QString* why)
{
    QString reason;
    if (!QFileInfo::exists(libraryPath)) {
        reason = QStringLiteral("the library %1 does not exist").arg(libraryPath);
    } else {
        void* handle = dlopen(QFile::encodeName(Canonical(libraryPath)).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            reason = QStringLiteral("the library %1 cannot be loaded (%2)").arg(libraryPath, DlError());
        } else {
            auto fn = reinterpret_cast<RegisterFn>(dlsym(handle, entry));
            if (fn) {
                HRESULT hr = fn();
                dlclose(handle);
                if (Failed(hr) && why)
                    *why = QStringLiteral("%1 of %2 failed (error 0x%3)")
                               .arg(QString::fromLatin1(entry), libraryPath)
                               .arg(static_cast<uint32_t>(hr), 8, 16, QChar(u'0'));
                return hr;
            }
            reason = QStringLiteral("the library %1 has no %2").arg(libraryPath, QString::fromLatin1(entry));
            dlclose(handle);
        }
    }
    if (why)
        *why = reason;
    return E_FAIL;
}

}  // namespace

std::shared_ptr<IDispatchLike> CreateObject(const QString& progId)
{
    // Copied out under the lock and called after it, so the creator may itself create objects or
    // unregister its own class while it runs. A built-in class wins over a registered one of the
    // same name.
    std::function<std::shared_ptr<IDispatchLike>()> builtin;
    {
        std::lock_guard lock(Shared().mutex);
        auto it = Shared().builtins.find(progId.toCaseFolded());
        if (it != Shared().builtins.end())
            builtin = it.value();
    }
    if (builtin) {
        auto object = builtin();
        if (!object)
            CantCreate(QStringLiteral("%1 gave no object").arg(progId));
        return object;
    }
    if (progId.isEmpty())
        CantCreate(QStringLiteral("no class name was given"));
    const QString clsid = ClsidFromProgId(progId);
    if (clsid.isEmpty())
        CantCreate(QStringLiteral("the class %1 is not registered").arg(progId));
    return CreateFromLibrary(clsid, progId);
}

std::shared_ptr<IDispatchLike> CreateObjectFromClsid(const QString& clsid)
{
    // The identifier is passed on twice, as the key for the lookup and as the name shown in error
    // messages, there being no ProgID.
    const QString id = NormalizeGuid(clsid);
    if (id.isEmpty())
        CantCreate(QStringLiteral("%1 is no class identifier").arg(clsid));
    return CreateFromLibrary(id, id);
}

void RegisterBuiltinClass(const QString& progId, std::function<std::shared_ptr<IDispatchLike>()> create)
{
    // Registering a name again replaces its creator. Names are case-folded here, in the lookup and
    // on removal, so "My.Class" and "my.class" are one entry.
    std::lock_guard lock(Shared().mutex);
    Shared().builtins.insert(progId.toCaseFolded(), std::move(create));
}

void UnregisterBuiltinClass(const QString& progId)
{
    std::lock_guard lock(Shared().mutex);
    Shared().builtins.remove(progId.toCaseFolded());
}

void FreeUnusedLibraries()
{
    // Works from a copy of the list, so that libraries are asked without the lock and entries can
    // be removed without upsetting the iteration.
    QList<QPair<QString, Library>> candidates;
    {
        std::lock_guard lock(Shared().mutex);
        for (auto it = Shared().libraries.begin(); it != Shared().libraries.end(); ++it)
            candidates.append({it.key(), it.value()});
    }
    for (const auto& [path, lib] : candidates) {
        // Only S_OK allows unloading. A library without DllCanUnloadNow cannot answer and stays
        // loaded.
        if (!lib.canUnloadNow || lib.canUnloadNow() != S_OK)
            continue;
        {
            std::lock_guard lock(Shared().mutex);
            // Removed before dlclose, so that a later Load opens the library afresh instead of
            // finding a closed handle.
            Shared().libraries.remove(path);
        }
        dlclose(lib.handle);
    }
}

HRESULT RegisterServer(const QString& libraryPath, QString* why)
{
    return CallRegistration(libraryPath, "DllRegisterServer", why);
}

HRESULT UnregisterServer(const QString& libraryPath, QString* why)
{
    return CallRegistration(libraryPath, "DllUnregisterServer", why);
}

QStringList LoadedLibraries()
{
    // The canonical paths, in sorted order, as QMap keeps its keys.
    std::lock_guard lock(Shared().mutex);
    return Shared().libraries.keys();
}

}  // namespace com
