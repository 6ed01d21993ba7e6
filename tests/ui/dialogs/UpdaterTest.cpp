// The update check's schedule and its three settings keys.
#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"
#include "core/support/ObjStat.h"
#include "ui/dialogs/Updater.h"

#include "vbrt/Clock.h"
#include "vbrt/Conversions.h"
#include "vbrt/Error.h"
#include "vbrt/Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

QDateTime At(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// The fixture gives each test an emptied settings section. Values travel from Store into the
// registry, and from there through the LoadSetting event of gobjSetting into the fields of an
// Updater that has been set up on it. Saving goes the other way through the SaveSetting event.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry is shared by all tests of the process, so keys left by an earlier test
        // would otherwise be read as this test's own.
        vb::Try([] { vb::DeleteSetting(GlobalSetting::AppName, GlobalSetting::SectionName); });
    }
    void TearDown() override
    {
        // The clock in the schedule test captures its loop variable by reference, and that
        // variable is gone when the test ends, so the clock must not stay installed.
        vb::SetClockForTesting({});
        gobjSetting.reset();
    }

    // An updater set up on a settings object, with the stored keys read.
    std::shared_ptr<Updater> Loaded()
    {
        // The order matters: Setup needs the settings object in place, and LoadSetting reaches
        // only handlers that are already connected. A new settings object per call also keeps the
        // handlers of an earlier updater out.
        gobjSetting = std::make_shared<GlobalSetting>();
        auto updater = std::make_shared<Updater>();
        updater->Setup();
        gobjSetting->LoadSetting(GlobalSetting::AppName, GlobalSetting::SectionName);
        return updater;
    }

    static void Store(const QString& key, const QString& value)
    {
        vb::SaveSetting(GlobalSetting::AppName, GlobalSetting::SectionName, key, value);
    }
};

}  // namespace

