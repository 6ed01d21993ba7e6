#pragma once
// The deliverable as an in-process COM server: the table of its public classes (Connect,
// ResultDialog, HotkeyProxy, IniFile, each under ProjectName & "." & its class name) and its
// self-registration, which besides the class keys writes the add-in's registration record
// into the host's per-user add-in key:
//
//   <host key root>\Addins\<ProjectName>.Connect
//       FriendlyName     the display name
//       Description      the seven feature lines, each "* " & feature & CR LF
//       LoadBehavior     3 (connected, and connected at every start of the host)
//       CommandLineSafe  0
//
// Unregistration removes that key and the class keys. The identity file of each deliverable
// exports the four entry points from Module() with TROVEX_COM_SERVER_EXPORTS.
#include "com/ServerModule.h"

#include <QString>

#include <cstdint>

namespace AddinServer {

com::ServerModule& Module();

// "<host key root>\Addins\<ProjectName>.Connect", the full path of the registration record.
QString AddinKeyPath();
// The record's Description value.
QString Description();
// The record's LoadBehavior value.
constexpr uint32_t LoadBehavior = 3;

// Writes and removes the registration record (what the module's hooks run).
bool WriteAddinRecord();
void RemoveAddinRecord();

}  // namespace AddinServer
