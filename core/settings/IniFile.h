#pragma once
// A reader and writer of one private-profile (INI) file, through the ANSI private-profile
// functions: texts pass through the system's ANSI code page both ways.
#include <QString>

class IniFile {
public:
    // Writes the key's value, creating the file, the section or the key as needed; the
    // system's answer is not looked at.
    void WriteIniKey(const QString& strSection, const QString& strKey, const QString& strValue);
    // The key's value (or strDefault when the key or file is missing), without leading and
    // trailing blanks and without NUL characters; at most 1023 bytes of the ANSI code page.
    QString GetIniKey(const QString& strSection, const QString& strKey, const QString& strDefault);
    QString INIFileName() const { return mstrINIFileName; }
    void SetINIFileName(const QString& fileName) { mstrINIFileName = fileName; }
    // Deletes the key; true when the system reports success.
    bool DelIniKey(const QString& SectionName, const QString& KeyWord);
    // Deletes the whole section; true when the system reports success.
    bool DelIniSec(const QString& SectionName);

private:
    QString mstrINIFileName;
};
