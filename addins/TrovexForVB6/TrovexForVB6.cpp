// The identity of the add-in for the Visual Basic 6 IDE, and its four entry points.
#include "core/addin/AddinIdentity.h"
#include "assembly/AddinServer.h"

const AddinIdentity& AddinIdentity::Get()
{
    static const AddinIdentity identity{
        QStringLiteral("TrovexForVB6"),
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Visual Basic\\6.0"),
        QStringLiteral("VBTrovex插件(VB6)"),
        QStringLiteral("{49A2405D-F4D6-434A-B66E-9A8268A1E68D}"),  // Connect
        QStringLiteral("{BA48C8D4-7614-4093-BBC1-46A78CB82B31}"),  // ResultDialog
        QStringLiteral("{08B42499-6E23-4A0B-9A07-A3420B8F7E70}"),  // HotkeyProxy
        QStringLiteral("{55463380-03DB-471A-AFCF-95669B03959E}"),  // IniFile
    };
    return identity;
}

TROVEX_COM_SERVER_EXPORTS(AddinServer::Module())
