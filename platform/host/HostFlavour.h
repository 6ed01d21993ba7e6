#pragma once
// The two hosts the add-in runs in: the VB6 IDE and the VBA editor of the Office programs.
#include <QString>

namespace host {

enum class HostFlavour {
    VB6,
    VBA,
};

// The host's per-user key, under which it keeps its add-in list.
QString AddinKeyRoot(HostFlavour flavour);
// The add-in list: one subkey per add-in class name.
QString AddinsKey(HostFlavour flavour);
// The title of the IDE's main frame.
QString MainWindowCaption(HostFlavour flavour);
// The name the host gives a new project.
QString DefaultProjectName(HostFlavour flavour);
QString HostVersion(HostFlavour flavour);

}  // namespace host
