// The painter of a result page's list, on a page of the connected add-in whose matches come
// from real searches in the stand-in host: every drawn line is compared pixel for pixel with
// the segments the line must show (PainterReference.h).
#include "PageFixture.h"
#include "PainterReference.h"

#include "ui/result_window/ListPainter.h"

#include "core/support/ObjStat.h"
#include "win32/Acp.h"
#include "win32/Gdi.h"
#include "win32/WindowFunctions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace paintertest;

namespace {

// A style sheet that leaves the code line out of the rendered text.
const QString NoLineSheet =
    uR"(<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>
<xsl:output omit-xml-declaration='yes' />
<xsl:template match='MatchItem'><xsl:value-of select='@ComponentName' />:<xsl:value-of select='@Y1' /></xsl:template>
</xsl:stylesheet>)"_s;

// A test calls MakePage, AddModule, Search and then Grab, in this order. MakePage sets `page`,
// `list` and `reference`, which the other helpers dereference, and AddModule sets the module that
// Search looks through. Expected pictures are made from the same list control as the actual ones,
// so the two can be compared pixel by pixel.
class ListPainterTest : public pagetest::PageTest {
protected:
    void TearDown() override
    {
        // The fixture lets go of its page before the base class takes down what the page was built
        // on. The code page is set back last, so all of this still runs under the one the test
        // chose.
        page.reset();
        PageTest::TearDown();
        win32::SetACPForTesting(0);
    }

    // A page of the result document with the style sheet, its list shown about 800 × 12 lines.
    void MakePage(const QString& xsl = {})
    {
        // An empty argument stands for the default sheet. The sheet is set before the page is
        // made, so the page starts with it.
        gobjSetting->SetXSL(xsl.isEmpty() ? gobjSetting->DefaultXSL() : xsl);
        page = NewPage();
        ASSERT_TRUE(page->mlstResultList);
        ASSERT_TRUE(page->mobjListPainter);
        list = page->mlstResultList;
        QWidget* top = Document().Widget();
        top->resize(820, 300);
        top->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
        // Move takes twips, 15 to a pixel: 820 × 15 = 12300 for the full width of the window.
        page->mobjPanel->Move(0, 0, 820 * 15, 300 * 15);
        ASSERT_GT(list->View()->viewport()->width(), 700);
        // Made last, when the list has its final place and size.
        reference.emplace(*list);
    }

    // This and Search hide the base functions of the same name, so the calls to those must be
    // qualified with PageTest::.
    void AddModule(const QStringList& lines) { module = PageTest::AddModule(u"Module1"_s, lines); }
    void Search(const QString& text, gsMode mode) { PageTest::Search(*page, module, text, mode); }

    // The list as it paints now, after the messages the painting posted.
    QImage Grab()
    {
        // The picture is taken first and the posted messages run afterwards, so Extent() is up to
        // date only once Grab has returned.
        QImage image = reference->Grab();
        QCoreApplication::processEvents();
        return image;
    }

    int32_t Extent() const
    {
        // Asks the list control itself, so the tests see the extent that scrolling really uses.
        return static_cast<int32_t>(win32::SendMessageA(list->hWnd(), win32::LB_GETHORIZONTALEXTENT, 0, 0));
    }

    // The width of the text alone, in pixels; the tests add the margins of 5 on the left and 5 on
    // the right.
    int Width(const std::vector<Segment>& segments) const { return reference->Width(segments); }
    // An empty list of segments gives a line with nothing but its background.
    QImage Expected(int index, bool selected, const std::vector<Segment>& segments) const
    {
        return reference->Expected(index, selected, segments);
    }
    int Differences(const QImage& actual, int index, const QImage& expected) const
    {
        // Compares only the line at `index`; 0 means that the line is drawn exactly as expected.
        return reference->Differences(actual, index, expected);
    }

    std::shared_ptr<Page> page;
    std::shared_ptr<host::HostCodeModule> module;
    std::shared_ptr<vb::forms::OwnerDrawComboList> list;
    std::optional<LineReference> reference;
};

// `index` is the row in the list, counted from 0, not the number of a code line. An empty `xsl`
// selects the default sheet, and `segments` run from left to right over the whole drawn text.
struct LineCase {
    const char* name;
    unsigned codePage;
    QStringList lines;
    QString search;
    gsMode mode;
    QString xsl;
    int index;
    bool selected;
    std::vector<Segment> segments;
};

