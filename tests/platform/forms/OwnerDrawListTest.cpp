/*
 * Checks the owner-drawn list through three ways in: its own properties, the list box messages
 * sent to its hWnd, and simulated mouse and key input on its view. MakeList builds and shows a
 * list whose client area holds an exact number of lines, so expected positions can be worked out
 * from ItemHeight. Drawing tests connect to DrawItem and record or paint the lines they are asked
 * for, then look at the image, the indexes or the scroll bars. Where updates are posted, a test
 * runs the event loop before it compares, and also before it starts counting, so that earlier
 * paints do not mix in.
 */
#include "PaintCounter.h"

#include "forms/Constants.h"
#include "forms/ControlCollection.h"
#include "forms/OwnerDrawComboList.h"
#include "forms/OwnerDrawListView.h"
#include "vbrt/Error.h"
#include "win32/Gdi.h"
#include "win32/WindowFunctions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
using vb::forms::OwnerDrawComboList;

namespace {

// A list of `lines` lines, shown, with a client area of about 300 × 10 lines.
class OwnerDrawListTest : public ::testing::Test {
protected:
    // Calling it again replaces the list, as the scroll bar test does for each case. Line i gets
    // the text "line i" and the item data 100 + i.
    void MakeList(int lines, int visibleLines = 10)
    {
        list = std::dynamic_pointer_cast<OwnerDrawComboList>(
            vb::forms::CreateControl(u"ODCboLst6TVX.OwnerDrawComboList"_s));
        ASSERT_TRUE(list);
        for (int i = 0; i < lines; ++i)
            list->AddItem(u"line %1"_s.arg(i), 100 + i);
        QWidget* w = list->Widget();
        // What the widget is taller than its viewport, by borders for example, is added to the
        // height so that the viewport itself gets the whole lines. The last assertion confirms
        // this on the shown window.
        const int frame = w->height() - list->View()->viewport()->height();
        w->setGeometry(0, 0, 300, visibleLines * list->ItemHeight() + std::max(frame, 0));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        ASSERT_EQ(list->View()->viewport()->height() / list->ItemHeight(), visibleLines);
    }
    // The answer packs two values: the line's index in the low word and, in the high word, 1 when
    // the point is outside. x and y travel as 16-bit halves of lParam, so negative ones must be
    // read back as signed.
    int32_t ItemFromPoint(int x, int y) const
    {
        return static_cast<int32_t>(
            win32::SendMessageA(list->hWnd(), win32::LB_ITEMFROMPOINT, 0, win32::MAKELPARAM(x, y)));
    }
    std::shared_ptr<OwnerDrawComboList> list;
};

}  // namespace

