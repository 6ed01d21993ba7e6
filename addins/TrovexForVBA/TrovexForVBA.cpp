// The identity of the add-in for the VBA editor, and its four entry points.
#include "core/addin/AddinIdentity.h"
#include "assembly/AddinServer.h"

const AddinIdentity& AddinIdentity::Get()
{
    static const AddinIdentity identity{
        QStringLiteral("TrovexForVBA"),
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\VBE\\6.0"),
        QStringLiteral("VBTrovex插件(VBA)"),
        QStringLiteral("{D633D072-9846-4287-A9A4-7BFCEEA90889}"),  // Connect
        QStringLiteral("{306CBBDA-57EE-43A8-A859-853394C55881}"),  // ResultDialog
        QStringLiteral("{EE013674-2B0D-45ED-8922-27FF7BBC6BB4}"),  // HotkeyProxy
        QStringLiteral("{06FFAAEF-F1EC-48A7-8EB0-BD0DDCB4FC30}"),  // IniFile
    };
    return identity;
}

TROVEX_COM_SERVER_EXPORTS(AddinServer::Module())
