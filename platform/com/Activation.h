#pragma once
// In-process activation: creating an object by its ProgID or CLSID through the registry, as
// VB's CreateObject and New do for a class of another library.
//
// CreateObject(progId): the ProgID's CLSID (HKEY_CLASSES_ROOT\<ProgID>\CLSID), the library
// that serves it (CLSID\{clsid}\InprocServer32), the library loaded (once; it stays loaded),
// its DllGetClassObject asked for the class's factory, and a new object from the factory.
// Classes of libraries linked into the process can be made known without the registry
// (RegisterBuiltinClass); they are found first.
//
// Whatever is missing (the ProgID, the CLSID, the library file, its entry points, the class
// in the library) raises 429 "ActiveX component can't create object" with a description of
// what was missing after it. An error raised by the class's own creation reaches the caller
// as it was raised.
//
// FreeUnusedLibraries unloads every library loaded here whose DllCanUnloadNow says S_OK.
// RegisterServer / UnregisterServer load a library and call its DllRegisterServer or
// DllUnregisterServer, as regsvr32 does.
#include "com/HResult.h"
#include "com/IDispatchLike.h"

#include "vbrt/Error.h"

#include <QString>

#include <functional>
#include <memory>

namespace com {

std::shared_ptr<IDispatchLike> CreateObject(const QString& progId);
std::shared_ptr<IDispatchLike> CreateObjectFromClsid(const QString& clsid);

// CreateObject, then the interface T of the object; an object without it raises 13.
template <class T>
std::shared_ptr<T> CreateObjectAs(const QString& progId)
{
    auto p = std::dynamic_pointer_cast<T>(CreateObject(progId));
    if (!p)
        vb::RaiseRuntime(vb::rt::TypeMismatch);
    return p;
}

// A class served by code linked into this process, found by its ProgID before the registry.
void RegisterBuiltinClass(const QString& progId, std::function<std::shared_ptr<IDispatchLike>()> create);
void UnregisterBuiltinClass(const QString& progId);

void FreeUnusedLibraries();

// What DllRegisterServer / DllUnregisterServer answered; a library that cannot be loaded or
// has no such entry point answers E_FAIL, with the reason in *why when given.
HRESULT RegisterServer(const QString& libraryPath, QString* why = nullptr);
HRESULT UnregisterServer(const QString& libraryPath, QString* why = nullptr);

// The libraries activation has loaded and not yet unloaded (canonical file paths).
QStringList LoadedLibraries();

}  // namespace com
