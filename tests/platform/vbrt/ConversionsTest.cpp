// Checked conversions under VB's rules, as a table per function.
#include "vbrt/Conversions.h"

#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

using testsupport::ErrorOf;

namespace {

// Runs every case under one regional setting and restores the process's afterwards.
class ConversionsTest : public ::testing::Test {
protected:
    // Conversions read the default QLocale at call time, so the tables below hold only with '.' as
    // the decimal point and ',' as the group separator.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Needed because one test switches the default to German and French; gtest runs this after a
    // failed test as well.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

// Either a value or the VB error number the conversion raises.
template <class T>
struct Case {
    const char* text;
    // Empty means the row expects an error, and only then is the error field read.
    std::optional<T> value;
    // Left at 0 in rows with a value. ErrorNumberOf also returns 0 when nothing is raised, so a
    // row without a value has to name its error.
    int32_t error = 0;
};

TEST_F(ConversionsTest, CIntOfTextRoundsHalfToEvenAndChecksItsRange)
{
    const Case<int16_t> cases[] = {
        {"0", 0},           {"42", 42},         {" 42 ", 42},         {"\t-7\t", -7},     {"+5", 5},
        {"2.5", 2},         {"3.5", 4},         {"-2.5", -2},         {"-3.5", -4},       {"2.4999", 2},
        {"2.5001", 3},      {"0.5", 0},         {"1.5", 2},           {".5", 0},          {"5.", 5},
        {"1e3", 1000},      {"1.5E1", 15},      {"2D2", 200},         {"1,000", 1000},    {"32767", 32767},
        {"32767.4", 32767}, {"-32768", -32768}, {"-32768.5", -32768}, {"32767.5", {}, 6}, {"32768", {}, 6},
        {"-32769", {}, 6},  {"1e10", {}, 6},    {"&HFFFF", -1},       {"&H7FFF", 32767},  {"&H8000", -32768},
        {"&h1f", 31},       {"&O17", 15},       {"&17", 15},          {"&HFFFF%", -1},    {"&HFFFF&", {}, 6},
        {"&H10000", {}, 6}, {"-&H10", -16},     {"", {}, 13},         {"   ", {}, 13},    {"abc", {}, 13},
        {"12abc", {}, 13},  {"1 2", {}, 13},    {"1..2", {}, 13},     {"e5", {}, 13},     {"1e", {}, 13},
        {"&H", {}, 13},     {"&HG", {}, 13},    {"&O8", {}, 13},      {"--1", {}, 13},    {",5", {}, 13},
        {"1,", {}, 13},     {"True", {}, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(vb::CInt(QString::fromUtf8(c.text)), *c.value);
        } else {
            EXPECT_EQ(ErrorOf([&] { vb::CInt(QString::fromUtf8(c.text)); }), c.error);
        }
    }
}

TEST_F(ConversionsTest, CLngOfTextReadsHexThirtyTwoBitsWide)
{
    const Case<int32_t> cases[] = {
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483647.5", {}, 6},
        {"2147483646.5", 2147483646},
        {"-2147483648.5", std::numeric_limits<int32_t>::min()},
        {"2147483648", {}, 6},
        {"&HFFFF", 65535},
        {"&HFFFF%", -1},
        {"&HFFFF&", 65535},
        {"&HFFFFFFFF", -1},
        {"&H7FFFFFFF", 2147483647},
        {"&H100000000", {}, 6},
        {"&O37777777777", -1},
        {" 12 ", 12},
        {"0.5", 0},
        {"1.5", 2},
        {"-0.5", 0},
        {"1,234,567", 1234567},
        {"", {}, 13},
        {"1E400", {}, 6},
        {"x", {}, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(vb::CLng(QString::fromUtf8(c.text)), *c.value);
        } else {
            EXPECT_EQ(ErrorOf([&] { vb::CLng(QString::fromUtf8(c.text)); }), c.error);
        }
    }
}

TEST_F(ConversionsTest, CDblOfText)
{
    const Case<double> cases[] = {
        {"1.25", 1.25},    {" -1.25 ", -1.25},   {"1,234.5", 1234.5}, {"1e-3", 0.001},
        {"1E+308", 1e308}, {"1E-400", 0.0},      {"1E309", {}, 6},    {"-1E309", {}, 6},
        {"0.1", 0.1},      {"&HFFFFFFFF", -1.0}, {"&HFFFF", 65535.0}, {"123456789012345678", 123456789012345678.0},
        {"1.2.3", {}, 13}, {"", {}, 13},         {"1,5,", {}, 13},    {"$5", {}, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_DOUBLE_EQ(vb::CDbl(QString::fromUtf8(c.text)), *c.value);
        } else {
            EXPECT_EQ(ErrorOf([&] { vb::CDbl(QString::fromUtf8(c.text)); }), c.error);
        }
    }
}

TEST_F(ConversionsTest, RegionalDecimalSeparatorDecidesHowTextReads)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1,5")), 1.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1.5")), 15.0);  // '.' groups digits there
    EXPECT_EQ(vb::CInt(QStringLiteral("2,5")), 2);
    EXPECT_EQ(vb::CInt(QStringLiteral("3,5")), 4);
    EXPECT_EQ(vb::CStr(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(vb::CStr(-0.25), QStringLiteral("-0,25"));
    EXPECT_EQ(ErrorOf([] { vb::CDbl(QStringLiteral("1,2,3")); }), 13);
    // CStr and CDbl agree, so a stored number reads back under the same settings.
    for (double v : {0.1, 1234.5678, -3.25e-7, 6.02e23})
        EXPECT_DOUBLE_EQ(vb::CDbl(vb::CStr(v)), v);

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // French groups with a no-break space; a typed blank is taken the same way.
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1 234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringView(u"1\u00A0234,5").toString()), 1234.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringView(u"1\u202F234,5").toString()), 1234.5);

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1,5")), 15.0);
    EXPECT_EQ(vb::CStr(1.5), QStringLiteral("1.5"));
}

