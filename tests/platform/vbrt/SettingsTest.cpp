// GetSetting, SaveSetting, DeleteSetting and GetAllSettings over the registry.
#include "support/ErrorOf.h"
#include "vbrt/Error.h"
#include "vbrt/Settings.h"
#include "win32/Acp.h"
#include "win32/RegistryStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

using testsupport::ErrorOf;

using namespace vb;

namespace {

// The two Chinese characters are there on purpose: they make a name that a Western code page
// cannot hold. At namespace scope it can also be used in the lambdas given to ErrorOf, which
// capture nothing.
const QString kApp = QStringLiteral("Trovex插件");
const QString kRoot = QStringLiteral("Software\\VB and VBA Program Settings");

// Gives each test a registry of its own in a file named after the test, and puts the environment
// variable back afterwards.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_saved = qgetenv("TROVEX_REGISTRY");
        const QString path =
            qEnvironmentVariable("TROVEX_TEST_DIR", QDir::tempPath()) + "/settings-" + info->name() + ".db";
        // A file left by an earlier run would bring old settings into the test.
        QFile::remove(path);
        qputenv("TROVEX_REGISTRY", path.toUtf8());
        // Comes after the variable is set, so that the store is next opened on the new path and
        // not kept from the previous test.
        win32::RegistryStore::ResetForTesting();
    }
    void TearDown() override
    {
        // Undoes the code page a test may have set, which would otherwise stay in force for the
        // tests that follow.
        win32::SetACPForTesting(0);
        win32::RegistryStore::ResetForTesting();
        qputenv("TROVEX_REGISTRY", m_saved);
    }

    QByteArray m_saved;
};

}  // namespace

TEST_F(SettingsTest, RoundTripUnderTheProgramSettingsKey)
{
    SaveSetting(kApp, "Settings", "SearchItem", "a\r\nb");
    SaveSetting(kApp, "Settings", "XSL", QStringLiteral("<?xml encoding='gb2312'?>中文"));
    EXPECT_EQ(GetSetting(kApp, "Settings", "SearchItem"), "a\r\nb");
    // Application, section and key are each found regardless of case.
    EXPECT_EQ(GetSetting(kApp.toUpper(), "SETTINGS", "searchitem"), "a\r\nb");
    EXPECT_EQ(GetSetting(kApp, "Settings", "XSL", "x"), QStringLiteral("<?xml encoding='gb2312'?>中文"));

    // Where VB keeps it, as a text value.
    auto& store = win32::RegistryStore::Instance();
    EXPECT_EQ(store.GetString(win32::HKEY_CURRENT_USER, kRoot + "\\" + kApp + "\\Settings", "SearchItem"), "a\r\nb");
    // The key keeps the spelling it was written with, and the lookup in capitals above has not
    // added a second one.
    EXPECT_EQ(store.SubKeys(win32::HKEY_CURRENT_USER, kRoot), QStringList{kApp});

    // Overwriting replaces; the store survives a reopen.
    SaveSetting(kApp, "Settings", "SearchItem", "");
    win32::RegistryStore::ResetForTesting();
    // A stored empty text is a setting like any other, so the default is not used. The reset
    // before it forces the value to come from the file.
    EXPECT_EQ(GetSetting(kApp, "Settings", "SearchItem", "default"), "");
}

TEST_F(SettingsTest, NamesDoNotPassThroughTheCodePage)
{
    // Under 1252 the Chinese application name has no ANSI form; it must still be its own.
    win32::SetACPForTesting(1252);
    SaveSetting(kApp, "Settings", "k", "mine");
    // Converting the name to 1252 would turn each Chinese character into a question mark, and this
    // lookup would then find "mine".
    EXPECT_EQ(GetSetting(QStringLiteral("Trovex??"), "Settings", "k", "none"), "none");
    win32::SetACPForTesting(936);
    EXPECT_EQ(GetSetting(kApp, "Settings", "k"), "mine");
}

