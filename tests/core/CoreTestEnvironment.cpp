/*
 * Gives the test process a folder for its config.ini and replaces the global language object
 * between tests. An environment object, registered with GoogleTest during static initialisation,
 * points the language manager at that folder before the first test and releases the language
 * object after the last. UseLanguage builds on this: it starts from a removed file.
 */
#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "core/settings/LanguageManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace coretest {

QString ConfigFolder()
{
    // Worked out once: TROVEX_TEST_DIR=/tmp/a gives /tmp/a/addin, and later changes to the
    // variable have no effect.
    static const QString folder = [] {
        QString f = qEnvironmentVariable("TROVEX_TEST_DIR", QDir::tempPath()) + QStringLiteral("/addin");
        QDir().mkpath(f);
        return f;
    }();
    return folder;
}

QString ConfigFile()
{
    return ConfigFolder() + QStringLiteral("/config.ini");
}

void UseLanguage(int32_t language)
{
    Globals::ReleaseLanguageForTesting();
    // Has to follow the release, which writes the old language back and would otherwise create the
    // file again.
    QFile::remove(ConfigFile());
    gobjLanguage()->Language = language;
}

}  // namespace coretest

namespace {

class CoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override { LanguageManager::SetConfigFolderForTesting(coretest::ConfigFolder()); }
    void TearDown() override { Globals::ReleaseLanguageForTesting(); }
};

// GoogleTest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

}  // namespace
