// Now, Date, Time and Timer through the clock seam.
#include "vbrt/Clock.h"

#include "vbrt/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The replaced clock is global, and the test clocks capture a local variable by reference.
// Clearing it after each test keeps later calls from reading a variable that no longer exists.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { vb::SetClockForTesting({}); }
};

TEST_F(ClockTest, ReadsTheTestClockToTheSecond)
{
    // The 750 ms are cut off, not rounded, or Now would fall on the next day. Timer keeps them: 23
    // * 3600 + 59 * 60 + 59.75 = 86399.75.
    const QDateTime fixed(QDate(2026, 2, 28), QTime(23, 59, 59, 750));
    vb::SetClockForTesting([&] { return fixed; });
    EXPECT_EQ(vb::Now(), QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)));
    EXPECT_EQ(vb::Date(), QDateTime(QDate(2026, 2, 28), QTime(0, 0)));
    // A time without a date is carried on day zero, 30 December 1899.
    EXPECT_EQ(vb::Time(), QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59)));
    EXPECT_DOUBLE_EQ(vb::Timer(), 86399.75);
    // Date is a whole day: its text is the date alone.
    EXPECT_EQ(vb::CStr(vb::Date()), vb::CStr(vb::CDate(vb::CStr(vb::Date()))));
    EXPECT_EQ(vb::CDbl(vb::Date()), std::trunc(vb::CDbl(vb::Now())));
}

TEST_F(ClockTest, TheClockCanMoveAndBeRestored)
{
    QDateTime t(QDate(2026, 12, 31), QTime(23, 59, 59));
    vb::SetClockForTesting([&] { return t; });
    EXPECT_EQ(vb::Date().date(), QDate(2026, 12, 31));
    t = t.addSecs(1);
    EXPECT_EQ(vb::Date().date(), QDate(2027, 1, 1));
    vb::SetClockForTesting({});
    // Midnight may pass between the calls, so the date is read before and after Now, and either
    // one is accepted.
    const QDate before = QDate::currentDate();
    const QDateTime now = vb::Now();
    const QDate after = QDate::currentDate();
    EXPECT_TRUE(now.date() == before || now.date() == after);
    EXPECT_EQ(now.time().msec(), 0);
}

}  // namespace
