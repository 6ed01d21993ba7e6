#include "core/addin/Globals.h"

#include "core/settings/LanguageManager.h"
#include "core/support/ILib.h"

#include "forms/Form.h"
#include "scripting/Dictionary.h"
#include "scripting/FileSystemObject.h"
#include "vbrt/App.h"
#include "vbrt/Conversions.h"
#include "vbrt/Error.h"

#include <QCoreApplication>

#include <cxxabi.h>

#include <cstdlib>

std::shared_ptr<vbide::VBE> gobjVBE;
std::shared_ptr<Connect> gobjConnect;
scripting::Dictionary gcolSingletons;
std::shared_ptr<Utilities> gobjUtilities;
std::shared_ptr<ErrorManager> gobjErrorManager;
std::shared_ptr<GlobalSetting> gobjSetting;
std::shared_ptr<PageManager> gobjPageManager;
std::shared_ptr<Updater> gobjUpdater;
std::shared_ptr<HotkeyProxy> gobjHotkeyProxy;
std::shared_ptr<IResultListDoc> gobjResultDoc;
std::shared_ptr<vbide::Window> gobjResultWindow;

namespace {

// The globals end with the library. When that is the end of the process (after the host's
// application object is gone), the host's objects and the add-in's windows they hold can no
// longer be destroyed: they are kept here to the end of the process instead. Declared after
// the globals, so that it runs before their destructors.
std::vector<std::shared_ptr<const void>>* gKeptToTheEnd = nullptr;
QVariantList* gKeptRegistry = nullptr;

struct GlobalsAtLibraryEnd {
    ~GlobalsAtLibraryEnd()
    {
        if (QCoreApplication::instance())
            return;
        gKeptToTheEnd = new std::vector<std::shared_ptr<const void>>{
            std::move(gobjVBE),       std::move(gobjConnect),     std::move(gobjResultWindow),
            std::move(gobjResultDoc), std::move(gobjPageManager), std::move(gobjHotkeyProxy),
        };
        gKeptRegistry = new QVariantList(gcolSingletons.Items());
        gcolSingletons.RemoveAll();
    }
} gAtLibraryEnd;

}  // namespace

namespace {

// The language object lives in a static of this library, so that it is destroyed (and writes
// "config.ini") when the library's static objects are: at dlclose of the library or at a
// normal end of the process.
std::shared_ptr<LanguageManager>& LanguageStore()
{
    static std::shared_ptr<LanguageManager> store;
    return store;
}

}  // namespace

const std::shared_ptr<LanguageManager>& gobjLanguage()
{
    auto& store = LanguageStore();
    // The store is assigned after the constructor has returned, so one that throws leaves it empty
    // for the next call. Callers get a reference to the store itself: one kept across
    // ReleaseLanguageForTesting() turns empty.
    if (!store)
        store = std::make_shared<LanguageManager>();
    return store;
}

const std::shared_ptr<scripting::FileSystemObject>& gobjFileSystem()
{
    static std::shared_ptr<scripting::FileSystemObject> store;
    if (!store)
        store = std::make_shared<scripting::FileSystemObject>();
    return store;
}

namespace Globals {

QString FormatString(QString s, const QVariantList& args)
{
    // Counting down keeps "%1" from matching the start of "%10": with eleven arguments "%10" is
    // replaced first, whereas counting up would leave the text of argument 1 followed by "0".
    // Inserted text is searched again for lower indices, so an argument 1 of "%0" ends as the text
    // of argument 0. An empty list returns s unchanged.
    for (qsizetype i = args.size() - 1; i >= 0; --i)
        s.replace(QLatin1Char('%') + QString::number(i), ArgText(args[i]), Qt::CaseSensitive);
    return s;
}

QString ArgText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return QString();
    case QMetaType::Bool: return vb::CStr(value.toBool());
    case QMetaType::Double: return vb::CStr(value.toDouble());
    case QMetaType::Float: return vb::CStr(value.toFloat());
    case QMetaType::QDateTime: return vb::CStr(value.toDateTime());
    default: return value.toString();
    }
}

QString FormLibrary()
{
    return vb::App().EXEName();
}

std::vector<vb::forms::Form*> LoadedForms()
{
    return vb::forms::Forms(FormLibrary());
}

void ReleaseLanguageForTesting()
{
    LanguageStore().reset();
}

// --- Start-up and shut-down ---

QString TypeName(const std::type_info& type)
{
    int status = 0;
    // type.name() is the mangled name, such as "13GlobalSetting" for GlobalSetting. The demangler
    // allocates its result with malloc, so it has to be freed here; freeing a null pointer does
    // nothing. If demangling fails, the mangled name is used.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString result = QString::fromLatin1(status == 0 && name ? name : type.name());
    std::free(name);
    // Namespaces are cut off: in "scripting::Dictionary" the last "::" is at 9, and the text from
    // 11 on is "Dictionary".
    const qsizetype colon = result.lastIndexOf(QLatin1String("::"));
    return colon < 0 ? result : result.mid(colon + 2);
}

namespace {

std::shared_ptr<ILib> AsLib(const QVariant& item)
{
    // An object that does not implement ILib gives an empty pointer, and both walks pass over it.
    return scripting::IsObject(item) ? item.value<scripting::ObjectRef>().As<ILib>() : nullptr;
}

}  // namespace

void SetupSingletons()
{
    // The loop runs over its own list, so a Setup that changes the registry does not disturb it.
    const QVariantList items = gcolSingletons.Items();
    for (const QVariant& item : items)
        if (auto lib = AsLib(item))
            lib->Setup();
}

void TearDownSingletons()
{
    const QVariantList items = gcolSingletons.Items();
    for (const QVariant& item : items)
        if (auto lib = AsLib(item))
            vb::Try([&] { lib->TearDown(); });
}

void ReleaseSingletons()
{
    // These resets drop one of two references. The registry still holds the objects until
    // RemoveAll, so the destructor of a singleton that ends there finds these globals already
    // empty.
    gobjUtilities.reset();
    gobjErrorManager.reset();
    gobjSetting.reset();
    gobjPageManager.reset();
    gobjUpdater.reset();
    gobjHotkeyProxy.reset();
    gobjResultDoc.reset();
    gcolSingletons.RemoveAll();
}

void UnloadAllForms()
{
    // The count is fixed at the start, but the list is read again in each round because unloading
    // changes it. If three forms are loaded and the first takes a second one with it, the third
    // round finds an empty list and raises the subscript error, which Connect's shut-down ignores.
    const size_t n = LoadedForms().size();
    for (size_t i = 0; i < n; ++i) {
        const std::vector<vb::forms::Form*> forms = LoadedForms();
        if (forms.empty())
            vb::RaiseRuntime(vb::rt::SubscriptOutOfRange);
        vb::forms::Unload(*forms.front());
    }
}

}  // namespace Globals
