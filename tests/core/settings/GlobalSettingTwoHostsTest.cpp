// Two hosts, a VB6 and a VBA one in two processes, saving and loading the settings at the
// same time, and a host killed while it saves: every load finds each setting as one of the
// hosts saved it, never lost.
#include "CoreTest.h"
#include "support/FaultInjection.h"
#include "support/WaitFor.h"

#include "core/settings/GlobalSetting.h"
#include "core/settings/StringCollection.h"
#include "vbrt/Error.h"
#include "vbrt/Settings.h"
#include "win32/RegistryStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <functional>

using testsupport::WaitFor;

namespace {

constexpr int kRounds = 150;
constexpr int kLoadsPerSave = 4;  // loads are quick: several of them meet the other host's save
constexpr int kHistory = 12;
const QString kHandshake = QStringLiteral("TrovexTwoHosts");

// What one host saves: its own histories, style sheet and line count.
struct HostSettings {
    QString host;
    QString History(int i) const { return host + QStringLiteral(" search ") + QString::number(i); }
    QString Xsl() const { return QStringLiteral("<xsl:stylesheet saved-by='%1'/>").arg(host); }
    int16_t Lines() const { return host == u"VB6" ? 7 : 9; }
};

const HostSettings kVb6{QStringLiteral("VB6")}, kVba{QStringLiteral("VBA")};

void Fill(GlobalSetting& s, const HostSettings& h)
{
    for (int i = 0; i < kHistory; ++i) {
        s.mcolSearchHistory->Add(h.History(i));
        s.mcolReplaceHistory->Add(h.History(i) + QStringLiteral(" replaced"));
    }
    s.SetXSL(h.Xsl());
    s.mintRelativeLineCount = h.Lines();
    s.menumAutoHideSearchDlg = ahWhenTaskEnds;
}

// Each setting that was loaded is one host's whole value.
void ExpectWhole(GlobalSetting& s)
{
    auto isOne = [](const std::function<bool(const HostSettings&)>& same) { return same(kVb6) || same(kVba); };
    EXPECT_TRUE(isOne([&](const HostSettings& h) {
        if (s.mcolSearchHistory->Count() != kHistory)
            return false;
        for (int i = 0; i < kHistory; ++i)
            if (s.mcolSearchHistory->Item(i + 1) != h.History(i))
                return false;
        return true;
    })) << "search history of "
        << s.mcolSearchHistory->Count() << " entries";
    EXPECT_EQ(s.mcolReplaceHistory->Count(), kHistory);
    EXPECT_TRUE(isOne([&](const HostSettings& h) { return s.XSL() == h.Xsl(); })) << s.XSL().toStdString();
    EXPECT_TRUE(isOne([&](const HostSettings& h) { return s.mintRelativeLineCount == h.Lines(); }))
        << s.mintRelativeLineCount;
    EXPECT_EQ(s.menumAutoHideSearchDlg, 1);
}

void SaveAndLoad(const HostSettings& h)
{
    for (int round = 0; round < kRounds && !::testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE(round);
        {
            GlobalSetting s;
            Fill(s, h);
            s.Save();
        }
        for (int i = 0; i < kLoadsPerSave; ++i) {
            GlobalSetting loaded;
            ASSERT_NO_THROW(loaded.Load());
            ExpectWhole(loaded);
        }
    }
}

bool Flag(const QString& name)
{
    return !vb::GetSetting(kHandshake, QStringLiteral("Flags"), name).isEmpty();
}

}  // namespace

// The VBA host's half of TwoHostsSavingAtOnceLoseNoSetting; run only by it.
TEST(GlobalSettingOtherHost, DISABLED_SaveAndLoad)
{
    vb::SaveSetting(kHandshake, QStringLiteral("Flags"), QStringLiteral("ready"), QStringLiteral("1"));
    ASSERT_TRUE(WaitFor([] { return Flag(QStringLiteral("go")); }));
    SaveAndLoad(kVba);
}

TEST(GlobalSettingTwoHosts, TwoHostsSavingAtOnceLoseNoSetting)
{
    vb::Try([] { vb::DeleteSetting(kHandshake, QStringLiteral("Flags")); });
    QProcess other;
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=GlobalSettingOtherHost.DISABLED_SaveAndLoad", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(WaitFor([] { return Flag(QStringLiteral("ready")); }));
    vb::SaveSetting(kHandshake, QStringLiteral("Flags"), QStringLiteral("go"), QStringLiteral("1"));
    SaveAndLoad(kVb6);

    ASSERT_TRUE(other.waitForFinished(120000));
    const QByteArray out = other.readAll();
    EXPECT_EQ(other.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    GlobalSetting last;
    last.Load();
    ExpectWhole(last);
    vb::Try([] { vb::DeleteSetting(kHandshake, QStringLiteral("Flags")); });
    vb::Try([] { vb::DeleteSetting(GlobalSetting::AppName, GlobalSetting::SectionName); });
    vb::Err().Clear();
}

TEST(GlobalSettingTwoHosts, AHostKilledWhileSavingLeavesTheOldSettingsOrTheNew)
{
    {
        GlobalSetting first;
        Fill(first, kVb6);
        first.Save();
    }
    // The child opens the store on its own connection, not on one it inherits.
    win32::RegistryStore::ResetForTesting();
    faults::KillWhileSaving(
        20,
        [](int n) {
            GlobalSetting s;
            Fill(s, n % 2 ? kVb6 : kVba);
            s.Save();
        },
        [](int) {
            win32::RegistryStore::ResetForTesting();
            GlobalSetting loaded;
            ASSERT_NO_THROW(loaded.Load());
            ExpectWhole(loaded);
            win32::RegistryStore::ResetForTesting();
        });
    vb::Try([] { vb::DeleteSetting(GlobalSetting::AppName, GlobalSetting::SectionName); });
    vb::Err().Clear();
}