TEST_F(ConversionsTest, NumbersToIntegerTypes)
{
    struct NumberCase {
        double value;
        std::optional<int32_t> cint, clng;
    };
    const NumberCase cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-2.5, -2, -2},
        {-3.5, -4, -4},
        {0.49999999999999994, 0, 0},
        {32767.49, 32767, 32767},
        {32767.5, {}, 32768},
        {-32768.5, -32768, -32768},
        {-32769.0, {}, -32769},
        {2147483647.5, {}, {}},
        {-2147483648.5, {}, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<double>::infinity(), {}, {}},
        {std::numeric_limits<double>::quiet_NaN(), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.cint)
            EXPECT_EQ(vb::CInt(c.value), *c.cint);
        else
            EXPECT_EQ(ErrorOf([&] { vb::CInt(c.value); }), 6);
        if (c.clng)
            EXPECT_EQ(vb::CLng(c.value), *c.clng);
        else
            EXPECT_EQ(ErrorOf([&] { vb::CLng(c.value); }), 6);
    }
    EXPECT_EQ(vb::CInt(40000 - 7233), 32767);
    EXPECT_EQ(ErrorOf([] { vb::CInt(40000); }), 6);
    EXPECT_EQ(ErrorOf([] { vb::CInt(-32769); }), 6);
    EXPECT_EQ(ErrorOf([] { vb::CLng(int64_t{1} << 31); }), 6);
    EXPECT_EQ(ErrorOf([] { vb::CLng(uint32_t{0x80000000u}); }), 6);
    EXPECT_EQ(vb::CLng(int64_t{-2147483648LL}), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(vb::CInt(2.5f), 2);
    EXPECT_EQ(vb::CInt(true), -1);
    EXPECT_EQ(vb::CLng(false), 0);
    EXPECT_EQ(vb::CDbl(true), -1.0);

    enum class Wide : int32_t { Big = 40000, Small = -3 };
    enum Plain { gsCurModule, gsCurProject };
    EXPECT_EQ(vb::CLng(Wide::Big), 40000);
    EXPECT_EQ(ErrorOf([] { vb::CInt(Wide::Big); }), 6);
    EXPECT_EQ(vb::CInt(Wide::Small), -3);
    EXPECT_EQ(vb::CStr(Wide::Small), QStringLiteral("-3"));
    EXPECT_EQ(vb::CLng(gsCurProject), 1);
    EXPECT_FALSE(vb::CBool(gsCurModule));
}

TEST_F(ConversionsTest, CBool)
{
    const Case<bool> cases[] = {
        {"True", true},    {"true", true}, {"TRUE", true},  {" tRuE ", true}, {"False", false},  {"false", false},
        {"fALSE ", false}, {"0", false},   {"-1", true},    {"0.0", false},   {"0.1", true},     {"&H0", false},
        {"1e3", true},     {"", {}, 13},   {"yes", {}, 13}, {"Tru", {}, 13},  {"True1", {}, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(vb::CBool(QString::fromUtf8(c.text)), *c.value);
        } else {
            EXPECT_EQ(ErrorOf([&] { vb::CBool(QString::fromUtf8(c.text)); }), c.error);
        }
    }
    EXPECT_FALSE(vb::CBool(0));
    EXPECT_TRUE(vb::CBool(-1));
    EXPECT_TRUE(vb::CBool(0.001));
    EXPECT_FALSE(vb::CBool(0.0));
}

TEST_F(ConversionsTest, CStrOfNumbersAndBooleans)
{
    struct StrCase {
        double value;
        const char* text;
    };
    // Doubles are written with at most 15 significant digits, the last one rounded: 2/3 ends in 7.
    // A 16-digit whole number therefore switches to exponent form, as do small values from 0.00001
    // down, with at least two exponent digits. Negative zero loses its sign.
    const StrCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-12.0, "-12"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e20, "1E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {-2.5e100, "-2.5E+100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::CStr(c.value), QString::fromLatin1(c.text));
    }
    // A float gets 7 digits. Widened to double and written with 15, 0.1f would come out as
    // 0.100000001490116.
    EXPECT_EQ(vb::CStr(0.1f), QStringLiteral("0.1"));
    EXPECT_EQ(vb::CStr(1.0f / 3.0f), QStringLiteral("0.3333333"));
    EXPECT_EQ(vb::CStr(true), QStringLiteral("True"));
    EXPECT_EQ(vb::CStr(false), QStringLiteral("False"));
    EXPECT_EQ(vb::CStr(int16_t{-32768}), QStringLiteral("-32768"));
    EXPECT_EQ(vb::CStr(int32_t{2147483647}), QStringLiteral("2147483647"));
    // What CStr writes, CBool and CLng read back.
    EXPECT_TRUE(vb::CBool(vb::CStr(true)));
    EXPECT_FALSE(vb::CBool(vb::CStr(false)));
    // Six digits are written without group separators, and the sign survives the way back.
    EXPECT_EQ(vb::CLng(vb::CStr(int32_t{-123456})), -123456);
}

}  // namespace
