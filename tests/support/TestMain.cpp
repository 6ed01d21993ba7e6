// Runs every GoogleTest case inside a QApplication, offscreen, with a registry file and a
// temporary folder of the test process's own, so that no test touches the user's settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QString base = qEnvironmentVariable("TROVEX_TEST_TMP", QDir::tempPath());
    QDir().mkpath(base);
    QTemporaryDir tmp(base + "/trovex-XXXXXX");
    qputenv("TROVEX_TEST_DIR", tmp.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("TROVEX_REGISTRY"))
        qputenv("TROVEX_REGISTRY", (tmp.path() + "/registry.db").toUtf8());
    // Qt's own Unix event dispatcher, as the stand-in IDE chooses (vb::UseUnixEventDispatcher);
    // written here because not every test program links the VB runtime.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
