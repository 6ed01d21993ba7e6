/*
 * Maps the kind of host to its fixed texts: registry keys, window title, default project name and
 * version. Each choice tests for VB6 alone, so a new flavour would get the VBA texts until it has
 * a branch of its own.
 */
#include "host/HostFlavour.h"

namespace host {

QString AddinKeyRoot(HostFlavour flavour)
{
    return flavour == HostFlavour::VB6 ? QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Visual Basic\\6.0")
                                       : QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\VBE\\6.0");
}

QString AddinsKey(HostFlavour flavour)
{
    // Built on the root so both keys stay in step: for VB6 the result ends in "\Visual
    // Basic\6.0\Addins".
    return AddinKeyRoot(flavour) + QStringLiteral("\\Addins");
}

QString MainWindowCaption(HostFlavour flavour)
{
    return flavour == HostFlavour::VB6 ? QStringLiteral("Microsoft Visual Basic [design]")
                                       : QStringLiteral("Microsoft Visual Basic for Applications");
}

QString DefaultProjectName(HostFlavour flavour)
{
    return flavour == HostFlavour::VB6 ? QStringLiteral("Project1") : QStringLiteral("VBAProject");
}

QString HostVersion(HostFlavour flavour)
{
    return flavour == HostFlavour::VB6 ? QStringLiteral("6.00") : QStringLiteral("6.05");
}

}  // namespace host
