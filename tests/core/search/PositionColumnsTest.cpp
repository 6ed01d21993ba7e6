// Character columns against host columns, under a double-byte and a single-byte ANSI code
// page, and the 16-bit overflow of the conversions.
#include "SearchFixture.h"

#include "core/search/PositionInfo.h"

using namespace searchtest;

namespace {

// A column of one kind in a line under a code page, and the column of the other kind that it
// converts to.
struct ColumnCase {
    unsigned codePage;
    QString line;
    int32_t from;
    int32_t to;
};

void PrintTo(const ColumnCase& c, std::ostream* os)
{
    *os << "cp " << c.codePage << ", column " << c.from << " of \"" << c.line.toStdString() << "\"";
}

// Converts the case's column under its code page with `convert`.
void ExpectConverted(const ColumnCase& c, int32_t (*convert)(const QString&, int32_t))
{
    AcpScope acp(c.codePage);
    EXPECT_EQ(convert(c.line, c.from), c.to)
        << "code page " << c.codePage << ", column " << c.from << " of " << c.line.toStdString();
}

// Under 936 the characters of this line start at host columns 1, 2 and 4, and the line ends at 5.
// In the next one the ideographs start at 1, 3, 5 and 7, with x at 9 and the end at 10.
const QString kWide = QString::fromUtf8("a中b");
const QString kFourIdeographs = QString::fromUtf8("一二三四x");

class HostColumnTable : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(HostColumnTable, CharacterToHost)
{
    ExpectConverted(GetParam(), PositionInfo::HostColumnOf);
}

INSTANTIATE_TEST_SUITE_P(Columns, HostColumnTable,
                         ::testing::Values(
                             // A wide character counts two host columns under 936.
                             ColumnCase{936, kWide, 1, 1}, ColumnCase{936, kWide, 2, 2}, ColumnCase{936, kWide, 3, 4},
                             // Past the line's end: just after the last character.
                             ColumnCase{936, kWide, 4, 5}, ColumnCase{936, kWide, 9, 5},
                             ColumnCase{936, kFourIdeographs, 5, 9}, ColumnCase{936, kFourIdeographs, 6, 10},
                             // Under 1252 every character is one byte.
                             ColumnCase{1252, kWide, 3, 3}, ColumnCase{1252, kFourIdeographs, 5, 5},
                             ColumnCase{1252, kFourIdeographs, 6, 6},
                             // A tab counts one; column 0 and below give 1.
                             ColumnCase{936, QString::fromUtf8("\t中\tx"), 4, 5}, ColumnCase{936, kWide, 0, 1},
                             ColumnCase{936, kWide, -3, 1}, ColumnCase{936, QString(), 5, 1}));

class CharacterColumnTable : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(CharacterColumnTable, HostToCharacter)
{
    ExpectConverted(GetParam(), PositionInfo::CharacterColumnOf);
}

INSTANTIATE_TEST_SUITE_P(Columns, CharacterColumnTable,
                         ::testing::Values(ColumnCase{936, kWide, 1, 1}, ColumnCase{936, kWide, 2, 2},
                                           // The second half of the wide character gives the character after it.
                                           ColumnCase{936, kWide, 3, 3}, ColumnCase{936, kWide, 4, 3},
                                           ColumnCase{936, kWide, 5, 4},
                                           // Past the end: length + 1.
                                           ColumnCase{936, kWide, 9, 4}, ColumnCase{936, kFourIdeographs, 9, 5},
                                           ColumnCase{936, kFourIdeographs, 10, 6}, ColumnCase{1252, kWide, 3, 3},
                                           ColumnCase{1252, kWide, 4, 4}, ColumnCase{1252, kFourIdeographs, 5, 5},
                                           ColumnCase{936, kWide, 0, 1}, ColumnCase{936, QString(), 7, 1}));

// Error 6 is the overflow error. The limit applies to the column passed in and also to the running
// host column, so a character column well within range can still fail on a wide line.
TEST(PositionColumns, ConversionsOverflowPast32767)
{
    AcpScope acp(936);
    // The line is longer than the limit, so the failure at 32,768 can't be mistaken for a column
    // past the end.
    const QString ascii(40000, QLatin1Char('a'));
    EXPECT_EQ(PositionInfo::HostColumnOf(ascii, 32767), 32767);
    EXPECT_EQ(ErrorOf([&] { PositionInfo::HostColumnOf(ascii, 32768); }), 6) << "the column itself is 16-bit";
    EXPECT_EQ(ErrorOf([&] { PositionInfo::CharacterColumnOf(ascii, 32768); }), 6);
    EXPECT_EQ(PositionInfo::CharacterColumnOf(ascii, 32767), 32767);

    // Twenty thousand ideographs: the running host column passes 32,767 under 936 only.
    const QString wide(20000, QChar(0x4E2D));
    EXPECT_EQ(ErrorOf([&] { PositionInfo::HostColumnOf(wide, 20000); }), 6);
    // The last character that fits starts at 1 + 2 * 16,383 = 32,767; character 20,000 would start
    // at 39,999.
    EXPECT_EQ(PositionInfo::HostColumnOf(wide, 16384), 32767);
    EXPECT_EQ(PositionInfo::CharacterColumnOf(wide, 32767), 16384) << "1, 3, 5, ... reaches 32,767";
    const QString shifted = QLatin1Char('a') + wide;
    EXPECT_EQ(ErrorOf([&] { PositionInfo::CharacterColumnOf(shifted, 32767); }), 6)
        << "2, 4, 6, ...: the running host column steps from 32,766 to 32,768";
    {
        // The inner scope replaces 936 for this block, where each ideograph counts one and the
        // column stays at 20,000.
        AcpScope single(1252);
        EXPECT_EQ(PositionInfo::HostColumnOf(wide, 20000), 20000);
    }
}

class PositionColumnsTest : public SearchTest {};

// The start column is converted on the first line and the end column on the last, so the line
// fields must be set before the screen columns are written. Running both code pages over the same
// module shows that the conversion follows the page in force at the call.
TEST_F(PositionColumnsTest, ScreenColumnsReadAndWriteTheRecordsLines)
{
    auto m = AddModule({"Option Explicit", QString::fromUtf8("一二三四xyz"), QString::fromUtf8("s = \"中\" & t")});
    for (unsigned cp : {936u, 1252u}) {
        AcpScope acp(cp);
        const int32_t wide = cp == 936 ? 2 : 1;
        PositionInfo pi;
        pi.mobjCodeObject = m;
        pi.mlngY1 = 2;
        pi.mlngY2 = 2;
        pi.mlngX1 = 5;
        pi.mlngX2 = 6;
        // Four ideographs precede x, so its host column is 9 under 936 and 5 under 1252.
        EXPECT_EQ(pi.ScreenX1(), 1 + 4 * wide) << cp;
        EXPECT_EQ(pi.ScreenX2(), 2 + 4 * wide) << cp;

        // The writes convert on the lines that the line fields name.
        pi.mlngY2 = 3;
        pi.SetScreenX1(1 + 4 * wide);
        pi.SetScreenX2(6 + wide);
        EXPECT_EQ(pi.mlngX1, 5) << cp;
        EXPECT_EQ(pi.mlngX2, 7) << cp << ": just after the ideograph on line 3";
        pi.SetScreenX1(500);
        EXPECT_EQ(pi.mlngX1, 8) << cp << ": past the end gives length + 1";
    }
}

// The stored end, 7 + 2 = 9, lies beyond the position just after the last character. The
// conversion clamps it to 8, so a whole-line range still gives a column the line has.
TEST_F(PositionColumnsTest, WholeLineRangeEndsAtTheLastLinesEndOnScreen)
{
    auto m = AddModule({"Sub A()", "  x = 1", "End Sub"});
    PositionInfo pi;
    pi.GetAllCode(m);
    EXPECT_EQ(pi.mlngY1, 1);
    EXPECT_EQ(pi.mlngX1, 1);
    EXPECT_EQ(pi.mlngY2, 3);
    EXPECT_EQ(pi.mlngX2, 9) << "seven characters + 2";
    EXPECT_EQ(pi.ScreenX2(), 8) << "the host column just after the last character";
}

// Both directions need the line's text, so reading and writing fail alike with error 91 when the
// module is missing.
TEST_F(PositionColumnsTest, ScreenColumnsWithoutAModuleFailWithObjectNotSet)
{
    PositionInfo pi;
    EXPECT_EQ(ErrorOf([&] { pi.ScreenX1(); }), 91);
    EXPECT_EQ(ErrorOf([&] { pi.SetScreenX2(3); }), 91);
}

TEST_F(PositionColumnsTest, ScreenColumnOfALineOutsideTheModuleFailsWithTheHostsError)
{
    auto m = AddModule({"a", "b"});
    PositionInfo pi;
    pi.mobjCodeObject = m;
    pi.mlngY1 = 7;
    pi.mlngX1 = 1;
    EXPECT_NE(ErrorOf([&] { pi.ScreenX1(); }), 0);
}

}  // namespace
