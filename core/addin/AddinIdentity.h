#pragma once
// What tells the two deliverables apart: the project name that every class name the host
// knows is formed from, the host's key root, the display name in the host's add-in list, and
// the class identifiers of the public classes. Each deliverable defines AddinIdentity::Get in
// its identity file; everything else is the same code.
#include <QString>

#include <cstdint>

struct AddinIdentity {
    QString ProjectName;  // "TrovexForVB6" or "TrovexForVBA"
    QString HostKeyRoot;  // the host's per-user key, e.g. "HKEY_CURRENT_USER\Software\Microsoft\VBA\VBE\6.0"
    QString DisplayName;  // the add-in's name in the host's add-in list
    // Class identifiers of the public classes.
    QString ConnectClsid;
    QString ResultDialogClsid;
    QString HotkeyProxyClsid;
    QString IniFileClsid;

    // The identity of this library.
    static const AddinIdentity& Get();

    // The built-in application title, before the UI language is applied; the same in both
    // deliverables and the settings store's application name.
    static QString BuiltInTitle();
    // The add-in's version: 4.13, revision 129.
    static constexpr int16_t Major = 4;
    static constexpr int16_t Minor = 13;
    static constexpr int16_t Revision = 129;
};