TEST_F(OwnerDrawListTest, ItemFromPointAnswersNearestLineAndWhetherOutside)
{
    MakeList(3);
    const int h = list->ItemHeight();
    const int clientW = list->View()->viewport()->width();
    const int clientH = list->View()->viewport()->height();
    struct Case {
        const char* name;
        int x, y;
        int index;
        int outside;
    };
    const Case cases[] = {
        {"first line", 10, 1, 0, 0},
        {"middle of the second line", 50, h + h / 2, 1, 0},
        {"last pixel row of the third line", 10, 3 * h - 1, 2, 0},
        {"below the last line, inside the client area", 10, 5 * h, 2, 1},
        {"left of the client area", -5, h + 1, 1, 1},
        {"above the client area", 10, -3, 0, 1},
        {"right of the client area", clientW + 4, 1, 0, 1},
        {"below the client area", 10, clientH + 20, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t r = ItemFromPoint(c.x, c.y);
        EXPECT_EQ(win32::LOWORD(static_cast<uint32_t>(r)), c.index);
        EXPECT_EQ(win32::HIWORD(static_cast<uint32_t>(r)), c.outside);
    }
}

TEST_F(OwnerDrawListTest, ItemFromPointFollowsTheTopIndex)
{
    MakeList(30, 5);
    list->SetTopIndex(12);
    EXPECT_EQ(list->TopIndex(), 12);
    EXPECT_EQ(list->View()->verticalScrollBar()->value(), 12);
    EXPECT_EQ(ItemFromPoint(5, 1), 12);
    // The third visible line, two below the top: 12 + 2 = 14.
    EXPECT_EQ(ItemFromPoint(5, 2 * list->ItemHeight() + 1), 14);
    // The top index cannot leave the last page half empty.
    list->SetTopIndex(29);
    // 30 lines with 5 visible: the last full page starts at 30 - 5 = 25.
    EXPECT_EQ(list->TopIndex(), 25);
    // Selecting a line scrolls it into view.
    list->SetListIndex(3);
    EXPECT_EQ(list->TopIndex(), 3);
}

TEST_F(OwnerDrawListTest, HorizontalExtentMessageSetsTheScrollRange)
{
    MakeList(3);
    const int client = list->View()->viewport()->width();
    int16_t zero = 0;
    // lParam holds the address of a zero, not zero itself. The message takes the extent from
    // wParam alone, so the pointer must make no difference.
    win32::SendMessageA(list->hWnd(), win32::LB_SETHORIZONTALEXTENT, 900, reinterpret_cast<win32::LPARAM>(&zero));
    EXPECT_EQ(win32::SendMessageA(list->hWnd(), win32::LB_GETHORIZONTALEXTENT, 0, 0), 900);
    // The bar covers what does not fit: the extent less the viewport's width, which is at most 300
    // of the 900 pixels.
    EXPECT_EQ(list->View()->horizontalScrollBar()->maximum(), 900 - list->View()->viewport()->width());
    EXPECT_GT(900 - client, 0);
    // An extent of 0 takes the scroll range away again.
    win32::SendMessageA(list->hWnd(), win32::LB_SETHORIZONTALEXTENT, 0, reinterpret_cast<win32::LPARAM>(&zero));
    EXPECT_EQ(list->View()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(OwnerDrawListTest, LinesItemDataAndSelection)
{
    MakeList(0);
    int clicks = 0;
    auto c = list->Click.Connect([&] { ++clicks; });
    EXPECT_EQ(list->ListIndex(), -1);
    list->AddItem(u"b"_s, 2);
    list->AddItem(u"c"_s, 3);
    // The third argument is the position to insert at; without it a line goes to the end. The
    // order is now a, b, c.
    list->AddItem(u"a"_s, 1, 0);
    EXPECT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->List(0), u"a"_s);
    EXPECT_EQ(list->ItemData(2), 3);
    // Reading text past the end gives an empty string, but item data or a selection past the end
    // is an error.
    EXPECT_EQ(list->List(7), QString());
    EXPECT_THROW(list->ItemData(3), vb::Error);
    list->SetListIndex(1);
    EXPECT_EQ(clicks, 1);
    // Selecting the line that is already selected raises no second Click.
    list->SetListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_THROW(list->SetListIndex(3), vb::Error);
    list->AddItem(u"first"_s, 0, 0);
    // The selection follows its line, not its number: b was at 1 and is at 2 after the insertion
    // at 0.
    EXPECT_EQ(list->ListIndex(), 2);  // the selected line moved down with its text
    EXPECT_EQ(list->List(list->ListIndex()), u"b"_s);
    list->Clear();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->ListIndex(), -1);
}

TEST_F(OwnerDrawListTest, MouseAndKeysSelectAndReportClientPixels)
{
    MakeList(8);
    QWidget* viewport = list->View()->viewport();
    const int h = list->ItemHeight();
    std::vector<std::tuple<int16_t, float, float>> downs;
    int clicks = 0, doubles = 0;
    // Takes the button and the position; x and y are expected in pixels of the client area, not in
    // twips.
    auto c1 = list->MouseDown.Connect([&](int16_t b, int16_t, float x, float y) { downs.emplace_back(b, x, y); });
    auto c2 = list->Click.Connect([&] { ++clicks; });
    auto c3 = list->DblClick.Connect([&] { ++doubles; });

    // Three pixels into the line with index 2, since lines are h pixels high and counted from 0.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(7, 2 * h + 3));
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(std::get<0>(downs[0]), vb::forms::vbLeftButton);
    EXPECT_FLOAT_EQ(std::get<1>(downs[0]), 7.0f);
    EXPECT_FLOAT_EQ(std::get<2>(downs[0]), float(2 * h + 3));

    // A right click reports itself but leaves the selection.
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(7, 5 * h + 1));
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(std::get<0>(downs.back()), vb::forms::vbRightButton);

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(7, 4 * h + 1));
    EXPECT_EQ(list->ListIndex(), 4);
    EXPECT_EQ(doubles, 1);

    list->View()->setFocus();
    // The list's own window has the focus (the painter draws its focus rectangle by this).
    EXPECT_EQ(win32::GetFocus(), list->hWnd());
    std::vector<int16_t> keys;
    // The key code comes by reference and the list reads it back after the handler: 0 means the
    // key was handled and the list leaves the selection alone.
    auto c4 = list->KeyDown.Connect([&](int16_t& code, int16_t) {
        keys.push_back(code);
        if (code == vb::forms::vbKeyUp)
            code = 0;  // eaten: the selection stays
    });
    QTest::keyClick(list->View(), Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 5);
    QTest::keyClick(list->View(), Qt::Key_Up);
    EXPECT_EQ(list->ListIndex(), 5);
    QTest::keyClick(list->View(), Qt::Key_End);
    EXPECT_EQ(list->ListIndex(), 7);
    // The eaten key is in the record as well, because the handler stores the code before it clears
    // it.
    EXPECT_EQ(keys, (std::vector<int16_t>{vb::forms::vbKeyDown, vb::forms::vbKeyUp, vb::forms::vbKeyEnd}));
}

