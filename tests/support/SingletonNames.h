#pragma once
// The class names of the add-in's singletons, in the order start-up creates them.
#include <QStringList>

namespace testsupport {

inline const QStringList& SingletonNames()
{
    static const QStringList names =
        QStringLiteral("Utilities ErrorManager GlobalSetting PageManager Updater HotkeyProxy ResultDialog").split(u' ');
    return names;
}

}  // namespace testsupport
