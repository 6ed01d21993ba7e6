#include "vbrt/Settings.h"

#include "vbrt/Error.h"
#include "win32/RegistryStore.h"

namespace vb {
namespace {

QString SectionPath(const QString& appName, const QString& section)
{
    // Application "Ledger" with section "Window" gives a path ending in \Ledger\Window.
    return QStringLiteral("Software\\VB and VBA Program Settings\\") + appName + u'\\' + section;
}

// Raises at the first empty name. Without this check an empty section would hand DeleteKeyTree the
// application's own path with a trailing backslash.
void RequireNames(std::initializer_list<const QString*> names)
{
    for (const QString* n : names)
        if (n->isEmpty())
            RaiseRuntime(rt::InvalidProcedureCall);
}

}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    if (appName.isEmpty() || section.isEmpty() || key.isEmpty())
        return defaultValue;
    auto value =
        win32::RegistryStore::Instance().GetString(win32::HKEY_CURRENT_USER, SectionPath(appName, section), key);
    return value ? *value : defaultValue;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& setting)
{
    RequireNames({&appName, &section, &key});
    if (!win32::RegistryStore::Instance().SetString(win32::HKEY_CURRENT_USER, SectionPath(appName, section), key,
                                                    setting))
        RaiseRuntime(rt::InvalidProcedureCall);
}

void DeleteSetting(const QString& appName, const QString& section)
{
    RequireNames({&appName, &section});
    if (!win32::RegistryStore::Instance().DeleteKeyTree(win32::HKEY_CURRENT_USER, SectionPath(appName, section)))
        RaiseRuntime(rt::InvalidProcedureCall);
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    RequireNames({&appName, &section, &key});
    if (!win32::RegistryStore::Instance().DeleteValue(win32::HKEY_CURRENT_USER, SectionPath(appName, section), key))
        RaiseRuntime(rt::InvalidProcedureCall);
}

std::vector<std::pair<QString, QString>> GetAllSettings(const QString& appName, const QString& section)
{
    std::vector<std::pair<QString, QString>> all;
    if (appName.isEmpty() || section.isEmpty())
        return all;
    win32::RegistryStore& store = win32::RegistryStore::Instance();
    const QString path = SectionPath(appName, section);
    // Names for which GetString yields nothing are skipped, so the result can be shorter than the
    // list of names.
    for (const QString& name : store.ValueNames(win32::HKEY_CURRENT_USER, path))
        if (auto value = store.GetString(win32::HKEY_CURRENT_USER, path, name))
            all.emplace_back(name, *value);
    return all;
}

void SettingsTogether(const std::function<void()>& body)
{
    bool ran = false;
    win32::RegistryStore::Instance().Together([&] {
        ran = true;
        body();
    });
    if (!ran)
        body();
}

}  // namespace vb
