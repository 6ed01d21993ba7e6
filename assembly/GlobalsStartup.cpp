/*
 * Makes the add-in's shared objects and its result tool window and stores them in the globals that
 * other code reads. CreateSingletons runs during connection, once gobjVBE and gobjConnect are set,
 * and ends with CreateResultWindow, which asks the host for the window and takes over the document
 * inside it. Nothing is undone here on an error: singletons registered before it stay registered.
 */
#include "assembly/GlobalsStartup.h"

#include "core/addin/Connect.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"
#include "core/support/HotkeyProxy.h"
#include "core/support/Utilities.h"
#include "resources/StringIds.h"
#include "ui/dialogs/Updater.h"
#include "ui/result_window/PageManager.h"
#include "ui/result_window/ResultDialog.h"

#include "com/IDispatchLike.h"
#include "vbide/AddIn.h"
#include "vbide/Addins.h"
#include "vbide/VBE.h"
#include "vbide/Window.h"
#include "vbide/Windows.h"
#include "vbrt/Error.h"

namespace Globals {

const QString ResultWindowPosition = QStringLiteral("{CCE2FDE8-B0EC-4528-9A82-23AE56A913CB}");

std::shared_ptr<ResultDialog> CreateResultWindow()
{
    const QString project = vb::Obj(gobjConnect).ProjectName();
    auto addIn = vb::Obj(vb::Obj(gobjVBE).Addins()).Item(project + QStringLiteral(".Connect"));
    const QString caption = gobjLanguage()->GetString(strings::ResultWindowCaption);
    // Carries no type, so the cast below is valid only if the host stored a com::IDispatchLike
    // pointer in it; the dynamic cast after that checks the class.
    std::shared_ptr<void> docObj;
    gobjResultWindow =
        vb::Obj(gobjVBE->Windows())
            .CreateToolWindow(addIn, project + QStringLiteral(".ResultDialog"), caption, ResultWindowPosition, docObj);
    // The host hands the document over as the object its class factory made.
    auto document = std::dynamic_pointer_cast<ResultDialog>(std::static_pointer_cast<com::IDispatchLike>(docObj));
    // gobjResultWindow is already set when this raises.
    if (!document)
        vb::RaiseRuntime(vb::rt::TypeMismatch);
    return document;
}

void CreateSingletons()
{
    RegisterSingleton(gobjUtilities, std::make_shared<Utilities>());
    // Made early because Connect can show a start-up error only once gobjErrorManager exists.
    RegisterSingleton(gobjErrorManager, std::make_shared<ErrorManager>());
    RegisterSingleton(gobjSetting, std::make_shared<GlobalSetting>());
    RegisterSingleton(gobjPageManager, std::make_shared<PageManager>());
    RegisterSingleton(gobjUpdater, std::make_shared<Updater>());
    RegisterSingleton(gobjHotkeyProxy, std::make_shared<HotkeyProxy>());
    RegisterSingleton(gobjResultDoc, CreateResultWindow());
}

}  // namespace Globals
