#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ObjStat.h"
#include "core/support/Registry.h"
#include "vbrt/Error.h"
#include "win32/Acp.h"
#include "win32/Registry.h"

#include <gtest/gtest.h>

namespace {

// The handle is passed as a signed 32-bit value, so the unsigned constant is cast and becomes
// negative.
constexpr int32_t HKCU = static_cast<int32_t>(0x80000001u);
constexpr int32_t RegistryError = -2147221503;
const QString Key = QStringLiteral("Software\\TrovexTest\\Registry");

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        coretest::UseLanguage(1);
        // Calls the win32 layer directly, so the clean-up does not depend on the class under test.
        // It also removes what an interrupted run left behind.
        win32::RegDeleteTreeA(win32::HKEY_CURRENT_USER, "Software\\TrovexTest");
    }
    void TearDown() override
    {
        win32::RegDeleteTreeA(win32::HKEY_CURRENT_USER, "Software\\TrovexTest");
        coretest::UseLanguage(0);
        vb::Err().Clear();
    }

    Registry reg;
    // Both outputs start with values no operation would report, so a check on them shows that they
    // were really written.
    int32_t num = 12345;
    QString descr = QStringLiteral("stale");
};

TEST_F(RegistryTest, ValuesOfEveryTypeGoAndComeBack)
{
    struct Case {
        const char* name;
        int32_t type;
        QVariant written;
        QVariant read;
    };
    // The registry type decides what comes back, not the type written: 42 stored as REG_SZ returns
    // as the text "42", and the text "99" stored as REG_DWORD returns as the number 99. An
    // environment reference is returned unexpanded.
    const Case cases[] = {
        {"Text", Registry::REG_SZ, QStringLiteral("hello"), QStringLiteral("hello")},
        {"Number", Registry::REG_SZ, 42, QStringLiteral("42")},
        {"Path", Registry::REG_EXPAND_SZ, QStringLiteral("%HOME%\\x"), QStringLiteral("%HOME%\\x")},
        {"Dword", Registry::REG_DWORD, -7, -7},
        {"DwordText", Registry::REG_DWORD, QStringLiteral("99"), 99},
        {"Bin", Registry::REG_BINARY, 258, 258},
        {"Limit", Registry::REG_SZ, QString(254, QLatin1Char('z')), QString(254, QLatin1Char('z'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(reg.SetValue(HKCU, Key, QString::fromLatin1(c.name), c.type, c.written, num, descr));
        EXPECT_EQ(num, 0);
        EXPECT_TRUE(descr.isEmpty());
        QVariant value;
        // Set away from zero again, so that the zero below must come from GetValue.
        num = 1;
        ASSERT_TRUE(reg.GetValue(HKCU, Key, QString::fromLatin1(c.name), value, num, descr));
        EXPECT_EQ(num, 0);
        EXPECT_EQ(value, c.read);
        // QVariant can compare different numeric types as equal, so the type is checked
        // separately.
        EXPECT_EQ(value.typeId(), c.read.typeId());
    }
}

TEST_F(RegistryTest, ReadingAMissingValueOrKeyFailsWithText181)
{
    QVariant value = QStringLiteral("kept");
    EXPECT_FALSE(reg.GetValue(HKCU, Key, QStringLiteral("Missing"), value, num, descr));
    EXPECT_EQ(num, RegistryError);
    EXPECT_EQ(descr, QStringLiteral("Failed to get value from registry"));
    EXPECT_EQ(value.toString(), QStringLiteral("kept"));
    EXPECT_EQ(vb::Err().Number, RegistryError);

    ASSERT_TRUE(reg.SetValue(HKCU, Key, QStringLiteral("Here"), Registry::REG_SZ, QStringLiteral("x"), num, descr));
    gobjLanguage()->Language = lngChinese;
    EXPECT_FALSE(reg.GetValue(HKCU, Key, QStringLiteral("Missing"), value, num, descr));
    EXPECT_EQ(num, RegistryError);
    EXPECT_EQ(descr, QStringLiteral("读取注册表值失败"));
}

TEST_F(RegistryTest, ATextOfMoreThan254CharactersCannotBeRead)
{
    ASSERT_TRUE(
        reg.SetValue(HKCU, Key, QStringLiteral("Long"), Registry::REG_SZ, QString(300, QLatin1Char('y')), num, descr));
    QVariant value;
    EXPECT_FALSE(reg.GetValue(HKCU, Key, QStringLiteral("Long"), value, num, descr));
    EXPECT_EQ(num, RegistryError);
    EXPECT_EQ(descr, QStringLiteral("Failed to get value from registry"));
    // With the environment-reference type the buffer is as large as the value.
    ASSERT_TRUE(reg.SetValue(HKCU, Key, QStringLiteral("LongPath"), Registry::REG_EXPAND_SZ,
                             QString(300, QLatin1Char('p')), num, descr));
    EXPECT_TRUE(reg.GetValue(HKCU, Key, QStringLiteral("LongPath"), value, num, descr));
    EXPECT_EQ(value.toString(), QString(300, QLatin1Char('p')));
}

TEST_F(RegistryTest, AnUnknownTypeFailsWithText183AfterTheKeyIsCreated)
{
    EXPECT_FALSE(reg.SetValue(HKCU, Key, QStringLiteral("Seven"), 7, QStringLiteral("x"), num, descr));
    EXPECT_EQ(num, RegistryError);
    EXPECT_EQ(descr, QStringLiteral("Do not support this type"));
    // The type is rejected only after the key was created, so the failed call leaves the key
    // behind.
    win32::HKEY h = 0;
    EXPECT_EQ(win32::RegOpenKeyExA(win32::HKEY_CURRENT_USER, "Software\\TrovexTest\\Registry", 0, win32::KEY_READ, &h),
              win32::ERROR_SUCCESS);
    win32::RegCloseKey(h);
}

TEST_F(RegistryTest, AValueThatDoesNotConvertEndsTheOperationWithTheRuntimeError)
{
    EXPECT_FALSE(
        reg.SetValue(HKCU, Key, QStringLiteral("Bad"), Registry::REG_DWORD, QStringLiteral("abc"), num, descr));
    EXPECT_EQ(num, vb::rt::TypeMismatch);
    EXPECT_EQ(descr, QStringLiteral("Type mismatch"));
    EXPECT_FALSE(reg.SetValue(HKCU, Key, QStringLiteral("Big"), Registry::REG_DWORD, 3e9, num, descr));
    EXPECT_EQ(num, vb::rt::Overflow);
}

TEST_F(RegistryTest, DeletingValuesAndKeys)
{
    ASSERT_TRUE(reg.SetValue(HKCU, Key, QStringLiteral("V"), Registry::REG_SZ, QStringLiteral("x"), num, descr));
    ASSERT_TRUE(
        reg.SetValue(HKCU, Key + QStringLiteral("\\Sub"), QStringLiteral("W"), Registry::REG_DWORD, 1, num, descr));
    EXPECT_TRUE(reg.DeleteValue(HKCU, Key, QStringLiteral("V"), num, descr));
    EXPECT_EQ(num, 0);
    QVariant value;
    EXPECT_FALSE(reg.GetValue(HKCU, Key, QStringLiteral("V"), value, num, descr));
    EXPECT_FALSE(reg.DeleteValue(HKCU, Key, QStringLiteral("V"), num, descr));
    EXPECT_EQ(num, RegistryError);
    EXPECT_EQ(descr, QStringLiteral("Failed to delete value from registry"));
    EXPECT_FALSE(reg.DeleteValue(HKCU, Key + QStringLiteral("\\Nowhere"), QStringLiteral("V"), num, descr));
    EXPECT_EQ(descr, QStringLiteral("Failed to delete value from registry"));

    EXPECT_TRUE(reg.DeleteKey(HKCU, Key, QStringLiteral("Sub"), num, descr));
    EXPECT_FALSE(reg.GetValue(HKCU, Key + QStringLiteral("\\Sub"), QStringLiteral("W"), value, num, descr));
    EXPECT_FALSE(reg.DeleteKey(HKCU, Key, QStringLiteral("Sub"), num, descr));
    EXPECT_EQ(num, RegistryError);
    EXPECT_EQ(descr, QStringLiteral("Failed to delete value from registry"));
}

TEST_F(RegistryTest, SuccessClearsTheCurrentErrorAndEachInstanceIsCounted)
{
    // The fixture's reg is the one live instance, so the count is exactly 1.
    EXPECT_EQ(ObjStat::Count(QStringLiteral("Registry")), 1);
    // An old error is planted so that the zero below shows that success clears it.
    vb::Err().Set(vb::Error(5, {}, QStringLiteral("earlier")));
    ASSERT_TRUE(reg.SetValue(HKCU, Key, QStringLiteral("V"), Registry::REG_SZ, QStringLiteral("x"), num, descr));
    EXPECT_EQ(vb::Err().Number, 0);
}

}  // namespace
