/*
 * Makes the members of IniFile callable by name with variant arguments. Each method wrapper checks
 * the number of arguments, turns them into strings and calls the C++ method of the same name.
 */
#include "assembly/IniFileClass.h"

#include "vbrt/Error.h"

namespace {

QString Arg(const QVariantList& args, int i)
{
    // The wrappers below call Count first, so this acts only for one that does not.
    if (i >= args.size())
        vb::RaiseRuntime(vb::rt::ArgumentNotOptional);
    return args[i].toString();
}

void Count(const QVariantList& args, int n)
{
    // The count must match exactly: GetIniKey with two arguments raises the error instead of
    // assuming an empty third.
    if (args.size() != n)
        vb::RaiseRuntime(vb::rt::WrongNumberOfArguments);
}

}  // namespace

IniFileClass::IniFileClass()
{
    PublishMethod(QStringLiteral("WriteIniKey"), Method([this](const QVariantList& a) {
                      Count(a, 3);
                      WriteIniKey(Arg(a, 0), Arg(a, 1), Arg(a, 2));
                      // The caller gets an empty variant here, while the two delete methods hand
                      // back their result.
                      return QVariant();
                  }));
    PublishMethod(QStringLiteral("GetIniKey"), Method([this](const QVariantList& a) {
                      Count(a, 3);
                      return QVariant(GetIniKey(Arg(a, 0), Arg(a, 1), Arg(a, 2)));
                  }));
    PublishProperty(
        QStringLiteral("INIFileName"), [this] { return QVariant(INIFileName()); },
        [this](const QVariant& v) { SetINIFileName(v.toString()); });
    PublishMethod(QStringLiteral("DelIniKey"), Method([this](const QVariantList& a) {
                      Count(a, 2);
                      return QVariant(DelIniKey(Arg(a, 0), Arg(a, 1)));
                  }));
    PublishMethod(QStringLiteral("DelIniSec"), Method([this](const QVariantList& a) {
                      Count(a, 1);
                      return QVariant(DelIniSec(Arg(a, 0)));
                  }));
}
