#include "com/Registration.h"

#include "com/Guid.h"
#include "vbrt/Error.h"
#include "win32/RegistryStore.h"

namespace com {
namespace {

win32::RegistryStore& Store()
{
    return win32::RegistryStore::Instance();
}

QString ClsidKey(const QString& clsid)
{
    return QStringLiteral("CLSID\\") + clsid;
}

}  // namespace

bool RegisterClass(const ClassRegistration& reg)
{
    const QString clsid = NormalizeGuid(reg.CLSID);
    // A backslash separates registry keys, so a ProgID containing one would name a nested key
    // instead of one directly under the root.
    if (reg.ProgID.isEmpty() || reg.ProgID.contains(u'\\') || clsid.isEmpty())
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    const auto root = win32::HKEY_CLASSES_ROOT;
    const QString key = ClsidKey(clsid);
    // The chain stops at the first refused write; keys written before it stay in the registry.
    return Store().SetString(root, reg.ProgID, QString(), reg.Description) &&
           Store().SetString(root, reg.ProgID + QStringLiteral("\\CLSID"), QString(), clsid) &&
           Store().SetString(root, key, QString(), reg.Description) &&
           Store().SetString(root, key + QStringLiteral("\\InprocServer32"), QString(), reg.LibraryPath) &&
           Store().SetString(root, key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"),
                             QStringLiteral("Apartment")) &&
           Store().SetString(root, key + QStringLiteral("\\ProgID"), QString(), reg.ProgID);
}

void UnregisterClass(const QString& progId, const QString& clsid)
{
    const auto root = win32::HKEY_CLASSES_ROOT;
    if (!progId.isEmpty() && !progId.contains(u'\\'))
        Store().DeleteKeyTree(root, progId);
    const QString id = NormalizeGuid(clsid);
    if (id.isEmpty())
        return;
    // Two ProgIDs may share a CLSID. If A and then B registered it, its ProgID key says B, so
    // unregistering A removes A's own key and leaves the CLSID tree for B.
    const QString owner = ProgIdFromClsid(id);
    if (owner.isEmpty() || owner.compare(progId, Qt::CaseInsensitive) == 0)
        Store().DeleteKeyTree(root, ClsidKey(id));
}

QString ClsidFromProgId(const QString& progId)
{
    if (progId.isEmpty() || progId.contains(u'\\'))
        return {};
    return NormalizeGuid(
        Store().GetString(win32::HKEY_CLASSES_ROOT, progId + QStringLiteral("\\CLSID"), QString()).value_or(QString()));
}

QString ProgIdFromClsid(const QString& clsid)
{
    const QString id = NormalizeGuid(clsid);
    if (id.isEmpty())
        return {};
    return Store()
        .GetString(win32::HKEY_CLASSES_ROOT, ClsidKey(id) + QStringLiteral("\\ProgID"), QString())
        .value_or(QString());
}

QString InprocServerOf(const QString& clsid)
{
    const QString id = NormalizeGuid(clsid);
    if (id.isEmpty())
        return {};
    return Store()
        .GetString(win32::HKEY_CLASSES_ROOT, ClsidKey(id) + QStringLiteral("\\InprocServer32"), QString())
        .value_or(QString());
}

}  // namespace com
