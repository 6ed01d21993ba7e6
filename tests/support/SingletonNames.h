#pragma once
// The class names of the add-in's singletons, in the order start-up creates them.
#include <QStringList>

namespace testsupport {

inline const QStringList& SingletonNames()
{
    static const QStringList names = {
        QStringLiteral("Utilities"),  QStringLiteral("ErrorManager"), QStringLiteral("GlobalSetting"),
        QStringLiteral("PageManager"), QStringLiteral("Updater"),     QStringLiteral("HotkeyProxy"),
        QStringLiteral("ResultDialog"),
    };
    return names;
}

}  // namespace testsupport