// GoogleTest finds this overload through the namespace of LineCase and prints the name of the case
// in its messages instead of the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListPainterLines : public ListPainterTest, public ::testing::WithParamInterface<LineCase> {};

const QStringList MainLines = {u"Sub Main()"_s, u"Main"_s, u"End Sub"_s};
const QStringList CafeLines = {u"Sub Main()"_s, u"  s = \"café\""_s, u"End Sub"_s};
// "Sub " has four characters, so the match starts at column 5, as the prefix says.
const std::vector<Segment> FourSegments = {{Kind::Prefix, uR"(Project1\Module1\Proc\Main[1,5])"_s},
                                           {Kind::Code, u"Sub "_s},
                                           {Kind::Match, u"Main"_s},
                                           {Kind::Code, u"()"_s}};
// The same segments are expected under both code pages, although é takes one byte under 1252 and
// two under 936: the match must be cut out by characters, whatever their length in bytes.
const std::vector<Segment> CafeSegments = {{Kind::Prefix, uR"(Project1\Module1\Proc\Main[2,8])"_s},
                                           {Kind::Code, u"  s = \""_s},
                                           {Kind::Match, u"café"_s},
                                           {Kind::Code, u"\""_s}};

// clang-format off
const LineCase lineCases[] = {
    {"TheMatchIsPlacedByTheLastOccurrenceOfTheCodeLine", 1252, MainLines, u"Main"_s, gsCommon, {}, 1, false,
     {{Kind::Prefix, uR"(Project1\Module1\Proc\Main[2,1])"_s}, {Kind::Match, u"Main"_s}}},
    {"FourSegments", 1252, MainLines, u"Main"_s, gsCommon, {}, 0, false, FourSegments},
    {"SelectedLineTakesTheHighlightColoursItsPrefixToo", 1252, MainLines, u"Main"_s, gsCommon, {}, 0, true,
     FourSegments},
    {"MatchOverTwoLinesIsBoldToTheEndOfTheText", 1252, MainLines, uR"(\(\)\r\nMain)"_s, gsRegular, {}, 0, false,
     {{Kind::Prefix, uR"(Project1\Module1\Proc\Main[1,9])"_s}, {Kind::Code, u"Sub Main"_s}, {Kind::Match, u"()"_s}}},
    {"TextWithoutItsCodeLineIsOneNormalSegment", 1252, MainLines, u"Main"_s, gsCommon, NoLineSheet, 1, false,
     {{Kind::Whole, u"Module1:2"_s}}},
    {"SelectedTextWithoutItsCodeLine", 1252, MainLines, u"Main"_s, gsCommon, NoLineSheet, 1, true,
     {{Kind::Whole, u"Module1:2"_s}}},
    {"ChineseUnderCodePage936", 936, {u"Sub 问候()"_s, u"  MsgBox \"你好\""_s, u"End Sub"_s}, u"你好"_s, gsCommon, {}, 0,
     false,
     {{Kind::Prefix, uR"(Project1\Module1\Proc\问候[2,11])"_s},
      {Kind::Code, u"  MsgBox \""_s},
      {Kind::Match, u"你好"_s},
      {Kind::Code, u"\""_s}}},
    {"AccentedLetterUnderCodePage936", 936, CafeLines, u"café"_s, gsCommon, {}, 0, false, CafeSegments},
    {"AccentedLetterUnderCodePage1252", 1252, CafeLines, u"café"_s, gsCommon, {}, 0, true, CafeSegments},
};
// clang-format on

}  // namespace

TEST_P(ListPainterLines, LineShowsItsSegmentsInTheirFontsAndColours)
{
    const LineCase& c = GetParam();
    // Set before the page, the module and the search, so that searching and painting work under
    // the same code page.
    win32::SetACPForTesting(c.codePage);
    MakePage(c.xsl);
    AddModule(c.lines);
    Search(c.search, c.mode);
    ASSERT_GT(list->ListCount(), c.index);
    if (c.selected)
        list->SetListIndex(c.index);
    const QImage actual = Grab();
    EXPECT_EQ(Differences(actual, c.index, Expected(c.index, c.selected, c.segments)), 0);
    // The extent follows lines that hold their code line, and only those.
    const bool whole = c.segments.size() == 1 && c.segments[0].kind == Kind::Whole;
    // Without its code line in the text a row leaves the extent at 0. Otherwise the test asks for
    // at least this row's width and not for equality, since the other rows are painted too and may
    // be wider.
    if (whole)
        EXPECT_EQ(Extent(), 0);
    else
        EXPECT_GE(Extent(), 5 + Width(c.segments) + 5);
    EXPECT_TRUE(Boxes().empty()) << "nothing is reported";
}

