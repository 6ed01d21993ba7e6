// CStr and CDate of dates under the regional settings, and VB's serial dates.
#include "vbrt/Conversions.h"

#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <QLocale>

using testsupport::ErrorOf;

namespace {

// Runs its tests once for each region in the list below, taking the region from GetParam(). CStr
// and CDate both consult the default QLocale, so it is set before the body and put back to the
// system's afterwards. The tests check properties that hold in all listed regions, such as reading
// back; the exact texts are left to DateFormsTest.
class DateConversionsTest : public ::testing::TestWithParam<QLocale> {
protected:
    void SetUp() override { QLocale::setDefault(GetParam()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

// Day 26 cannot be a month, and hour 15 shows whether a 12-hour text keeps its PM.
const QDateTime afternoon(QDate(2026, 12, 26), QTime(15, 4, 5));
// Single digits throughout, and day and month can be swapped into another valid date, 1 February,
// so a wrong order shows up as a wrong value.
const QDateTime morning(QDate(2003, 1, 2), QTime(7, 8, 9));
const QDateTime midnight(QDate(2026, 12, 26), QTime(0, 0));
// The smallest time that must still be written; dropping it would read back as midnight.
const QDateTime oneSecondPast(QDate(2026, 12, 26), QTime(0, 0, 1));
// Day zero of VB's serial dates, which stands for a time without a date.
const QDateTime timeOnly(QDate(1899, 12, 30), QTime(23, 59, 58));
// Both day zero and midnight. The time is written here, since leaving out both parts would give an
// empty text.
const QDateTime zeroDate(QDate(1899, 12, 30), QTime(0, 0));
// Outside the two-digit window of 1930 to 2029: written as "05", the year would read back as 2005.
const QDateTime oldDate(QDate(1905, 6, 7), QTime(12, 0, 0));
// The last second of the last day that a date may hold.
const QDateTime farDate(QDate(9999, 12, 31), QTime(23, 59, 59));

TEST_P(DateConversionsTest, TextReadsBackToTheSameDate)
{
    for (const QDateTime& d : {afternoon, morning, midnight, oneSecondPast, timeOnly, zeroDate, oldDate, farDate}) {
        const QString text = vb::CStr(d);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(vb::CDate(text), d);
        // Writing the parsed date again must give the same text, so repeated saving and loading
        // doesn't drift.
        EXPECT_EQ(vb::CStr(vb::CDate(text)), text);
    }
}

TEST_P(DateConversionsTest, ShortDateThenBlankThenLongTimeUnlessMidnight)
{
    const QLocale locale = GetParam();
    // At midnight CStr writes the date alone, and on day zero the time alone, so these two give
    // the parts from which the full text is checked below.
    const QString day = vb::CStr(midnight);
    const QString time = vb::CStr(timeOnly);
    // The date alone at midnight, the time alone on the zero day, both otherwise.
    EXPECT_FALSE(day.contains(QStringLiteral("00")) && day.contains(u':'));
    // The second form allows for regions whose own number format writes 2026 differently.
    EXPECT_TRUE(day.contains(QStringLiteral("2026")) || day.contains(locale.toString(2026))) << day.toStdString();
    EXPECT_FALSE(time.contains(QStringLiteral("1899"))) << time.toStdString();
    EXPECT_TRUE(time.contains(QStringLiteral("58")) || time.contains(locale.toString(58))) << time.toStdString();
    const QString both = vb::CStr(QDateTime(midnight.date(), timeOnly.time()));
    // Fixes the joint as exactly one blank, with neither part changed by the other's presence.
    EXPECT_EQ(both, day + u' ' + time);
    // Seconds are kept, and no time zone is written.
    EXPECT_NE(vb::CStr(afternoon), vb::CStr(afternoon.addSecs(1)));
    EXPECT_FALSE(vb::CStr(afternoon).contains(QStringLiteral("UTC")));
}

INSTANTIATE_TEST_SUITE_P(
    Regions, DateConversionsTest,
    ::testing::Values(QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                      QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::German, QLocale::Germany),
                      QLocale(QLocale::French, QLocale::France), QLocale(QLocale::Chinese, QLocale::China),
                      QLocale(QLocale::Japanese, QLocale::Japan), QLocale(QLocale::Finnish, QLocale::Finland),
                      QLocale(QLocale::Korean, QLocale::SouthKorea)),
    [](const ::testing::TestParamInfo<QLocale>& info) {
        QString name = info.param.name();
        name.replace(u'_', QString());
        return name.toStdString();
    });

// Has no SetUp because each test picks its own regions; only the restoring is shared.
class DateFormsTest : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(DateFormsTest, TheFormsOfUsAndGermanSettings)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(vb::CStr(afternoon), QStringLiteral("12/26/2026 3:04:05 PM"));
    EXPECT_EQ(vb::CStr(midnight), QStringLiteral("12/26/2026"));
    EXPECT_EQ(vb::CStr(timeOnly), QStringLiteral("11:59:58 PM"));
    EXPECT_EQ(vb::CStr(zeroDate), QStringLiteral("12:00:00 AM"));
    // 26 falls in 2026 and, in the next line, 45 in 1945.
    EXPECT_EQ(vb::CDate(QStringLiteral("12/26/26")), midnight);  // two-digit years: 1930-2029
    EXPECT_EQ(vb::CDate(QStringLiteral("1/2/45")).date(), QDate(1945, 1, 2));
    // Blanks around the text and runs of blanks inside it don't matter, nor does the case of PM.
    EXPECT_EQ(vb::CDate(QStringLiteral(" 12/26/2026   3:04:05 pm ")), afternoon);
    // Missing seconds count as 0, hence five seconds before 15:04:05. A 24-hour time is accepted
    // although US settings write AM and PM.
    EXPECT_EQ(vb::CDate(QStringLiteral("12/26/2026 15:04")), afternoon.addSecs(-5));
    // Year-first text is read whatever order the region uses, with a blank or a 'T' before the
    // time.
    EXPECT_EQ(vb::CDate(QStringLiteral("2026-12-26 15:04:05")), afternoon);
    EXPECT_EQ(vb::CDate(QStringLiteral("2026-12-26T15:04:05")), afternoon);
    EXPECT_EQ(vb::CDate(QStringLiteral("2026-12-26")), midnight);
    // A time without a date lands on day zero, 1899-12-30.
    EXPECT_EQ(vb::CDate(QStringLiteral("15:04:05")), QDateTime(zeroDate.date(), afternoon.time()));

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(vb::CStr(afternoon), QStringLiteral("26.12.2026 15:04:05"));
    EXPECT_EQ(vb::CStr(midnight), QStringLiteral("26.12.2026"));
    EXPECT_EQ(vb::CDate(QStringLiteral("26.12.2026 15:04:05")), afternoon);
    // Leading zeros are optional in the day and month.
    EXPECT_EQ(vb::CDate(QStringLiteral("2.1.2003 07:08:09")), morning);
    // The same text means another day under other settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(vb::CDate(QStringLiteral("02/01/2003")).date(), QDate(2003, 1, 2));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(vb::CDate(QStringLiteral("02/01/2003")).date(), QDate(2003, 2, 1));
}

TEST_F(DateFormsTest, EveryRegionReadsItsOwnTextBack)
{
    const auto regions = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(regions.size(), 100);
    for (const QLocale& region : regions) {
        QLocale::setDefault(region);
        for (const QDateTime& d : {afternoon, morning, midnight, timeOnly}) {
            const QString text = vb::CStr(d);
            QDateTime back;
            EXPECT_EQ(ErrorOf([&] { back = vb::CDate(text); }), 0)
                << region.name().toStdString() << " " << text.toStdString();
            EXPECT_EQ(back, d) << region.name().toStdString() << " " << text.toStdString();
        }
    }
}

TEST_F(DateFormsTest, TextThatIsNoDateRaisesTypeMismatch)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const char* text :
         {"", "  ", "abc", "13/45/2026", "2/30/2026", "12/26/2026 25:00:00", "12/26/2026 x", "1/1/10000", "12:61"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ErrorOf([&] { vb::CDate(QString::fromLatin1(text)); }), 13);
    }
}

