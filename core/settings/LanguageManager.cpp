/*
 * Keeps the number of the UI language, read from the configuration file on construction and
 * written back on destruction, and uses it to pick each text from the resources. A new Language
 * value counts for the next GetString, but open windows keep their old texts until UpdateAllUI
 * runs.
 */
#include "core/settings/LanguageManager.h"

#include "core/addin/Connect.h"
#include "core/settings/IniFile.h"
#include "core/support/IResultListDoc.h"
#include "forms/Form.h"
#include "scripting/FileSystemObject.h"
#include "vbrt/App.h"
#include "vbrt/Conversions.h"
#include "vbrt/Error.h"
#include "vbrt/LoadResString.h"

namespace {

const QString IniSection = QStringLiteral("Language Setting");
const QString IniKey = QStringLiteral("Language");

QString& ConfigFolderForTesting()
{
    static QString folder;
    return folder;
}

}  // namespace

LanguageManager::LanguageManager()
{
    Language = lngChinese;
    const QString folder = ConfigFolderForTesting().isEmpty() ? vb::App().Path() : ConfigFolderForTesting();
    Ini().SetINIFileName(gobjFileSystem()->BuildPath(folder, QStringLiteral("config.ini")));
    // An error here leaves the constructor, so the destructor never runs and the file keeps its
    // content.
    Language = vb::CLng(Ini().GetIniKey(IniSection, IniKey, QString::number(lngChinese)));
}

LanguageManager::~LanguageManager()
{
    // An exception leaving a destructor would end the process.
    try {
        Ini().WriteIniKey(IniSection, IniKey, QString::number(Language));
    } catch (...) {
    }
}

IniFile& LanguageManager::Ini()
{
    if (!mobjIni)
        mobjIni = std::make_unique<IniFile>();
    return *mobjIni;
}

void LanguageManager::SetConfigFolderForTesting(const QString& folder)
{
    ConfigFolderForTesting() = folder;
}

QString LanguageManager::ConfigFileName()
{
    return Ini().INIFileName();
}

void LanguageManager::UpdateAllUI()
{
    for (vb::forms::Form* form : Globals::LoadedForms())
        UpdateUI(form);
    UpdateUI(gobjResultDoc);
    UpdateUI(gobjConnect);
}

QString LanguageManager::GetString(int32_t lngID, const QVariantList& args)
{
    // Computed in 64 bits, where the product cannot wrap. It is checked before the addition, so an
    // offset out of range raises overflow even if a negative lngID would bring the sum back.
    const int64_t offset = static_cast<int64_t>(Language) * LanguageIdStep;
    if (offset < INT32_MIN || offset > INT32_MAX)
        vb::RaiseRuntime(vb::rt::Overflow);
    const int64_t id = static_cast<int64_t>(lngID) + offset;
    if (id < INT32_MIN || id > INT32_MAX)
        vb::RaiseRuntime(vb::rt::Overflow);
    return Globals::FormatString(vb::LoadResString(static_cast<int32_t>(id)), args);
}