// The names of the cases become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Painter, ListPainterLines, ::testing::ValuesIn(lineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(ListPainterTest, PositionsBeyondSixteenBitsEndTheLinesTextSilently)
{
    // The match lies at column 32760 of its code line, so behind position 32767 of the
    // rendered text: its line keeps only its background; the line before it is drawn whole
    // and alone sets the extent.
    const QString longLine = u"x = \""_s + QString(32750, u'a') + u"\" & abc"_s;
    MakePage();
    // The prefix of the second match, ending in [2,32760], has 45 characters, and 32759 more stand
    // before the match. It starts at position 32804, beyond 32767, although its column alone would
    // still fit.
    AddModule({u"abc = 1"_s, longLine});
    Search(u"abc"_s, gsCommon);
    ASSERT_EQ(list->ListCount(), 2);
    const QImage actual = Grab();
    EXPECT_EQ(Differences(actual, 1, Expected(1, false, {})), 0);
    const std::vector<Segment> first = {{Kind::Prefix, uR"(Project1\Module1\Proc\(Declarations)[1,1])"_s},
                                        {Kind::Match, u"abc"_s},
                                        {Kind::Code, u" = 1"_s}};
    EXPECT_EQ(Differences(actual, 0, Expected(0, false, first)), 0);
    // Equality matters here: if the long line counted, the extent would be far larger.
    EXPECT_EQ(Extent(), 5 + Width(first) + 5);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ListPainterTest, ExtentGrowsWithTheWidestLineAndStartsAgainAfterReset)
{
    MakePage();
    AddModule({u"a = 1"_s, u"a = 22222222222222222222"_s, u"a = 333"_s});
    Search(u"a"_s, gsCommon);
    ASSERT_EQ(list->ListCount(), 3);
    Grab();
    const auto line = [](int y, const QString& rest) {
        return std::vector<Segment>{{Kind::Prefix, uR"(Project1\Module1\Proc\(Declarations)[%1,1])"_s.arg(y)},
                                    {Kind::Match, u"a"_s},
                                    {Kind::Code, rest}};
    };
    // The middle line is the widest, so the extent has to keep its value when the shorter third
    // line is drawn after it.
    const int widest = 5 + Width(line(2, u" = 22222222222222222222"_s)) + 5;
    EXPECT_EQ(Extent(), widest);
    EXPECT_EQ(list->View()->horizontalScrollBar()->maximum(), std::max(0, widest - list->View()->viewport()->width()));

    // Scrolled to the right, the lines start left of the client area and end before the
    // widest end: the extent stays.
    list->View()->horizontalScrollBar()->setValue(40);
    // The rows now start at -40, so their right ends on the screen lie 40 pixels further left than
    // their true widths.
    Grab();
    EXPECT_EQ(Extent(), widest);

    // A new search clears the page's list and its extent; the lines drawn afterwards set it
    // anew, narrower than before.
    list->View()->horizontalScrollBar()->setValue(0);
    Search(u"333"_s, gsCommon);
    ASSERT_EQ(list->ListCount(), 1);
    Grab();
    // Only the third line holds 333, and "a = " before it has four characters, hence [3,5].
    const std::vector<Segment> only = {{Kind::Prefix, uR"(Project1\Module1\Proc\(Declarations)[3,5])"_s},
                                       {Kind::Code, u"a = "_s},
                                       {Kind::Match, u"333"_s}};
    EXPECT_EQ(Extent(), 5 + Width(only) + 5);
    EXPECT_LT(Extent(), widest);

    // The reset sets the extent to 0 at once, without a painting; the next painting measures the
    // lines again.
    page->mobjListPainter->ResetScroll();
    EXPECT_EQ(Extent(), 0);
    Grab();
    EXPECT_EQ(Extent(), 5 + Width(only) + 5) << "the widest line drawn after the reset";
}

