#pragma once
// The add-in's globals and the procedures of its start-up and shut-down that every layer may
// call (the ones that make the singletons are in assembly/GlobalsStartup.h).
//
// The system's code lives in the global namespace, under the names it has always had; the
// procedures of this module are in namespace Globals (Globals::FormatString, ...), and the
// global references below are at namespace scope, one set per library that links the system.
// They belong to the host's UI thread.
#include "scripting/Dictionary.h"
#include "vbrt/Conversions.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <typeinfo>
#include <type_traits>
#include <vector>

namespace vbide {
class VBE;
class Window;
}  // namespace vbide
namespace scripting {
class Dictionary;
class FileSystemObject;
}  // namespace scripting
namespace vb::forms {
class Form;
}  // namespace vb::forms

class Connect;
class Utilities;
class ErrorManager;
class GlobalSetting;
class PageManager;
class Updater;
class HotkeyProxy;
class IResultListDoc;
class LanguageManager;

// The host's IDE object (start-up), the add-in object (start-up).
extern std::shared_ptr<vbide::VBE> gobjVBE;
extern std::shared_ptr<Connect> gobjConnect;
// The singleton registry: class name -> object, in insertion order.
extern scripting::Dictionary gcolSingletons;
// The singletons, from start-up to shut-down.
extern std::shared_ptr<Utilities> gobjUtilities;
extern std::shared_ptr<ErrorManager> gobjErrorManager;
extern std::shared_ptr<GlobalSetting> gobjSetting;
extern std::shared_ptr<PageManager> gobjPageManager;
extern std::shared_ptr<Updater> gobjUpdater;
extern std::shared_ptr<HotkeyProxy> gobjHotkeyProxy;
extern std::shared_ptr<IResultListDoc> gobjResultDoc;
// The host's tool window that shows the result document; left to the host at shut-down.
extern std::shared_ptr<vbide::Window> gobjResultWindow;

// The language object, made the first time it is read while empty (its making reads
// "config.ini" and may fail; the next read then tries again). It lives as long as the
// library: it is destroyed with the library's static objects (dlclose or a normal exit),
// which writes "config.ini".
const std::shared_ptr<LanguageManager>& gobjLanguage();
// The shared file-system object, made on first use.
const std::shared_ptr<scripting::FileSystemObject>& gobjFileSystem();

namespace Globals {

// Replaces, for i from the last argument's index down to 0, every "%i" in s by the text of
// argument i, and returns s.
QString FormatString(QString s, const QVariantList& args);

// The text of a value as VB's CStr gives it (True/False, numbers, dates, texts).
QString ArgText(const QVariant& value);

// A value of any type as a Variant (texts of char arrays become QString).
template <class T>
QVariant ToVariant(const T& value)
{
    if constexpr (std::is_same_v<T, QVariant>)
        return value;
    else if constexpr (std::is_convertible_v<T, QString>)
        return QVariant(QString(value));
    else if constexpr (std::is_enum_v<T>)
        return QVariant(static_cast<qlonglong>(value));
    else
        return QVariant::fromValue(value);
}

template <class A0, class... A>
QString FormatString(const QString& s, const A0& a0, const A&... rest)
{
    return FormatString(s, QVariantList{ToVariant(a0), ToVariant(rest)...});
}

// The windows of this add-in that are loaded now, in load order (its forms carry the
// library name vb::App().EXEName() as their Library).
std::vector<vb::forms::Form*> LoadedForms();
// The library name the add-in's forms carry.
QString FormLibrary();

// For tests: destroys the language object now, as the end of the library would (it writes
// "config.ini"); the next gobjLanguage() makes a new one.
void ReleaseLanguageForTesting();

// --- Start-up and shut-down ---

// The same object, as a plain object reference.
template <class T>
std::shared_ptr<T> ToObject(const std::shared_ptr<T>& obj)
{
    return obj;
}

// The class name of an object, as VB's TypeName gives it ("GlobalSetting").
QString TypeName(const std::type_info& type);

// Sets target to obj, then adds obj to gcolSingletons under its class name; a class name that
// is already registered raises the dictionary's 457. The registry keeps obj under its own
// class, so that the interfaces it implements (ILib) can be asked of it.
template <class T, class U>
void RegisterSingleton(std::shared_ptr<T>& target, const std::shared_ptr<U>& obj)
{
    target = obj;
    gcolSingletons.AddObject(TypeName(obj ? typeid(*obj) : typeid(U)), obj);
}

// The making of the singletons and of the result tool window is in assembly/GlobalsStartup.h:
// it reaches the user interface.

// ILib::Setup of every registered singleton that implements it, in registration order; the
// first error goes to the caller.
void SetupSingletons();
// ILib::TearDown of every registered singleton that implements it, in registration order; a
// failing one does not stop the others.
void TearDownSingletons();
// Lets go of the singletons' globals in creation order, then empties the registry.
void ReleaseSingletons();
// Unloads the add-in's loaded windows, first first, as many as were loaded when it began; the
// first window whose unloading fails ends it with that error.
void UnloadAllForms();

}  // namespace Globals