TEST_F(UpdaterTest, TheAutomaticCheckIsDueWhenItsIntervalHasPassedByDate)
{
    struct Case {
        const char* name;
        int32_t interval;
        QDateTime last;
        QDateTime now;
        bool due;
    };
    // Whole calendar dates count, not elapsed hours. Daily is due after two minutes across
    // midnight, but not after almost 24 hours within one day. Weekly is due from the 19th at 23:00
    // to the 26th at 1:00, seven dates but little more than six days. Monthly needs only a new
    // month, here three hours later. A last check in the future is not due.
    const Case cases[] = {
        {"every start", 0, At(2026, 12, 26, 9), At(2026, 12, 26, 10), true},
        {"daily, yesterday 23:59", 1, At(2026, 12, 25, 23, 59), At(2026, 12, 26, 0, 1), true},
        {"daily, earlier today", 1, At(2026, 12, 26, 0, 1), At(2026, 12, 26, 23, 59), false},
        {"weekly, six days", 2, At(2026, 12, 20, 8), At(2026, 12, 26, 23), false},
        {"weekly, seven days", 2, At(2026, 12, 19, 23), At(2026, 12, 26, 1), true},
        {"monthly, 31 January to 1 February", 3, At(2026, 1, 31, 22), At(2026, 2, 1, 1), true},
        {"monthly, same month", 3, At(2026, 2, 1), At(2026, 2, 28, 23), false},
        {"never", 4, At(2020, 1, 1), At(2026, 12, 26), false},
        {"daily, last check in the future", 1, At(2027, 1, 5), At(2026, 12, 26), false},
        {"weekly, last check in the future", 2, At(2027, 3, 5), At(2026, 12, 26), false},
        {"monthly, last check in the future", 3, At(2027, 3, 5), At(2026, 12, 26), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vb::SetClockForTesting([&] { return c.now; });
        Store(QStringLiteral("UpdateInterval"), QString::number(c.interval));
        Store(QStringLiteral("LastUpdate"), vb::CStr(c.last));
        auto updater = Loaded();
        // Shows that the date survived its trip through text, since the comparison after
        // ScheduleUpdate would mean little otherwise.
        ASSERT_EQ(updater->LastUpdate(), c.last);
        updater->ScheduleUpdate();
        EXPECT_TRUE(updater->AutoCheck());
        // A due check shows itself by moving the last time to the clock's now; AutoCheck is true
        // in both outcomes and can't tell them apart.
        EXPECT_EQ(updater->LastUpdate(), c.due ? c.now : c.last);
    }
}

TEST_F(UpdaterTest, AHandEditedIntervalChecksWithoutTouchingTheLastTime)
{
    // 9 lies outside the intervals 0 to 4 of the schedule table. Unlike a due check there, it must
    // leave the stored noon of 1 December as it is.
    Store(QStringLiteral("UpdateInterval"), QStringLiteral("9"));
    Store(QStringLiteral("LastUpdate"), vb::CStr(At(2026, 12, 1, 12)));
    auto updater = Loaded();
    updater->ScheduleUpdate();
    EXPECT_EQ(updater->LastUpdate(), At(2026, 12, 1, 12));
}

TEST_F(UpdaterTest, MissingKeysGiveTheDefaultsAndASaveWritesTheThreeKeys)
{
    vb::SetClockForTesting([] { return At(2026, 12, 26, 15, 30); });
    auto updater = Loaded();
    EXPECT_EQ(updater->menumUpdateInterval, 2);
    // The default is the clock's date at midnight, without the 15:30. This lets the check after
    // ScheduleUpdate notice a wrongly due update, which would bring the time in.
    EXPECT_EQ(updater->LastUpdate(), At(2026, 12, 26));
    EXPECT_EQ(updater->menumSensibility, 2);
    // The first start: a weekly check with today as the last one is not due.
    updater->ScheduleUpdate();
    EXPECT_EQ(updater->LastUpdate(), At(2026, 12, 26));

    // Both values differ from the default 2, so the stored texts can only come from these fields.
    updater->menumUpdateInterval = 1;
    updater->menumSensibility = 0;
    gobjSetting->SaveSetting(GlobalSetting::AppName, GlobalSetting::SectionName);
    const auto stored = vb::GetAllSettings(GlobalSetting::AppName, GlobalSetting::SectionName);
    // Fatal, because the lines below index the list. They also fix the order in which the keys are
    // written.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0], std::make_pair(QStringLiteral("UpdateInterval"), QStringLiteral("1")));
    EXPECT_EQ(stored[1], std::make_pair(QStringLiteral("LastUpdate"), vb::CStr(At(2026, 12, 26))));
    EXPECT_EQ(stored[2], std::make_pair(QStringLiteral("UpdateSensibility"), QStringLiteral("0")));
}

TEST_F(UpdaterTest, AValueThatDoesNotConvertEndsTheReadingAtItsKey)
{
    Store(QStringLiteral("UpdateInterval"), QStringLiteral("3"));
    Store(QStringLiteral("LastUpdate"), QStringLiteral("not a date"));
    Store(QStringLiteral("UpdateSensibility"), QStringLiteral("1"));
    // Loaded() is no use here: the error would leave it before it could return the updater.
    gobjSetting = std::make_shared<GlobalSetting>();
    auto updater = std::make_shared<Updater>();
    updater->Setup();
    try {
        gobjSetting->LoadSetting(GlobalSetting::AppName, GlobalSetting::SectionName);
        ADD_FAILURE() << "the date was read";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::rt::TypeMismatch);
    }
    // Keys are read in order, so the interval 3 is already taken over when the date fails, while
    // the stored sensibility 1 is never reached and the field keeps 0.
    EXPECT_EQ(updater->menumUpdateInterval, 3);
    EXPECT_EQ(updater->menumSensibility, 0);

    // Torn down, the updater reads and writes nothing.
    updater->TearDown();
    EXPECT_EQ(gobjSetting->LoadSetting.HandlerCount(), 0u);
    EXPECT_EQ(gobjSetting->SaveSetting.HandlerCount(), 0u);
    // TearDown only disconnects; the object stays counted until its last reference goes.
    EXPECT_EQ(ObjStat::Count(QStringLiteral("Updater")), 1);
    updater.reset();
    EXPECT_EQ(ObjStat::Count(QStringLiteral("Updater")), 0);
}
