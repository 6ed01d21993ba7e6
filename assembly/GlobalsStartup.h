#pragma once
// The part of the add-in's start-up that makes its singletons and its result tool window: the
// procedures of module Globals that reach the user interface (the rest of the module, the
// globals themselves, is core/addin/Globals.h).
#include "core/addin/Globals.h"

#include <QString>

#include <memory>

class ResultDialog;

namespace Globals {

// Makes the result tool window through the host (caption ResultWindowCaption, the document class
// ProjectName & ".ResultDialog", the fixed position identifier) into gobjResultWindow and
// answers its document. The window is not made visible.
std::shared_ptr<ResultDialog> CreateResultWindow();
// The tool window's position identifier, the same at every start-up.
extern const QString ResultWindowPosition;  // "{CCE2FDE8-B0EC-4528-9A82-23AE56A913CB}"

// Makes and registers the singletons in their order: Utilities, ErrorManager, GlobalSetting,
// PageManager, Updater, HotkeyProxy, then the result window's document. Errors go to the
// caller.
void CreateSingletons();

}  // namespace Globals
