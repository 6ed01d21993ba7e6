// The identity the system's tests run under: that of the add-in for the Visual Basic 6 IDE,
// with class identifiers of its own, so that a test process never serves a deliverable's
// classes.
#include "core/addin/AddinIdentity.h"

const AddinIdentity& AddinIdentity::Get()
{
    static const AddinIdentity identity{
        QStringLiteral("TrovexForVB6"),
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Visual Basic\\6.0"),
        QStringLiteral("VBTrovex插件(VB6)"),
        QStringLiteral("{5C0A9E14-3B7D-4F61-9E2A-8D41C6B7F302}"),  // Connect
        QStringLiteral("{A9E3D4B1-6C28-47F5-B0D9-31E8F2A5C746}"),  // ResultDialog
        QStringLiteral("{2F7B8C95-D41E-4A36-8B5C-E0F97A1D3C58}"),  // HotkeyProxy
        QStringLiteral("{E4C61A08-95B3-4D2F-A7E6-5B0C8D39F1A4}"),  // IniFile
    };
    return identity;
}
