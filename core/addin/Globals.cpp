#include "core/addin/Globals.h"

#include "core/settings/LanguageManager.h"
#include "forms/Form.h"
#include "scripting/Dictionary.h"
#include "scripting/FileSystemObject.h"
#include "vbrt/App.h"
#include "vbrt/Conversions.h"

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
    for (qsizetype i = args.size() - 1; i >= 0; --i)
        s.replace(QLatin1Char('%') + QString::number(i), ArgText(args[i]), Qt::CaseSensitive);
    return s;
}

QString ArgText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::Bool:
        return vb::CStr(value.toBool());
    case QMetaType::Double:
        return vb::CStr(value.toDouble());
    case QMetaType::Float:
        return vb::CStr(value.toFloat());
    case QMetaType::QDateTime:
        return vb::CStr(value.toDateTime());
    default:
        return value.toString();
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

}  // namespace Globals
