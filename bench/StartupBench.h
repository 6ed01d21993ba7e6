#pragma once
// The start-up scenario of search_bench: the VB6 deliverable connected and disconnected by the
// stand-in IDE, as the host connects an add-in from its Add-In Manager.
#include <QString>

// Registers the deliverable at `library` (copied into `folder` first, so that the language
// file it writes beside itself stays there), then connects and disconnects it `repeat` times
// through the IDE's add-in loader and prints the first connection, the best connection and
// the best disconnection, each from the host's call to its return: when a connection returns,
// the add-in's button is on the "Add-Ins" bar, its result tool window exists and its settings
// are loaded (checked after each run).
void StartupScenario(const char* library, const QString& folder, int repeat);
