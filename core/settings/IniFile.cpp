/*
 * Reads, writes and deletes entries of one INI file by converting each text to the ANSI code page
 * and calling the private-profile functions. The file name must be set before any other call,
 * since each one passes it on. The converted texts stay in local variables because the calls
 * receive bare pointers into them.
 */
#include "core/settings/IniFile.h"

#include "win32/Acp.h"
#include "win32/PrivateProfile.h"

#include <QByteArray>

namespace {

constexpr int BufferSize = 1024;

}  // namespace

void IniFile::WriteIniKey(const QString& strSection, const QString& strKey, const QString& strValue)
{
    const QByteArray section = win32::ToAnsi(strSection);
    const QByteArray key = win32::ToAnsi(strKey);
    // An empty text still gives a non-null pointer, so it stores an empty value; only a null
    // pointer deletes the key, as DelIniKey uses it.
    const QByteArray value = win32::ToAnsi(strValue);
    const QByteArray file = win32::ToAnsi(mstrINIFileName);
    win32::WritePrivateProfileStringA(section.constData(), key.constData(), value.constData(), file.constData());
}

QString IniFile::GetIniKey(const QString& strSection, const QString& strKey, const QString& strDefault)
{
    const QByteArray section = win32::ToAnsi(strSection);
    const QByteArray key = win32::ToAnsi(strKey);
    const QByteArray defaultValue = win32::ToAnsi(strDefault);
    const QByteArray file = win32::ToAnsi(mstrINIFileName);
    // A buffer of blanks: what the call does not fill stays blank and is trimmed below.
    QByteArray buffer(BufferSize, ' ');
    win32::GetPrivateProfileStringA(section.constData(), key.constData(), defaultValue.constData(), buffer.data(),
                                    BufferSize, file.constData());
    // The whole buffer is converted, not just the value: a stored 1 arrives as "1", a NUL and 1022
    // blanks; trimming leaves "1" and the NUL, and the removal below leaves "1".
    QString value = win32::FromAnsi(buffer);
    // Blanks only, as VB's Trim removes them; the NULs go afterwards.
    qsizetype first = 0;
    qsizetype last = value.size();
    while (first < last && value.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && value.at(last - 1) == QLatin1Char(' '))
        --last;
    value = value.mid(first, last - first);
    value.remove(QChar(u'\0'));
    return value;
}

bool IniFile::DelIniKey(const QString& SectionName, const QString& KeyWord)
{
    const QByteArray section = win32::ToAnsi(SectionName);
    const QByteArray key = win32::ToAnsi(KeyWord);
    const QByteArray file = win32::ToAnsi(mstrINIFileName);
    return win32::WritePrivateProfileStringA(section.constData(), key.constData(), nullptr, file.constData()) != 0;
}

bool IniFile::DelIniSec(const QString& SectionName)
{
    const QByteArray section = win32::ToAnsi(SectionName);
    const QByteArray file = win32::ToAnsi(mstrINIFileName);
    // The null key makes the call delete the section with all its keys; the value is then ignored.
    return win32::WritePrivateProfileStringA(section.constData(), nullptr, "", file.constData()) != 0;
}
