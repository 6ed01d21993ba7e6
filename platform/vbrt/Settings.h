#pragma once
// VB's per-user settings: GetSetting, SaveSetting, DeleteSetting and GetAllSettings.
//
// A setting is a text value in the registry under
//   HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>
// named by its key. Names keep their Unicode text (they do not pass through the ANSI code
// page), compare without regard to letter case, and may not be empty.
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace vb {

// The setting's text; `defaultValue` when the application, the section or the key is
// missing (or the value there is no text).
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// Writes the setting, creating the application's and the section's keys as needed. An empty
// name, or a store that cannot be written, raises 5.
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& setting);
// Deletes the whole section with every key in it; a section that does not exist raises 5.
void DeleteSetting(const QString& appName, const QString& section);
// Deletes one key of the section; a key or section that does not exist raises 5.
void DeleteSetting(const QString& appName, const QString& section, const QString& key);
// Every (key, setting) pair of the section, in the order the keys were first written; empty
// when the section does not exist.
std::vector<std::pair<QString, QString>> GetAllSettings(const QString& appName, const QString& section);
// Runs `body`, whose settings calls other programs then see all at once or not at all (a
// section deleted and written again is never seen empty or half written). When the store is
// too busy for that, `body` runs all the same, call by call.
void SettingsTogether(const std::function<void()>& body);

}  // namespace vb
