#pragma once
// Every key that shut-down writes into the add-in's settings section, in the order it writes
// them: the settings object's, the update check's and one per hotkey command.
#include <QStringList>

namespace testsupport {

inline const QStringList& SettingsKeys()
{
    static const QStringList keys = {
        QStringLiteral("SearchItem"),        QStringLiteral("ReplaceItem"),
        QStringLiteral("RelativeLineCount"), QStringLiteral("XSL"),
        QStringLiteral("AutoHideSearchDlg"), QStringLiteral("DefaultSearchTo"),
        QStringLiteral("SearchTo"),          QStringLiteral("MaximizeWhenLocate"),
        QStringLiteral("UpdateInterval"),    QStringLiteral("LastUpdate"),
        QStringLiteral("UpdateSensibility"), QStringLiteral("ShowSearchDialog"),
        QStringLiteral("LocatePrevResult"),  QStringLiteral("LocateNextResult"),
        QStringLiteral("ShowResultList"),    QStringLiteral("RefreshResult"),
    };
    return keys;
}

}  // namespace testsupport
