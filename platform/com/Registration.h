#pragma once
// The registry keys of a COM class, under HKEY_CLASSES_ROOT:
//
//   <ProgID>                      (default) = description
//   <ProgID>\CLSID                (default) = {clsid}
//   CLSID\{clsid}                 (default) = description
//   CLSID\{clsid}\InprocServer32  (default) = the library's file path, ThreadingModel = Apartment
//   CLSID\{clsid}\ProgID          (default) = <ProgID>
#include <QString>

namespace com {

struct ClassRegistration {
    QString ProgID;
    QString CLSID;
    QString Description;
    QString LibraryPath;
};

// Writes the keys; false when the registry refuses a write. Raises 5 for an empty ProgID or
// a CLSID that is no identifier.
bool RegisterClass(const ClassRegistration& reg);
// Removes both keys of the class (the CLSID key only when it names this ProgID or none).
void UnregisterClass(const QString& progId, const QString& clsid);
// {clsid} of a ProgID; empty when it is not registered.
QString ClsidFromProgId(const QString& progId);
// ProgID of a {clsid}; empty when it is not registered.
QString ProgIdFromClsid(const QString& clsid);
// The library file a {clsid} names; empty when it is not registered.
QString InprocServerOf(const QString& clsid);

}  // namespace com