TEST_F(OwnerDrawListTest, DrawItemPaintsNormalAndBoldSegments)
{
    MakeList(0);
    QFont font(u"DejaVu Sans"_s);
    font.setPointSize(12);
    list->SetFont(font);
    list->AddItem(u"IIIIII IIIIII"_s, 1);
    list->AddItem(u"selected"_s, 2);
    list->SetListIndex(1);

    const win32::COLORREF window = win32::GetSysColor(win32::COLOR_WINDOW);
    const win32::COLORREF highlight = win32::GetSysColor(win32::COLOR_HIGHLIGHT);
    const win32::HBRUSH windowBrush = win32::CreateSolidBrush(window);
    const win32::HBRUSH highlightBrush = win32::CreateSolidBrush(highlight);
    win32::HFONT normal = 0, bold = 0;
    int normalStart = 0, boldStart = 0, boldEnd = 0, textTop = 0;
    std::vector<int32_t> drawn;

    auto conn = list->DrawItem.Connect([&](int32_t index, win32::HDC dc, bool selected, bool, int32_t left, int32_t top,
                                           int32_t right, int32_t bottom, bool) {
        drawn.push_back(index);
        win32::RECT r{left, top, right, bottom};
        // The fonts are made on the first call because their height needs the resolution of the
        // device context, which exists only while drawing. Later calls reuse them.
        if (!normal) {
            win32::LOGFONTA lf;
            // Turns 12 points into pixels, a point being 1/72 inch: at 96 dots per inch 12 × 96 /
            // 72 = 16. The minus sign asks for the height of the characters rather than of the
            // whole cell.
            lf.lfHeight = -win32::MulDiv(12, win32::GetDeviceCaps(dc, win32::LOGPIXELSY), 72);
            lf.lfWeight = win32::FW_NORMAL;
            std::strncpy(lf.lfFaceName, "DejaVu Sans", win32::LF_FACESIZE - 1);
            normal = win32::CreateFontIndirectA(&lf);
            lf.lfWeight = win32::FW_BOLD;
            bold = win32::CreateFontIndirectA(&lf);
        }
        win32::FillRect(dc, &r, selected ? highlightBrush : windowBrush);
        win32::SetBkColor(dc, selected ? highlight : window);
        // Only the first line gets text. The selected one stays plain highlight, so its colour can
        // be checked below.
        if (index != 0)
            return;
        // Draws one piece of text and returns where the next one starts. The width is measured
        // while the piece's font is still selected, and the old font is put back so that neither
        // font is left in the context when it is deleted.
        auto segment = [&](const char* text, win32::HFONT f, win32::COLORREF color, int x) {
            win32::HGDIOBJ old = win32::SelectObject(dc, f);
            win32::SetTextColor(dc, color);
            const int n = static_cast<int>(std::strlen(text));
            win32::TextOutA(dc, x, top, text, n);
            win32::SIZE size;
            win32::GetTextExtentPoint32A(dc, text, n, &size);
            win32::SelectObject(dc, old);
            return x + size.cx;
        };
        textTop = top;
        normalStart = left + 5;
        boldStart = segment("IIIIII", normal, win32::RGB(0, 0, 0), normalStart);
        boldEnd = segment("IIIIII", bold, win32::RGB(255, 0, 0), boldStart);
    });

    // Grabbing paints the viewport at once, which runs the handler above; the positions it stored
    // are valid only from here on.
    const QImage image = list->View()->viewport()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Each line is asked for exactly once, from top to bottom.
    EXPECT_EQ(drawn, (std::vector<int32_t>{0, 1}));
    ASSERT_GT(boldEnd, boldStart);

    // Ink of each segment: dark pixels in the normal part, red ones in the bold part.
    const int h = list->ItemHeight();
    int normalInk = 0, boldInk = 0, strayInk = 0;
    for (int y = textTop; y < textTop + h; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits leave a gap between the two kinds: no pixel can be both dark and red, and
            // pale edge pixels from smoothed text count as neither.
            const bool dark = c.red() < 100 && c.green() < 100 && c.blue() < 100;
            const bool red = c.red() > 150 && c.green() < 110 && c.blue() < 110;
            if (x >= normalStart && x < boldStart) {
                normalInk += dark;
                strayInk += red;
            } else if (x >= boldStart && x < boldEnd) {
                boldInk += red;
                strayInk += dark;
            } else if (x >= boldEnd + 2) {
                strayInk += dark || red;
            }
        }
    }
    EXPECT_GT(normalInk, 20);
    // The same letters in the bold font cover clearly more pixels.
    EXPECT_GT(boldInk, normalInk * 5 / 4);
    EXPECT_EQ(strayInk, 0);
    // Behind the text the line keeps the window colour; the selected line is highlighted.
    EXPECT_EQ(win32::ColorrefFromColor(image.pixelColor(image.width() - 3, textTop + h / 2)), window);
    EXPECT_EQ(win32::ColorrefFromColor(image.pixelColor(image.width() - 3, textTop + h + h / 2)), highlight);

    // Disconnected before the handles go, because the handler uses the brushes and fonts and any
    // later paint would draw with deleted ones.
    conn.Disconnect();
    win32::DeleteObject(normal);
    win32::DeleteObject(bold);
    win32::DeleteObject(windowBrush);
    win32::DeleteObject(highlightBrush);
}

