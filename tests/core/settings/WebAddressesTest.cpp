// The web addresses: built-in https defaults, each overridden by its key in "config.ini".
#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "core/settings/IniFile.h"
#include "core/settings/WebAddresses.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include <functional>

namespace {

// read is a function and not a stored text, because the address has to be looked up afresh after
// each change of config.ini.
struct Address {
    const char* key;
    std::function<QString()> read;
};

const Address Addresses[] = {
    {"UpdatePage", WebAddresses::UpdatePage},   {"DownloadPage", WebAddresses::DownloadPage},
    {"HomePage", WebAddresses::HomePage},       {"FilterHelpPage", WebAddresses::FilterHelpPage},
    {"XslTutorial", WebAddresses::XslTutorial},
};

class WebAddressesTest : public ::testing::Test {
protected:
    void SetUp() override { coretest::UseLanguage(0); }
    // Removes the overrides, so that the next test starts from the defaults again.
    void TearDown() override { QFile::remove(coretest::ConfigFile()); }
    static void Put(const QString& key, const QString& value)
    {
        // Writes through an IniFile of its own. The address functions pick the change up on their
        // next call, with nothing to reload.
        IniFile ini;
        ini.SetINIFileName(coretest::ConfigFile());
        ini.WriteIniKey(WebAddresses::Section, key, value);
    }
};

}  // namespace

TEST_F(WebAddressesTest, TheDefaultsAreHttpsAddressesOfTheProjectsOwnDomain)
{
    for (const Address& a : Addresses) {
        SCOPED_TRACE(a.key);
        const QUrl url(a.read());
        EXPECT_TRUE(url.isValid());
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_EQ(url.host(), QStringLiteral("trovex.example.org"));
    }
    EXPECT_EQ(WebAddresses::MailAddress(), QStringLiteral("maker@trovex.example.org"));
    EXPECT_EQ(WebAddresses::MailLink(), QStringLiteral("mailto:maker@trovex.example.org"));
}

TEST_F(WebAddressesTest, EachKeyOfConfigIniOverridesItsAddressAndABlankOneKeepsTheDefault)
{
    for (const Address& a : Addresses) {
        SCOPED_TRACE(a.key);
        const QString before = a.read();
        // An override is taken as it stands: this one is plain http with a port, unlike the https
        // defaults. The key at its end makes it differ from the other addresses.
        const QString mine = QStringLiteral("http://127.0.0.1:8080/") + QLatin1String(a.key);
        Put(QLatin1String(a.key), mine);
        EXPECT_EQ(a.read(), mine);
        // The others keep theirs.
        for (const Address& other : Addresses)
            if (&other != &a) {
                EXPECT_NE(other.read(), mine) << other.key;
            }
        // Writes the key with a blank value instead of removing it; a blank value has to count as
        // no override.
        Put(QLatin1String(a.key), QString());
        EXPECT_EQ(a.read(), before);
    }
    // The mail address has a key of its own outside the table, and the link is built from whatever
    // address is in force.
    Put(QStringLiteral("MailAddress"), QStringLiteral("someone@example.net"));
    EXPECT_EQ(WebAddresses::MailAddress(), QStringLiteral("someone@example.net"));
    EXPECT_EQ(WebAddresses::MailLink(), QStringLiteral("mailto:someone@example.net"));
}
