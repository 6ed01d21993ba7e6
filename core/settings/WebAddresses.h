#pragma once
// The web addresses the add-in opens or fetches: the update page (whose text carries the newest
// version), the download page, the project's home page, the result filter's help page, the XSL
// tutorial and the maker's mail address.
//
// Each is read, at every call, from "config.ini" beside the library (the file LanguageManager
// uses; section "Web Addresses", the key named below); a missing or blank key gives the
// built-in https default. Every other class reads these addresses only through here.
//
//   key             default
//   UpdatePage      https://trovex.example.org/version.txt
//   DownloadPage    https://trovex.example.org/download.html
//   HomePage        https://trovex.example.org/
//   FilterHelpPage  https://trovex.example.org/help/filter.html
//   XslTutorial     https://trovex.example.org/help/xsl-tutorial.html
//   MailAddress     maker@trovex.example.org
#include <QString>

class WebAddresses {
public:
    WebAddresses() = delete;

    static QString UpdatePage();
    static QString DownloadPage();
    static QString HomePage();
    static QString FilterHelpPage();
    static QString XslTutorial();
    // The maker's mail address as shown ("maker@trovex.example.org").
    static QString MailAddress();
    // The same address as a link for the mail program ("mailto:maker@trovex.example.org").
    static QString MailLink();

    // The section of "config.ini" that holds the addresses.
    static const QString Section;  // "Web Addresses"

    // One address: its key in "config.ini" and its built-in default.
    static QString Read(const QString& key, const QString& defaultValue);
};