TEST_F(DateFormsTest, SerialDates)
{
    struct SerialCase {
        double serial;
        QDateTime date;
    };
    const SerialCase cases[] = {
        {0.0, zeroDate},
        {1.0, QDateTime(QDate(1899, 12, 31), QTime(0, 0))},
        {0.25, QDateTime(QDate(1899, 12, 30), QTime(6, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {-1.0, QDateTime(QDate(1899, 12, 29), QTime(0, 0))},
        {46017.5, QDateTime(QDate(2025, 12, 26), QTime(12, 0))},
        {2958465.0, QDateTime(QDate(9999, 12, 31), QTime(0, 0))},
        {-657434.0, QDateTime(QDate(100, 1, 1), QTime(0, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(vb::CDate(c.serial), c.date);
        EXPECT_DOUBLE_EQ(vb::CDbl(c.date), c.serial);
    }
    EXPECT_EQ(vb::CDate(0.99999999999), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
    EXPECT_EQ(ErrorOf([] { vb::CDate(2958466.0); }), 6);
    EXPECT_EQ(ErrorOf([] { vb::CDate(-657435.0); }), 6);
    EXPECT_EQ(vb::CLng(QDateTime(QDate(2025, 12, 26), QTime(18, 0))), 46018);
    // An unset date is VB's zero date.
    EXPECT_EQ(vb::CDbl(QDateTime()), 0.0);
    EXPECT_EQ(vb::CStr(QDateTime()), vb::CStr(zeroDate));
}

}  // namespace