TEST_F(OwnerDrawListTest, ExtentSetWhileDrawingWidensTheScrollRangeAfterThePaint)
{
    MakeList(4);
    int widest = 0;
    auto conn =
        list->DrawItem.Connect([&](int32_t index, win32::HDC, bool, bool, int32_t, int32_t, int32_t, int32_t, bool) {
            const int extent = 400 + 100 * index;  // every line wider than the client area
            if (extent > widest) {
                widest = extent;
                int16_t zero = 0;
                win32::SendMessageA(list->hWnd(), win32::LB_SETHORIZONTALEXTENT, static_cast<win32::WPARAM>(widest),
                                    reinterpret_cast<win32::LPARAM>(&zero));
            }
        });
    list->View()->viewport()->repaint();
    EXPECT_EQ(widest, 700);
    // The new range may be applied only after the paint, so the event loop runs before the scroll
    // bar is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(list->ListBoxHorizontalExtent(), 700);
    EXPECT_EQ(list->View()->horizontalScrollBar()->maximum(), 700 - list->View()->viewport()->width());
    // Scrolled to the right, the lines are drawn from a negative left edge.
    std::vector<int32_t> lefts;
    conn = list->DrawItem.Connect(
        [&](int32_t, win32::HDC, bool, bool, int32_t left, int32_t, int32_t, int32_t, bool) { lefts.push_back(left); });
    list->View()->horizontalScrollBar()->setValue(50);
    list->View()->viewport()->repaint();
    ASSERT_FALSE(lefts.empty());
    // Scrolled by 50 pixels, a line starts 50 pixels left of the client area; a handler that draws
    // from left needs no scroll offset of its own.
    EXPECT_EQ(lefts.front(), -50);
}

