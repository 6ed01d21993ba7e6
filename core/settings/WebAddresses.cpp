/*
 * Looks up each address in the configuration file and falls back to a default built into its
 * getter. The getters share Read, which keeps nothing between calls.
 */
#include "core/settings/WebAddresses.h"

#include "core/addin/Globals.h"
#include "core/settings/IniFile.h"
#include "core/settings/LanguageManager.h"

const QString WebAddresses::Section = QStringLiteral("Web Addresses");

QString WebAddresses::Read(const QString& key, const QString& defaultValue)
{
    IniFile ini;
    // The language object supplies the file name, so it must exist before an address is asked for.
    ini.SetINIFileName(gobjLanguage()->ConfigFileName());
    // The empty default makes a missing key look like one without a value, so one test covers
    // both.
    const QString value = ini.GetIniKey(Section, key, QString());
    return value.isEmpty() ? defaultValue : value;
}

QString WebAddresses::UpdatePage()
{
    return Read(QStringLiteral("UpdatePage"), QStringLiteral("https://trovex.example.org/version.txt"));
}

QString WebAddresses::DownloadPage()
{
    return Read(QStringLiteral("DownloadPage"), QStringLiteral("https://trovex.example.org/download.html"));
}

QString WebAddresses::HomePage()
{
    return Read(QStringLiteral("HomePage"), QStringLiteral("https://trovex.example.org/"));
}

QString WebAddresses::FilterHelpPage()
{
    return Read(QStringLiteral("FilterHelpPage"), QStringLiteral("https://trovex.example.org/help/filter.html"));
}

QString WebAddresses::XslTutorial()
{
    return Read(QStringLiteral("XslTutorial"), QStringLiteral("https://trovex.example.org/help/xsl-tutorial.html"));
}

QString WebAddresses::MailAddress()
{
    return Read(QStringLiteral("MailAddress"), QStringLiteral("maker@trovex.example.org"));
}

QString WebAddresses::MailLink()
{
    // Built on MailAddress, so an address set in the file changes the link too.
    return QStringLiteral("mailto:") + MailAddress();
}
