/*
 * Exercises IniFile on a real file under the test directory, in both directions: bytes written by
 * the fixture are read through GetIniKey, and the results of writing and deleting are checked in
 * the raw bytes or by reading back. SetUp removes the file before it hands over the path, so each
 * test starts with a name but no file.
 */
#include "CoreTest.h"

#include "core/settings/IniFile.h"
#include "win32/Acp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = qEnvironmentVariable("TROVEX_TEST_DIR") + QStringLiteral("/ini/test.ini");
        QDir().mkpath(QFileInfo(path).path());
        QFile::remove(path);
        ini.SetINIFileName(path);
    }
    // Without this the code page chosen by one test would stay in force for the tests after it.
    void TearDown() override { win32::SetACPForTesting(0); }

    // A failed ASSERT returns from this helper only, and the calling test goes on. The file is
    // closed on return, so the bytes are there before IniFile reads them.
    void WriteFile(const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A missing file and an empty one both give an empty array.
    QByteArray ReadFile()
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString path;
    IniFile ini;
};

TEST_F(IniFileTest, GetIniKeyTrimsTheValueOrTheDefault)
{
    WriteFile("[S]\r\nk1=  x  \r\nk3=\r\nk4=a b\r\n");
    struct Case {
        const char* key;
        const char* defaultValue;
        QString value;
    };
    // Trimming applies to the default as well: "  0  " comes back as "0". The default is used only
    // when the key is missing, so k3 yields an empty text and not "d".
    const Case cases[] = {
        {"k1", "d", QStringLiteral("x")},          {"k3", "d", QString()},  // an empty value is a value
        {"k4", "d", QStringLiteral("a b")},        {"missing", "0", QStringLiteral("0")},
        {"missing", "  0  ", QStringLiteral("0")}, {"missing", "", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.GetIniKey(QStringLiteral("S"), QString::fromLatin1(c.key), QString::fromLatin1(c.defaultValue)),
                  c.value);
    }
    // A missing section and, below, a missing file give the default just as a missing key does.
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("Nope"), QStringLiteral("k1"), QStringLiteral("7")), QStringLiteral("7"));
    ini.SetINIFileName(path + QStringLiteral(".missing"));
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("S"), QStringLiteral("k1"), QStringLiteral("7")), QStringLiteral("7"));
}

TEST_F(IniFileTest, GetIniKeyCutsAValueTo1023Bytes)
{
    WriteFile("[S]\r\nlong=" + QByteArray(2000, 'v') + "\r\n");
    // The value is cut without an error. Each v is one byte, so 1023 bytes are 1023 characters
    // here.
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("S"), QStringLiteral("long"), QString()), QString(1023, QLatin1Char('v')));
}

TEST_F(IniFileTest, WritesReadsAndDeletesInTheAnsiCodePage)
{
    // Set before the first write, because names and values are converted to bytes in this code
    // page.
    win32::SetACPForTesting(936);
    ini.WriteIniKey(QStringLiteral("语言"), QStringLiteral("Language"), QStringLiteral("中文"));
    ini.WriteIniKey(QStringLiteral("Other"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(ReadFile(), win32::ToAnsi(QStringLiteral("[语言]\r\nLanguage=中文\r\n[Other]\r\nk=v\r\n")));
    // The key was written as "Language"; the lookup ignores case.
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("语言"), QStringLiteral("language"), QString()), QStringLiteral("中文"));

    EXPECT_TRUE(ini.DelIniKey(QStringLiteral("语言"), QStringLiteral("Language")));
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("语言"), QStringLiteral("Language"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    EXPECT_TRUE(ini.DelIniSec(QStringLiteral("Other")));
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("Other"), QStringLiteral("k"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    // Looks at the bytes, since GetIniKey would also return the default if the bare section header
    // had been left behind.
    EXPECT_FALSE(ReadFile().contains("Other"));
}

TEST_F(IniFileTest, WritingIntoAMissingFolderFailsQuietly)
{
    ini.SetINIFileName(path + QStringLiteral(".d/none/x.ini"));
    ini.WriteIniKey(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));  // the answer is not looked at
    // The missing folders are not created, so no file appears, and the object keeps the name it
    // was given.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".d/none/x.ini")));
    EXPECT_EQ(ini.INIFileName(), path + QStringLiteral(".d/none/x.ini"));
}

}  // namespace