TEST_F(ListPainterTest, LineFirstDrawnWhileScrolledToTheRightWidensTheListByAllOfItsWidth)
{
    // Every line is wider than the list; the widest lies below the first page and is first
    // drawn after the list was scrolled to the right.
    const QString digits = QString(u"1234567890"_s).repeated(12);
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << u"a = "_s + digits;
    // 240 digits against 120 in the other lines, so this row is the widest.
    lines << u"a = "_s + digits + digits;
    MakePage();
    AddModule(lines);
    Search(u"a"_s, gsCommon);
    ASSERT_EQ(list->ListCount(), 41);
    Grab();
    const int before = Extent();
    list->View()->horizontalScrollBar()->setValue(30);
    // Proves that the list has really scrolled; otherwise the last row would be drawn from 0 and
    // the test would show nothing.
    ASSERT_EQ(list->ItemRect(0).left(), -30);
    list->SetTopIndex(40);
    Grab();
    const std::vector<Segment> widest = {{Kind::Prefix, uR"(Project1\Module1\Proc\(Declarations)[41,1])"_s},
                                         {Kind::Match, u"a"_s},
                                         {Kind::Code, u" = "_s + digits + digits}};
    EXPECT_GT(Extent(), before);
    // The 30 pixels scrolled away must be counted: a width taken from the right end on the screen
    // would be 30 too small.
    EXPECT_EQ(Extent(), 5 + Width(widest) + 5);
}

TEST_F(ListPainterTest, FocusRectangleOnlyOnTheSelectedLineWhileTheListHasTheFocus)
{
    MakePage();
    AddModule({u"a = 1"_s, u"a = 2"_s, u"a = 3"_s});
    Search(u"a"_s, gsCommon);
    ASSERT_EQ(list->ListCount(), 3);
    list->SetListIndex(1);
    const QColor highlight = win32::ColorFromColorref(win32::GetSysColor(win32::COLOR_HIGHLIGHT));
    const QColor window = win32::ColorFromColorref(win32::GetSysColor(win32::COLOR_WINDOW));
    // Pixels of a line's left column (left of its text) that are not its background.
    const auto marked = [&](const QImage& image, int index, const QColor& back) {
        const QRect r = list->ItemRect(index);
        int n = 0;
        // QRect::bottom() is the last row of pixels inside the rectangle, so the loop includes it.
        for (int y = r.top(); y <= r.bottom(); ++y)
            n += image.pixelColor(r.left(), y) != back;
        return n;
    };

    list->View()->clearFocus();
    // The first half of the test means something only if the focus has really left the list.
    ASSERT_NE(win32::GetFocus(), list->hWnd());
    QImage image = Grab();
    EXPECT_EQ(marked(image, 1, highlight), 0);

    list->View()->setFocus();
    ASSERT_EQ(win32::GetFocus(), list->hWnd());
    image = Grab();
    const int h = list->ItemHeight();
    // The border is dotted, so about half of the column differs from the background; the 1 leaves
    // room for where the dots begin. With a height of 16, at least 7 pixels must differ.
    EXPECT_GE(marked(image, 1, highlight), h / 2 - 1) << "every other pixel of the border";
    EXPECT_EQ(marked(image, 0, window), 0);
    EXPECT_EQ(marked(image, 2, window), 0);
}

TEST_F(ListPainterTest, BrushesAndFontsAreMadeOnceAndFreedWithThePainter)
{
    // Other painters may exist already, so the test compares with this count and not with 0.
    const int32_t painters = ObjStat::Count(u"ListPainter"_s);
    MakePage();
    EXPECT_EQ(ObjStat::Count(u"ListPainter"_s), painters + 1);
    AddModule({u"a = 1"_s, u"a = 2"_s});
    Search(u"a"_s, gsCommon);
    Grab();
    // Taken after the first painting, so that whatever it creates is already in the count and any
    // later growth comes from repeated painting.
    const win32::DWORD afterFirst = win32::GetGuiResources(0, win32::GR_GDIOBJECTS);
    for (int i = 0; i < 3; ++i) {
        // The selection goes 0, 1, 0, so both lines are painted selected as well as unselected.
        list->SetListIndex(i % 2);
        Grab();
        EXPECT_EQ(win32::GetGuiResources(0, win32::GR_GDIOBJECTS), afterFirst);
    }
    page->TearDown();
    page.reset();
    // `pages` of the base fixture is emptied too; the painter is freed only when the last
    // reference to its page is gone.
    pages.clear();
    EXPECT_EQ(ObjStat::Count(u"ListPainter"_s), painters);
    // Its two brushes and its two fonts.
    EXPECT_EQ(win32::GetGuiResources(0, win32::GR_GDIOBJECTS), afterFirst - 4);
}

