#pragma once
// The UI language and the texts: the current language (UILanguage: lngChinese, the
// simplified script, or lngEnglish), text lookup with placeholders, and re-applying the
// texts of open windows.
//
// The one object is gobjLanguage() (Globals.h), made on first use. Making it reads the
// language from "config.ini" beside the library (section "Language Setting", key
// "Language"; missing counts as lngChinese); destroying it writes the language back. It is
// destroyed with the library's globals: when the library is unloaded (dlclose) or the process
// ends normally (exit), as the destructors of the library's static objects run.
#include "core/addin/Globals.h"
#include "core/settings/SettingEnums.h"
#include "core/support/IVersionUI.h"

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>

class IniFile;

class LanguageManager {
public:
    // Reads "config.ini"; a stored value that is not a number fails with 13.
    LanguageManager();
    // Writes "config.ini", ignoring every failure.
    ~LanguageManager();
    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

    int32_t Language = lngChinese;

    // Calls obj's IVersionUI::Update when obj implements it; otherwise does nothing.
    template <class T>
    void UpdateUI(T* obj)
    {
        if (auto* ui = dynamic_cast<IVersionUI*>(obj))
            ui->Update();
    }
    template <class T>
    void UpdateUI(const std::shared_ptr<T>& obj)
    {
        UpdateUI(obj.get());
    }
    // UpdateUI for every loaded window of the add-in, then the result document, then the
    // add-in object. The first error ends it.
    void UpdateAllUI();

    // Text lngID of the current language (the resource lngID + Language * LanguageIdStep),
    // its placeholders "%0", "%1", ... filled by Globals::FormatString. A number without a text
    // raises 326.
    QString GetString(int32_t lngID, const QVariantList& args = {});
    template <class A0, class... A>
    QString GetString(int32_t lngID, const A0& a0, const A&... rest)
    {
        return GetString(lngID, QVariantList{Globals::ToVariant(a0), Globals::ToVariant(rest)...});
    }

    // The path of "config.ini" in use.
    QString ConfigFileName();

    // Test seam: the folder whose "config.ini" later language objects use in place of the
    // library's folder (an empty text goes back to the library's folder).
    static void SetConfigFolderForTesting(const QString& folder);

private:
    IniFile& Ini();

    std::unique_ptr<IniFile> mobjIni;
};