TEST_F(OwnerDrawListTest, ScrollBarsScrollWithoutMouseEventsOfTheList)
{
    MakeList(30, 5);
    int downs = 0, scrolls = 0;
    auto c1 = list->MouseDown.Connect([&](int16_t, int16_t, float, float) { ++downs; });
    auto c2 = list->Scroll.Connect([&] { ++scrolls; });
    QScrollBar* bar = list->View()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // A click on the track below the thumb pages down.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 20));
    EXPECT_EQ(list->TopIndex(), bar->value());
    EXPECT_GT(list->TopIndex(), 0);
    // The whole page counts as one Scroll, and the click on the bar must not reach the list as a
    // MouseDown.
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(ItemFromPoint(3, 1), list->TopIndex());
}

TEST_F(OwnerDrawListTest, AddingALineDrawsOnlyItAndTheLinesBelowIt)
{
    MakeList(4);
    // Lets the first paint finish before the handler is connected, so that only lines drawn
    // because of AddItem are recorded.
    QCoreApplication::processEvents();
    std::vector<int32_t> drawn;
    auto conn = list->DrawItem.Connect([&](int32_t index, win32::HDC, bool, bool, int32_t, int32_t, int32_t, int32_t,
                                           bool) { drawn.push_back(index); });
    const struct {
        const char* name;
        std::optional<int32_t> at;
        std::vector<int32_t> redrawn;
    } cases[] = {
        {"at the end, within the visible lines", std::nullopt, {4}},
        {"before the second line", 1, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawn.clear();
        list->AddItem(u"new"_s, 0, c.at);
        QCoreApplication::processEvents();
        EXPECT_EQ(drawn, c.redrawn);
    }
    // A list as long as its window: a line added below the visible ones draws no line at all.
    for (int i = list->ListCount(); i < 10; ++i)
        list->AddItem(u"more"_s, i);
    QCoreApplication::processEvents();
    drawn.clear();
    // The ten visible places are filled, so this eleventh line has the index 10 and lies just
    // below the client area.
    list->AddItem(u"hidden"_s, 99);
    QCoreApplication::processEvents();
    EXPECT_TRUE(drawn.empty()) << drawn.size() << " lines drawn";
    EXPECT_EQ(list->ListCount(), 11);
}

TEST_F(OwnerDrawListTest, TheScrollBarDrawsAgainOnlyWhenItsThumbMoves)
{
    const struct {
        const char* name;
        int lines;
        bool drawn;
    } cases[] = {
        // With a few more lines than fit, a new line makes the thumb shorter.
        {"a short list", 12, true},
        // With many, the thumb is as short as it gets and stays at the top.
        {"a long list", 2000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeList(c.lines);
        QScrollBar* bar = list->View()->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        QCoreApplication::processEvents();
        // Taken before the counter is installed, because grabbing paints the bar and would be
        // counted.
        const QImage before = bar->grab().toImage();
        PaintCounter counter(bar);
        list->AddItem(u"new"_s, 0);
        QCoreApplication::processEvents();
        // The range follows the lines either way.
        EXPECT_EQ(bar->maximum(), c.lines + 1 - 10);
        EXPECT_EQ(counter.paints > 0, c.drawn);
        // A bar left alone shows what it would draw now.
        if (!c.drawn) {
            // Compares pictures too, so that skipping the paint is right only when the bar would
            // look the same. This grab counts as a paint, which is why the counter is set back
            // below.
            EXPECT_EQ(bar->grab().toImage(), before);
        }
        // Scrolling moves the thumb, which is drawn.
        counter.paints = 0;
        // One step is enough to draw the bar, even in the long list where it is one of 1991.
        list->SetTopIndex(1);
        QCoreApplication::processEvents();
        EXPECT_GT(counter.paints, 0);
    }
}
