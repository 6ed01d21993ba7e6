#pragma once
// Where tests put the pictures of the windows they show, for a person to look at: the build's
// screenshots folder (the test programs are built into <build>/bin), as <name>.png.
#include <QCoreApplication>
#include <QDir>
#include <QString>

inline QString ScreenshotPath(const QString& name)
{
    const QString folder =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}