TEST_F(SettingsTest, MissingSettingsGiveTheDefault)
{
    // This entry exists so that each lookup below fails in one part of its path only: the
    // application, the section or the key.
    SaveSetting(kApp, "Settings", "present", "1");
    EXPECT_EQ(GetSetting("NoSuchApp", "Settings", "present", "d"), "d");
    EXPECT_EQ(GetSetting(kApp, "NoSuchSection", "present", "d"), "d");
    EXPECT_EQ(GetSetting(kApp, "Settings", "absent", "12"), "12");
    EXPECT_EQ(GetSetting(kApp, "Settings", "absent"), "");
    // A value that is not a text is no setting.
    ASSERT_TRUE(win32::RegistryStore::Instance().SetDword(win32::HKEY_CURRENT_USER, kRoot + "\\" + kApp + "\\Settings",
                                                          "number", 5));
    EXPECT_EQ(GetSetting(kApp, "Settings", "number", "d"), "d");
}

TEST_F(SettingsTest, DeleteSettingRaises5ForWhatIsMissing)
{
    SaveSetting(kApp, "Settings", "a", "1");
    SaveSetting(kApp, "Settings", "b", "2");
    SaveSetting(kApp, "Other", "c", "3");

    // ErrorOf gives 0 when nothing is raised. The capital "A" removes the setting stored as "a".
    EXPECT_EQ(ErrorOf([] { DeleteSetting(kApp, "Settings", "A"); }), 0);
    EXPECT_EQ(GetSetting(kApp, "Settings", "a", "gone"), "gone");
    EXPECT_EQ(GetSetting(kApp, "Settings", "b"), "2");
    EXPECT_EQ(ErrorOf([] { DeleteSetting(kApp, "Settings", "a"); }), 5) << "the key is gone";
    EXPECT_EQ(ErrorOf([] { DeleteSetting(kApp, "Nowhere", "a"); }), 5) << "no such section";

    // The whole section goes; its neighbour stays.
    EXPECT_EQ(ErrorOf([] { DeleteSetting(kApp, "Settings"); }), 0);
    EXPECT_EQ(GetSetting(kApp, "Settings", "b", "gone"), "gone");
    EXPECT_EQ(GetSetting(kApp, "Other", "c"), "3");
    EXPECT_EQ(ErrorOf([] { DeleteSetting(kApp, "Settings"); }), 5) << "the section is gone";
    EXPECT_EQ(ErrorOf([] { DeleteSetting("NoSuchApp", "Settings"); }), 5);
    // Deleting the section and writing again starts it afresh.
    SaveSetting(kApp, "Settings", "new", "n");
    // The old "b" must not come back with the section, so the new entry is the only one.
    EXPECT_EQ(GetAllSettings(kApp, "Settings"), (std::vector<std::pair<QString, QString>>{{"new", "n"}}));
}

TEST_F(SettingsTest, EmptyNamesRaise5)
{
    EXPECT_EQ(ErrorOf([] { SaveSetting("", "Settings", "k", "v"); }), 5);
    EXPECT_EQ(ErrorOf([] { SaveSetting(kApp, "", "k", "v"); }), 5);
    EXPECT_EQ(ErrorOf([] { SaveSetting(kApp, "Settings", "", "v"); }), 5);
    EXPECT_EQ(ErrorOf([] { DeleteSetting(kApp, ""); }), 5);
    // The third call had a valid application and section, yet no key exists under the root: names
    // are checked before anything is written.
    EXPECT_TRUE(win32::RegistryStore::Instance().SubKeys(win32::HKEY_CURRENT_USER, kRoot).isEmpty());
    // Reading differs from writing here: an empty name gives the default and raises nothing.
    EXPECT_EQ(GetSetting("", "Settings", "k", "d"), "d");
}

TEST_F(SettingsTest, GetAllSettingsInTheOrderOfWriting)
{
    // A section that does not exist gives an empty list, not an error.
    EXPECT_TRUE(GetAllSettings(kApp, "Settings").empty());
    SaveSetting(kApp, "Settings", "Zeta", "1");
    SaveSetting(kApp, "Settings", "alpha", "2");
    SaveSetting(kApp, "Settings", "ZETA", "3");
    // Writing "ZETA" replaced the value of "Zeta" from 1 to 3 but kept the first spelling and the
    // first place.
    EXPECT_EQ(GetAllSettings(kApp, "settings"),
              (std::vector<std::pair<QString, QString>>{{"Zeta", "3"}, {"alpha", "2"}}));
}
