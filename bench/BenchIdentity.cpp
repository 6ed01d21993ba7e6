// The identity the benchmarks run under: that of the add-in for the Visual Basic 6 IDE, with
// class identifiers of their own, so that a benchmark never serves a deliverable's classes.
#include "core/addin/AddinIdentity.h"

const AddinIdentity& AddinIdentity::Get()
{
    static const AddinIdentity identity{
        QStringLiteral("TrovexForVB6"),
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Visual Basic\\6.0"),
        QStringLiteral("VBTrovex插件(VB6)"),
        QStringLiteral("{7D3E5A21-C84B-4F09-A61E-2B95D07C4E13}"),  // Connect
        QStringLiteral("{B1F04C6E-3A97-4D58-8E2C-95A7D16F0B42}"),  // ResultDialog
        QStringLiteral("{4E92A7D3-61C5-4B8F-9D0A-C37E58B21F96}"),  // HotkeyProxy
        QStringLiteral("{C85D13F7-A26E-4093-B7C1-0E4F9A68D25B}"),  // IniFile
    };
    return identity;
}
