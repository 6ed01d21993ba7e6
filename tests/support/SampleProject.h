#pragma once
// Where the shipped sample project lies: the test programs are built into <build>/bin inside
// the source tree, so the sample is two folders up from the program. Found from the program's
// place rather than from the test's source file name, which a compiler cache may give as a
// relative path.
#include <QCoreApplication>
#include <QDir>
#include <QString>

inline QString SampleProjectPath()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../samples/Sample.vbp")).absolutePath();
}
