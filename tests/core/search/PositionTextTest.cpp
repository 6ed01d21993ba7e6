// Text positions (the module's lines from a base line joined by CR LF), the range's text and
// its rewrite, and the line count of a text.
#include "SearchFixture.h"

#include "core/search/PositionInfo.h"
#include "core/search/TextPositions.h"

#include <climits>

using namespace searchtest;

namespace {

class PositionTextTest : public SearchTest {
protected:
    std::shared_ptr<PositionInfo> At(const std::shared_ptr<host::HostCodeModule>& m, int32_t y1, int32_t x1, int32_t y2,
                                     int32_t x2)
    {
        auto pi = std::make_shared<PositionInfo>();
        pi->mobjCodeObject = m;
        pi->mlngY1 = y1;
        pi->mlngX1 = x1;
        pi->mlngY2 = y2;
        pi->mlngX2 = x2;
        return pi;
    }
};

struct PositionCase {
    int32_t base;
    int32_t p;
    int32_t line;
    int32_t column;
};

// Lines: "ab", "cde", "", "fghi", "j" (text from line 1: a b CR LF c d e CR LF CR LF f g h i CR LF j).
const QStringList kLines{"ab", "cde", "", "fghi", "j"};

TEST_F(PositionTextTest, PositionWritesPlaceCrAndLfOnTheLineTheyEnd)
{
    auto m = AddModule(kLines);
    const PositionCase cases[] = {
        {1, 1, 1, 1},
        {1, 3, 1, 3},  // the CR after "ab"
        {1, 4, 1, 4},  // its LF
        {1, 5, 2, 1},
        {1, 7, 2, 3},
        {1, 8, 2, 4},
        {1, 9, 2, 5},
        {1, 10, 3, 1},  // the empty line: its CR
        {1, 11, 3, 2},  // and its LF
        {1, 12, 4, 1},
        {1, 18, 5, 1},
        {1, 19, 5, 2},   // just after the last character
        {1, 40, 5, 23},  // past the text: the last line
        {3, 1, 3, 1},
        {3, 2, 3, 2},
        {3, 3, 4, 1},
        // Base line 4: p = length + 2 is the LF of line 4, length + 3 the next line.
        {4, 6, 4, 6},
        {4, 7, 5, 1},
        {1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        auto pi = At(m, 0, 0, 0, 0);
        pi->SetStartPos(c.base, c.p);
        EXPECT_EQ(pi->mlngY1, c.line) << "base " << c.base << ", p " << c.p;
        EXPECT_EQ(pi->mlngX1, c.column) << "base " << c.base << ", p " << c.p;
        pi->SetEndPos(c.base, c.p);
        EXPECT_EQ(pi->mlngY2, c.line) << "base " << c.base << ", p " << c.p;
        EXPECT_EQ(pi->mlngX2, c.column) << "base " << c.base << ", p " << c.p;
    }
}

TEST_F(PositionTextTest, PositionsReadBackAsWrittenAndMatchTheJoinedText)
{
    auto m = AddModule(kLines);
    for (int32_t base = 1; base <= 5; ++base) {
        const QString text = m->Lines(base, m->CountOfLines() - base + 1);
        const TextPositions map(base, text);
        for (int32_t p = 1; p <= text.size() + 1; ++p) {
            auto pi = At(m, 0, 0, 0, 0);
            pi->SetStartPos(base, p);
            pi->SetEndPos(base, p + 1);
            EXPECT_EQ(pi->StartPos(base), p) << base << "/" << p;
            EXPECT_EQ(pi->EndPos(base), p + 1) << base << "/" << p;
            // The character at p is the one at (line, column) of the record.
            if (p <= text.size()) {
                const QString line = m->Lines(pi->mlngY1, 1) + QStringLiteral("\r\n");
                EXPECT_EQ(text.at(p - 1), line.at(pi->mlngX1 - 1)) << base << "/" << p;
            }
            // The map of the same text answers the same.
            int32_t y = 0, x = 0;
            map.Locate(p, y, x);
            EXPECT_EQ(y, pi->mlngY1) << base << "/" << p;
            EXPECT_EQ(x, pi->mlngX1) << base << "/" << p;
        }
    }
}

TEST_F(PositionTextTest, MapOfARangesTextCountsFromItsFirstColumn)
{
    auto m = AddModule({"Dim s As String", "s = \"x\"", "End"});
    // The range starts at column 5 of line 1; its text starts at position 5 from line 1.
    auto region = At(m, 1, 5, 3, 4);
    const QString text = region->MatchStr();
    const TextPositions map(1, text, region->mlngX1 - 1);
    for (int32_t i = 0; i <= text.size(); ++i) {
        auto viaMap = At(m, 0, 0, 0, 0);
        auto viaModule = At(m, 0, 0, 0, 0);
        viaMap->SetStartPos(map, region->mlngX1 + i);
        viaModule->SetStartPos(1, region->mlngX1 + i);
        EXPECT_EQ(viaMap->mlngY1, viaModule->mlngY1) << i;
        EXPECT_EQ(viaMap->mlngX1, viaModule->mlngX1) << i;
    }
}

TEST_F(PositionTextTest, MapAnswersAlikeInAnyOrderOfPositions)
{
    // A map starts looking where its last answer was: positions asked backwards, far ahead
    // or close together must get the answers of a map asked once.
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QString(i % 7, u'x');
    auto m = AddModule(lines);
    const QString text = m->Lines(1, m->CountOfLines());
    const TextPositions map(1, text, 3);
    const auto size = static_cast<int32_t>(text.size());
    std::vector<int32_t> order;
    for (int32_t p = size + 6; p >= 0; p -= 3)
        order.push_back(p);  // backwards
    for (int32_t p = 0; p <= size + 6; p += 37)
        order.push_back(p);  // many lines at a step
    order.insert(order.end(), {5, 4, 200, 6, 6, size + 4, 1});
    for (int32_t p : order) {
        int32_t y = 0, x = 0, wantY = 0, wantX = 0;
        map.Locate(p, y, x);
        TextPositions(1, text, 3).Locate(p, wantY, wantX);
        EXPECT_EQ(y, wantY) << p;
        EXPECT_EQ(x, wantX) << p;
    }
}

TEST_F(PositionTextTest, StartPosCountsFromTheBaseLine)
{
    auto m = AddModule(kLines);
    auto pi = At(m, 4, 3, 5, 2);
    EXPECT_EQ(pi->StartPos(4), 3);
    EXPECT_EQ(pi->StartPos(5), 3) << "a base line past the start gives the column";
    EXPECT_EQ(pi->StartPos(1), 2 + 2 + 3 + 2 + 0 + 2 + 3);
    EXPECT_EQ(pi->EndPos(4), 4 + 2 + 2);
    EXPECT_EQ(pi->EndPos(1), 2 + 2 + 3 + 2 + 0 + 2 + 4 + 2 + 2);
}

TEST_F(PositionTextTest, PositionArithmeticOverflowsAt32Bits)
{
    auto m = AddModule(kLines);
    auto pi = At(m, 3, INT32_MAX - 3, 3, INT32_MAX);
    EXPECT_EQ(pi->StartPos(3), INT32_MAX - 3);
    EXPECT_EQ(ErrorOf([&] { pi->StartPos(1); }), 6);
    EXPECT_EQ(ErrorOf([&] { pi->EndPos(2); }), 6);
}

TEST_F(PositionTextTest, MatchStrReadsTheRange)
{
    auto m = AddModule({"Dim abc As Long", "x = abc + 1", "End"});
    EXPECT_EQ(At(m, 1, 5, 1, 8)->MatchStr(), "abc");
    EXPECT_EQ(At(m, 1, 5, 1, 5)->MatchStr(), "") << "an empty range";
    EXPECT_EQ(At(m, 1, 12, 2, 4)->MatchStr(), "Long\r\nx =");
    EXPECT_EQ(At(m, 1, 16, 2, 1)->MatchStr(), "\r\n") << "the CR and LF slots of line 1";
    EXPECT_EQ(At(m, 1, 14, 1, 18)->MatchStr(), "ng") << "one line holds no line break: the text ends first";
    EXPECT_EQ(At(m, 2, 5, 3, 5)->MatchStr(), "abc + 1\r\nEnd") << "to the end of the last line and past it";
    EXPECT_EQ(At(m, 2, 5, 7, 2)->MatchStr(), "abc + 1\r\nEnd") << "a last line past the module: the lines there are";
    auto whole = std::make_shared<PositionInfo>();
    whole->GetAllCode(m);
    EXPECT_EQ(whole->MatchStr(), "Dim abc As Long\r\nx = abc + 1\r\nEnd") << "no break after the last line";
    EXPECT_EQ(ErrorOf([&] { At(m, 1, 8, 1, 5)->MatchStr(); }), 5) << "an end before the start";
}

TEST_F(PositionTextTest, MatchStrWriteReplacesTheRangeAndCoversTheNewText)
{
    auto m = AddModule({"Dim abc As Long", "x = abc + 1", "End"});
    auto pi = At(m, 1, 5, 2, 8);  // "abc As Long\r\nx = abc"
    pi->SetMatchStr("q\r\nr\r\ns");
    EXPECT_EQ(m->Lines(1, m->CountOfLines()), "Dim q\r\nr\r\ns + 1\r\nEnd");
    EXPECT_EQ(pi->mlngY1, 1);
    EXPECT_EQ(pi->mlngX1, 5);
    EXPECT_EQ(pi->mlngY2, 3);
    EXPECT_EQ(pi->mlngX2, 2);
    EXPECT_EQ(pi->MatchStr(), "q\r\nr\r\ns");

    auto one = At(m, 3, 1, 3, 2);  // "s"
    one->SetMatchStr("");
    EXPECT_EQ(m->Lines(3, 1), " + 1");
    EXPECT_EQ(one->mlngX1, 1);
    EXPECT_EQ(one->mlngX2, 1);
    EXPECT_EQ(m->CountOfLines(), 4);
}

TEST_F(PositionTextTest, GetLineCountCountsLineFeeds)
{
    PositionInfo pi;
    EXPECT_EQ(pi.GetLineCount(""), 1);
    EXPECT_EQ(pi.GetLineCount("a"), 1);
    EXPECT_EQ(pi.GetLineCount("a\r\nb"), 2);
    EXPECT_EQ(pi.GetLineCount("a\n"), 2) << "the empty last line counts";
    EXPECT_EQ(pi.GetLineCount("a\rb\rc"), 1) << "CR is not counted";
    EXPECT_EQ(pi.GetLineCount("\n\n\n"), 4);
}

}  // namespace