TEST_F(ListPainterTest, LaterChangesOfTheListsFontAndTheSystemColoursDoNotReachIt)
{
    MakePage();
    AddModule({u"a = 1"_s});
    Search(u"a"_s, gsCommon);
    const std::vector<Segment> line = {{Kind::Prefix, uR"(Project1\Module1\Proc\(Declarations)[1,1])"_s},
                                       {Kind::Match, u"a"_s},
                                       {Kind::Code, u" = 1"_s}};
    // The line is selected because only a selected line shows the highlight colours changed below.
    list->SetListIndex(0);
    const QImage expected = Expected(0, true, line);  // in the colours and fonts of now
    const QPalette saved = QApplication::palette();
    QPalette changed = saved;
    changed.setColor(QPalette::Highlight, QColor(200, 30, 30));
    changed.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
    QApplication::setPalette(changed);
    QFont bigger = list->Font();
    bigger.setPointSize(bigger.pointSize() + 5);
    list->SetFont(bigger);
    const QImage actual = Grab();
    // The palette belongs to the whole application, so it is put back before later tests read
    // their colours from it.
    QApplication::setPalette(saved);
    EXPECT_EQ(Differences(actual, 0, expected), 0);
}

TEST_F(ListPainterTest, TornDownItDrawsNoMore)
{
    MakePage();
    AddModule({u"a = 1"_s});
    Search(u"a"_s, gsCommon);
    // Only the painter is taken down; the page and its list live on, and the list still paints
    // itself.
    page->mobjListPainter->TearDown();
    EXPECT_TRUE(page->mobjListPainter->mobjParent.expired());
    const QImage actual = Grab();
    EXPECT_EQ(Differences(actual, 0, Expected(0, false, {})), 0) << "the list only paints its background";
    EXPECT_TRUE(Boxes().empty());
}

namespace {

// `file` names both the picture and the test. `language` is 0 for Chinese and 1 for English.
struct ShotCase {
    const char* file;
    int32_t language;
    unsigned codePage;
    QStringList lines;
    QString search;
};

class ListPainterShots : public ListPainterTest, public ::testing::WithParamInterface<ShotCase> {};

void PrintTo(const ShotCase& c, std::ostream* os)
{
    *os << c.file;
}

// Each text holds its search word three times, twice in one line and once in the next, which gives
// the three rows the test asks for.
const ShotCase shotCases[] = {
    {"result-list-zh-cp936-selected",
     0,
     936,
     {u"' 问候语"_s, u"Sub 问候()"_s, u"    MsgBox \"你好\" & 你好"_s, u"    Debug.Print \"你好, world\""_s,
      u"End Sub"_s},
     u"你好"_s},
    {"result-list-en-cp1252-selected",
     1,
     1252,
     {u"Sub Greet()"_s, u"    MsgBox \"Hello\" & Hello"_s, u"    Debug.Print \"Hello, café\""_s, u"End Sub"_s},
     u"Hello"_s},
};

}  // namespace

// A few drawn lines with the second one selected and the focus in the list, with the page's
// status line above them: written to the build tree's screenshots folder to be looked at.
TEST_P(ListPainterShots, Screenshot)
{
    const ShotCase& c = GetParam();
    // The language and the code page are set before the page is made, so that it is built and
    // filled under both.
    gobjLanguage()->Language = c.language;
    win32::SetACPForTesting(c.codePage);
    MakePage();
    AddModule(c.lines);
    Search(c.search, gsCommon);
    ASSERT_EQ(list->ListCount(), 3);
    list->SetListIndex(1);
    list->View()->setFocus();
    // The picture itself is not used: the call paints the list and lets the posted messages run,
    // so the extent is settled before the panel is captured.
    Grab();
    // The panel is captured and not the list alone, so that the status line is in the picture.
    const QImage shot = page->mobjPanel->Widget()->grab().toImage();
    EXPECT_TRUE(shot.save(ScreenshotPath(QString::fromLatin1(c.file))));
    EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Painter, ListPainterShots, ::testing::ValuesIn(shotCases),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                             std::string name = info.param.file;
                             // Test names may not hold hyphens: result-list-zh-cp936-selected
                             // becomes result_list_zh_cp936_selected.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
