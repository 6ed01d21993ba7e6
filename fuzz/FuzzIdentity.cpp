// The identity the fuzz targets that read through the system's code run under: that of the
// add-in for the Visual Basic 6 IDE, with class identifiers of their own, so that a fuzz run
// never serves a deliverable's classes.
#include "core/addin/AddinIdentity.h"

const AddinIdentity& AddinIdentity::Get()
{
    static const AddinIdentity identity{
        QStringLiteral("TrovexForVB6"),
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Visual Basic\\6.0"),
        QStringLiteral("VBTrovex插件(VB6)"),
        QStringLiteral("{3DFFD858-7592-4E0A-AF8C-DD4EF0C3AC60}"),  // Connect
        QStringLiteral("{D4F8B253-A992-4307-AB86-336B02DFC15F}"),  // ResultDialog
        QStringLiteral("{D463A135-4AF0-4370-9693-7EBBAC8B80FF}"),  // HotkeyProxy
        QStringLiteral("{1614C77D-6E49-464F-8D4F-B7FF2987525A}"),  // IniFile
    };
    return identity;
}
