/*
 * Draws through a GDI-style interface onto a small QImage, then reads the pixels back, and checks
 * return values against the Win32 rules for handles, colours, fonts and rounding. Tests that draw
 * share a fixture holding the image, the context over it and the handles made; they select, draw
 * and measure through the context, then call Finish, which ends the context and hands over the
 * pixels. A selected object refuses to be deleted, so contexts go before the fonts and brushes
 * used in them. Tests that need no fixture make and delete their own handles, and restore the code
 * page or palette they change.
 */
#include "win32/Acp.h"
#include "win32/Gdi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <climits>

using namespace win32;

namespace {

// An image with a device context over it; white, as a list's window background.
class ImageDC : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test draws through a
    // context that could not be made.
    void SetUp() override
    {
        image = QImage(400, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        dc = CreateDCForDevice(&image);
        ASSERT_NE(dc, 0);
    }
    void TearDown() override
    {
        // Finish leaves dc at 0, so a context that the test has already ended is not deleted a
        // second time.
        if (dc)
            DeleteDC(dc);
        // A test that deletes one of its own handles must take it out of made first.
        for (HGDIOBJ o : made)
            DeleteObject(o);
    }

    // A font as the result list painter makes one: size in points, through MulDiv and the
    // context's vertical resolution.
    HFONT MakeFont(int points, bool bold, const char* face = "DejaVu Sans")
    {
        LOGFONTA lf;
        // At 96 dots per inch, 9 points give 9 * 96 / 72 = 12, passed as -12: a negative height
        // asks for the character height, a positive one for the cell height.
        lf.lfHeight = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        // The face name travels as bytes of the current code page, so a test with a Chinese face
        // must set the code page before it calls MakeFont.
        QByteArray name = ToAnsi(QString::fromUtf8(face));
        // At most LF_FACESIZE - 1 bytes are copied, which leaves the last byte of the array
        // untouched for the terminator.
        memcpy(lf.lfFaceName, name.constData(), std::min<int>(name.size(), LF_FACESIZE - 1));
        HFONT f = CreateFontIndirectA(&lf);
        made.push_back(f);
        return f;
    }

    // Draws a segment as the painter does: select, draw, measure, select back.
    int Segment(const QString& text, int x, int y, HFONT font)
    {
        HGDIOBJ old = SelectObject(dc, font);
        const QByteArray bytes = ToAnsi(text);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns int.
        EXPECT_TRUE(TextOutA(dc, x, y, bytes.constData(), bytes.size()));
        SIZE size;
        EXPECT_TRUE(GetTextExtentPoint32A(dc, bytes.constData(), bytes.size(), &size));
        // Putting the old font back leaves this one unselected, so that it can be deleted later.
        SelectObject(dc, old);
        // The end of this segment is where the next one starts; callers chain segments by passing
        // the result on as x.
        return x + size.cx;
    }

    // Ends the context and returns the picture for reading. A test that wants to draw again has to
    // create a new context over image first, as the normal and bold comparison does.
    QImage Finish()
    {
        DeleteDC(dc);
        dc = 0;
        // QImage shares its pixels until one side changes. A later image.fill detaches image, so
        // the picture returned here keeps what was drawn.
        return image;
    }

    // The context draws into these pixels, so the image has to stay alive as long as dc does.
    QImage image;
    // 0 means that there is no context: before SetUp, and again after Finish.
    HDC dc = 0;
    // Fonts and brushes to delete at teardown, once the context no longer holds them.
    std::vector<HGDIOBJ> made;
};

// Grey below 128 counts as ink, so the paler half of an antialiased edge does not. This suits dark
// text on white: black is 0 and white is 255.
bool IsInk(QRgb p)
{
    return qGray(p) < 128;
}

// Counts ink in columns x0 up to but not including x1, over the full height. The range is clamped
// to the image, and an empty or reversed one gives 0.
int InkIn(const QImage& img, int x0, int x1)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, img.width()); ++x)
            n += IsInk(img.pixel(x, y));
    return n;
}

// Counts the pixels whose red, green and blue each lie within tolerance of the wanted colour.
// Alpha is ignored, and a tolerance of 0 asks for an exact match.
int CountColour(const QImage& img, QRgb wanted, int tolerance = 0)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - qRed(wanted)) <= tolerance && std::abs(qGreen(p) - qGreen(wanted)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(wanted)) <= tolerance)
                ++n;
        }
    return n;
}

}  // namespace

// Places three segments end to end, each starting where the measurement of the one before ended,
// then looks for ink inside each measured range and for none outside the line. Measuring and
// drawing have to agree, or the ink would fall into a neighbour's range.
TEST_F(ImageDC, LineOfNormalAndBoldSegmentsLandsWhereMeasured)
{
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), image.logicalDpiY());
    const HFONT normal = MakeFont(9, false);
    const HFONT bold = MakeFont(9, true);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const int x0 = 5;
    const int x1 = Segment("Module1: ", x0, 0, normal);
    const int x2 = Segment("Call Search", x1, 0, bold);
    const int x3 = Segment(" (ignore)", x2, 0, normal);
    QImage img = Finish();

    EXPECT_GT(x1, x0);
    EXPECT_GT(x2, x1);
    EXPECT_GT(x3, x2);
    EXPECT_EQ(InkIn(img, 0, x0), 0) << "nothing left of the start";
    EXPECT_GT(InkIn(img, x0, x1), 0);
    EXPECT_GT(InkIn(img, x1, x2), 0);
    EXPECT_GT(InkIn(img, x2, x3), 0);
    // Two columns of slack, as the edge of the last glyph may reach slightly past its measured
    // width.
    EXPECT_EQ(InkIn(img, x3 + 2, img.width()), 0) << "nothing right of the measured end";

    // The same text in the bold font is wider and darker than in the normal one.
    image.fill(Qt::white);
    // Finish ended the first context. A new one starts with black text again, so only the
    // background mode has to be set.
    dc = CreateDCForDevice(&image);
    SetBkMode(dc, TRANSPARENT);
    const int wNormal = Segment("Call Search", 0, 0, normal) - 0;
    QImage normalImg = Finish();
    image.fill(Qt::white);
    dc = CreateDCForDevice(&image);
    SetBkMode(dc, TRANSPARENT);
    const int wBold = Segment("Call Search", 0, 0, bold) - 0;
    QImage boldImg = Finish();
    EXPECT_GT(wBold, wNormal);
    // Bold has to give over a tenth more ink, in whole numbers: 1000 normal pixels ask for more
    // than 1100 bold ones.
    EXPECT_GT(InkIn(boldImg, 0, 400), InkIn(normalImg, 0, 400) * 11 / 10);
}

// Each setter returns the value it replaces, so the first calls also show what a fresh context
// starts with: black text on a white background colour. The same word is then drawn once opaque
// and once transparent in one image.
TEST_F(ImageDC, TextColourAndOpaqueBackground)
{
    const HFONT f = MakeFont(12, false);
    // The font stays selected until Finish deletes the context; teardown can delete it after that.
    SelectObject(dc, f);
    EXPECT_EQ(GetBkMode(dc), OPAQUE) << "a fresh context draws opaque";
    EXPECT_EQ(SetTextColor(dc, RGB(0x40, 0x40, 0)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(200, 0, 0)), RGB(0x40, 0x40, 0));
    EXPECT_EQ(SetBkColor(dc, RGB(0, 0, 255)), RGB(255, 255, 255));
    SIZE cell;
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "Hello", 5, &cell));
    ASSERT_TRUE(TextOutA(dc, 10, 5, "Hello", 5));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    ASSERT_TRUE(TextOutA(dc, 200, 5, "Hello", 5));
    QImage img = Finish();

    // Opaque: the cell is blue where there is no ink, and nothing outside it.
    EXPECT_EQ(QColor(img.pixel(10, 5)), QColor(0, 0, 255));
    // The cell covers x from 10 to 10 + cx - 1 and y from 5 to 5 + cy - 1. Its first and last
    // corners, where this word leaves no ink, must be blue, and the pixels one step to the right,
    // left and below must still be white.
    EXPECT_EQ(QColor(img.pixel(10 + cell.cx - 1, 5 + cell.cy - 1)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(img.pixel(10 + cell.cx, 5)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(9, 5)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(10, 5 + cell.cy)), QColor(Qt::white));
    // Transparent: no blue around the second text, but red ink in it.
    int blueRight = 0, redRight = 0;
    // The scan starts ten columns left of the second text, so a background spilling out on that
    // side would be counted too.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 190; x < img.width(); ++x) {
            QColor c(img.pixel(x, y));
            blueRight += c == QColor(0, 0, 255);
            // The limits are loose because antialiasing mixes the text colour (200, 0, 0) with
            // white at the edges; only nearly full red counts.
            redRight += c.red() > 150 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_EQ(blueRight, 0);
    EXPECT_GT(redRight, 5);
}

// Fills with each form a brush argument can take here: a created brush, a system colour index plus
// one, a system colour brush, a stock brush, and a number that is no brush at all.
TEST_F(ImageDC, FillRectAndSystemColourBrushes)
{
    const HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    made.push_back(brush);
    // The fill covers x 5 to 24 and y 6 to 15, 20 by 10 pixels.
    RECT r{5, 6, 25, 16};
    EXPECT_TRUE(FillRect(dc, &r, brush));
    RECT s{30, 0, 40, 10};
    // Win32 accepts a system colour index plus one in place of a handle; the one added keeps index
    // 0 apart from a null handle.
    EXPECT_TRUE(FillRect(dc, &s, static_cast<HBRUSH>(COLOR_HIGHLIGHT + 1)));
    RECT t{50, 0, 60, 10};
    EXPECT_TRUE(FillRect(dc, &t, GetSysColorBrush(COLOR_WINDOWTEXT)));
    RECT u{70, 0, 80, 10};
    // The null brush is a success that paints nothing, so the pixel inside this rectangle is
    // expected to stay white.
    EXPECT_TRUE(FillRect(dc, &u, GetStockObject(NULL_BRUSH)));
    EXPECT_FALSE(FillRect(dc, &u, 0x7777777));
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_WINDOWTEXT))) << "never really deleted";
    // Filling again shows that the brush still works after DeleteObject has answered true for it.
    EXPECT_TRUE(FillRect(dc, &t, GetSysColorBrush(COLOR_WINDOWTEXT)));
    QImage img = Finish();

    EXPECT_EQ(CountColour(img, qRgb(10, 20, 30)), 20 * 10) << "right and bottom edges excluded";
    EXPECT_EQ(QColor(img.pixel(5, 6)), QColor(10, 20, 30));
    EXPECT_EQ(QColor(img.pixel(24, 15)), QColor(10, 20, 30));
    EXPECT_EQ(QColor(img.pixel(25, 15)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(24, 16)), QColor(Qt::white));
    EXPECT_EQ(ColorrefFromColor(QColor(img.pixel(35, 5))), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ColorrefFromColor(QColor(img.pixel(55, 5))), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(QColor(img.pixel(75, 5)), QColor(Qt::white));
}

// The focus rectangle is drawn by inverting pixels, so drawing it twice in the same place restores
// the image. The test keeps copies from before and after the first drawing and compares them pixel
// by pixel.
TEST_F(ImageDC, FocusRectangleInvertsEveryOtherBorderPixelAndComesOffAgain)
{
    const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 128));
    made.push_back(brush);
    RECT band{0, 10, 400, 30};
    FillRect(dc, &band, brush);
    // The context paints straight into the image: deep copies show each stage.
    const QImage before = image.copy();
    // Right and bottom are excluded, so the border runs over x 10 to 30 and y 10 to 29, all of it
    // on the coloured band.
    RECT r{10, 10, 31, 30};
    ASSERT_TRUE(DrawFocusRect(dc, &r));
    const QImage once = image.copy();
    ASSERT_TRUE(DrawFocusRect(dc, &r));
    QImage twice = Finish();

    int changed = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool border =
                (x >= 10 && x <= 30 && y >= 10 && y <= 29) && (x == 10 || x == 30 || y == 10 || y == 29);
            const bool differs = once.pixel(x, y) != before.pixel(x, y);
            changed += differs;
            if (!border) {
                EXPECT_FALSE(differs) << x << "," << y;
            }
            if (differs) {
                const QRgb b = before.pixel(x, y), o = once.pixel(x, y);
                // Only the colour may be inverted. Inverting alpha as well would turn an opaque
                // pixel transparent.
                EXPECT_EQ(qAlpha(o), 255);
                // On the band colour (0, 0, 128) red goes from 0 to 255 and blue from 128 to 127.
                EXPECT_EQ(qRed(o), 255 - qRed(b));
                EXPECT_EQ(qBlue(o), 255 - qBlue(b));
            }
        }
    // A 21 x 20 border has 78 pixels; half of them are dotted.
    EXPECT_EQ(changed, 39);
    // The dots begin with the top left corner, and the pixel next to it is left alone.
    EXPECT_TRUE(once.pixel(10, 10) != before.pixel(10, 10));
    EXPECT_TRUE(once.pixel(11, 10) == before.pixel(11, 10));
    EXPECT_EQ(twice, before) << "a second focus rectangle takes the first away";
}

// Fonts and brushes are selected independently: each call returns the object of the same kind that
// was selected before. Callers depend on this to restore a context and to free their own objects.
TEST_F(ImageDC, SelectObjectHandsBackThePreviousObject)
{
    const HFONT a = MakeFont(9, false);
    const HFONT b = MakeFont(9, true);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    made.push_back(brush);
    const HGDIOBJ initial = SelectObject(dc, a);
    EXPECT_NE(initial, 0) << "a fresh context has a font selected";
    EXPECT_EQ(SelectObject(dc, b), a);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), b);
    EXPECT_EQ(SelectObject(dc, initial), b);
    const HGDIOBJ initialBrush = SelectObject(dc, brush);
    EXPECT_EQ(initialBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, brush), brush);
    EXPECT_EQ(SelectObject(dc, initialBrush), brush);
    // A number that is no object and a number that is no context both give 0.
    EXPECT_EQ(SelectObject(dc, 0x5555), 0);
    EXPECT_EQ(SelectObject(0x5555, a), 0);

    // A selected object cannot be deleted; once deselected it can, and is gone.
    SelectObject(dc, a);
    EXPECT_FALSE(DeleteObject(a));
    SelectObject(dc, initial);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_FALSE(DeleteObject(a));
    // After deletion the handle is unknown, and selecting it fails like any other invalid number.
    EXPECT_EQ(SelectObject(dc, a), 0);
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "stock objects are never deleted";
    EXPECT_NE(SelectObject(dc, GetStockObject(BLACK_BRUSH)), 0);
    // The font is already gone, so it leaves the list that teardown deletes.
    made.erase(std::find(made.begin(), made.end(), a));

    EXPECT_EQ(SetBkMode(dc, 7), 0);
    // The error value cannot be 0 here, because 0 is the colour black.
    EXPECT_EQ(SetTextColor(0x5555, 0), CLR_INVALID);
}

// QFontInfo reports the face really used and not the one asked for, so the test needs the DejaVu
// fonts installed.
TEST(Gdi, FontsFromLogFont)
{
    struct Case {
        LONG height;
        LONG weight;
        BYTE italic, underline, strikeOut;
        const char* face;
    } cases[] = {
        {-12, FW_NORMAL, 0, 0, 0, "DejaVu Sans"},
        {-16, FW_BOLD, 1, 0, 0, "DejaVu Serif"},
        {-9, 600, 0, 1, 1, "DejaVu Sans Mono"},
        {20, FW_NORMAL, 0, 0, 0, "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        LOGFONTA lf;
        lf.lfHeight = c.height;
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        lf.lfUnderline = c.underline;
        lf.lfStrikeOut = c.strikeOut;
        strcpy(lf.lfFaceName, c.face);
        const HFONT h = CreateFontIndirectA(&lf);
        ASSERT_NE(h, 0);
        const QFont f = FontFromHandle(h);
        const QFontInfo info(f);
        SCOPED_TRACE(c.face);
        EXPECT_EQ(info.family(), c.face);
        EXPECT_EQ(f.weight(), c.weight);
        // Bold starts at 600: the third case keeps its exact weight of 600 and still counts as
        // bold.
        EXPECT_EQ(info.bold(), c.weight >= 600);
        EXPECT_EQ(f.italic(), c.italic != 0);
        EXPECT_EQ(f.underline(), c.underline != 0);
        EXPECT_EQ(f.strikeOut(), c.strikeOut != 0);
        if (c.height < 0) {
            EXPECT_EQ(info.pixelSize(), -c.height) << "a negative height is the character height";
        } else {
            // A positive height is the cell height: ascent and descent together.
            const int cell = QFontMetrics(f).height();
            EXPECT_LE(cell, c.height);
            // A font size in whole pixels may miss the cell height by one, so 19 is accepted for
            // 20.
            EXPECT_GE(cell, c.height - 1);
        }
        EXPECT_TRUE(DeleteObject(h));
    }
    EXPECT_EQ(CreateFontIndirectA(nullptr), 0);
}

// With code page 936 set, each case ends in the same Chinese face, whether the missing font is
// named in Chinese or in English and whether or not the character set asks for Chinese. The last
// part shows that an unknown face does not end there once the code page is back to its default.
TEST(Gdi, MissingChineseFaceFallsBackToAChineseFace)
{
    // This has to come before ToAnsi: in a code page without Chinese the face name would turn into
    // question marks.
    SetACPForTesting(936);
    struct Case {
        const char* face;
        BYTE charSet;
    } cases[] = {{"宋体", GB2312_CHARSET},
                 {"宋体", DEFAULT_CHARSET},
                 {"SimSun", DEFAULT_CHARSET},
                 {"NoSuchFace", GB2312_CHARSET}};
    for (const Case& c : cases) {
        LOGFONTA lf;
        lf.lfHeight = -12;
        lf.lfCharSet = c.charSet;
        const QByteArray name = ToAnsi(QString::fromUtf8(c.face));
        memcpy(lf.lfFaceName, name.constData(), name.size());
        const HFONT h = CreateFontIndirectA(&lf);
        EXPECT_EQ(QFontInfo(FontFromHandle(h)).family(), "WenQuanYi Micro Hei") << c.face;
        DeleteObject(h);
    }
    // Restores the default for the Latin case and for later tests; no fixture does it here.
    SetACPForTesting(0);
    LOGFONTA latin;
    latin.lfHeight = -12;
    strcpy(latin.lfFaceName, "NoSuchFace");
    const HFONT h = CreateFontIndirectA(&latin);
    EXPECT_NE(QFontInfo(FontFromHandle(h)).family(), "WenQuanYi Micro Hei");
    DeleteObject(h);
}

TEST_F(ImageDC, ChineseTextInCodePage936DrawsItsGlyphs)
{
    // The face name, the text bytes and their drawing all go by the current code page, so it stays
    // at 936 until the drawing is finished.
    SetACPForTesting(936);
    const QString text = QString::fromUtf8("中文查找结果");
    const QByteArray bytes = ToAnsi(text);
    ASSERT_EQ(bytes.size(), 12) << "two bytes a character";
    // A face named in the code page: WenQuanYi's Chinese name.
    const HFONT f = MakeFont(12, false, "文泉驿微米黑");
    SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32A(dc, bytes.constData(), bytes.size(), &size));
    ASSERT_TRUE(TextOutA(dc, 0, 0, bytes.constData(), bytes.size()));
    const QFont used = FontFromHandle(f);
    QImage img = Finish();
    SetACPForTesting(0);

    EXPECT_EQ(QFontInfo(used).family(), QString::fromUtf8("WenQuanYi Micro Hei"));
    // Ideographs are square: six of them are about six character heights wide.
    const int px = QFontInfo(used).pixelSize();
    // With 16-pixel characters the six take 96 pixels, and 94 to 98 are accepted.
    EXPECT_GE(size.cx, 6 * px - 2);
    EXPECT_LE(size.cx, 6 * px + 2);
    // The drawing is the text's own glyphs: the same as Qt drawing the Unicode text.
    QImage expected(img.size(), img.format());
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.setFont(used);
        p.setPen(Qt::black);
        // Qt places text by its baseline and TextOutA by the top of the cell, so the ascent is
        // added to y to line the two up.
        p.drawText(QPoint(0, QFontMetrics(used, &expected).ascent()), text);
    }
    EXPECT_EQ(img, expected);
    EXPECT_GT(InkIn(img, 0, size.cx), 6 * 20);
    // Every character cell has ink of its own (no missing-glyph boxes would be told apart
    // by that alone, so the comparison above is what proves the glyphs).
    for (int i = 0; i < 6; ++i)
        EXPECT_GT(InkIn(img, i * size.cx / 6, (i + 1) * size.cx / 6), 10) << i;
}

// The context draws with a painter that belongs to the caller. Whatever is selected or set through
// the context must be undone when it is released, so that the caller's font and pen are as before.
TEST(Gdi, ContextOverABorrowedPainterLeavesItsStateAlone)
{
    QImage img(50, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f("DejaVu Serif");
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(Qt::green);
    const HDC dc = CreateDCForPainter(&p);
    ASSERT_NE(dc, 0);
    // The context starts with the painter's font.
    EXPECT_EQ(FontFromHandle(GetCurrentObject(dc, OBJ_FONT)), f);
    SetTextColor(dc, RGB(255, 0, 0));
    LOGFONTA lf;
    lf.lfHeight = -20;
    lf.lfWeight = FW_BOLD;
    HFONT big = CreateFontIndirectA(&lf);
    SelectObject(dc, big);
    TextOutA(dc, 0, 0, "x", 1);
    EXPECT_EQ(ReleaseDC(0, dc), 1);
    // The first release ended the context, so its handle is no longer valid and the second one
    // reports 0.
    EXPECT_EQ(ReleaseDC(0, dc), 0);
    EXPECT_EQ(p.font(), f);
    EXPECT_EQ(p.pen().color(), QColor(Qt::green));
    EXPECT_TRUE(DeleteObject(big)) << "released with its context";
    EXPECT_EQ(CreateDCForPainter(nullptr), 0);
}

// Text can be measured with no image behind the context. Ten characters of a fixed-pitch face must
// be exactly ten times as wide as one, which would fail if widths were rounded differently for
// longer texts.
TEST(Gdi, MemoryContextMeasuresText)
{
    const HDC dc = CreateCompatibleDC(0);
    ASSERT_NE(dc, 0);
    LOGFONTA lf;
    lf.lfHeight = -12;
    strcpy(lf.lfFaceName, "DejaVu Sans Mono");
    HFONT mono = CreateFontIndirectA(&lf);
    SelectObject(dc, mono);
    SIZE one, ten;
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "M", 1, &one));
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "MMMMMiiiii", 10, &ten));
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(ten.cx, 10 * one.cx) << "a fixed-pitch face";
    EXPECT_EQ(ten.cy, QFontMetrics(FontFromHandle(mono)).height());
    SIZE none;
    // An empty text is no error: the call succeeds with a width of 0.
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "", 0, &none));
    EXPECT_EQ(none.cx, 0);
    EXPECT_GT(GetDeviceCaps(dc, LOGPIXELSY), 0);
    // The font is still selected, so the context has to go first for the next deletion to succeed.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(mono));
}

TEST(Gdi, SystemColoursComeFromThePalette)
{
    // The palette belongs to the whole application, so it is saved here and set back before the
    // test ends.
    const QPalette saved = QApplication::palette();
    QPalette pal = saved;
    pal.setColor(QPalette::Base, QColor(250, 251, 252));
    pal.setColor(QPalette::Text, QColor(1, 2, 3));
    pal.setColor(QPalette::Highlight, QColor(0, 120, 215));
    pal.setColor(QPalette::HighlightedText, QColor(254, 253, 252));
    QApplication::setPalette(pal);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(250, 251, 252));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 120, 215));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(254, 253, 252));
    // Red is the lowest byte: (0, 120, 215) is 00, 78 and D7 in hex, which reads 0xD77800 with
    // blue first.
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), 0xD77800u) << "0x00BBGGRR";
    QApplication::setPalette(saved);
    EXPECT_EQ(ColorFromColorref(0x404000), QColor(0, 64, 64));
}

// The product needs more than 32 bits: INT_MAX * INT_MAX / INT_MAX must come back as INT_MAX. A
// zero divisor and a result that does not fit an int both give -1, which can also be a true
// result, as for -2 * 1 / 3.
TEST(Gdi, MulDivRoundsHalfAwayFromZero)
{
    // 8 * 96 / 72 is 10.67 and gives 11, 10 * 96 / 72 is 13.33 and gives 13, and 5 / -2 is -2.5
    // and gives -3. 0x40000000 * 4 / 2 is one more than INT_MAX, so it fails.
    struct Case {
        int a, b, c, result;
    } cases[] = {
        {9, 96, 72, 12},        {8, 96, 72, 11},
        {10, 96, 72, 13},       {12, 96, 72, 16},
        {3, 1, 2, 2},           {-3, 1, 2, -2},
        {5, 1, -2, -3},         {-5, -1, 2, 3},
        {1, 1, 3, 0},           {2, 1, 3, 1},
        {-2, 1, 3, -1},         {7, 0, 5, 0},
        {1, 1, 0, -1},          {INT_MAX, 1, 1, INT_MAX},
        {INT_MAX, 2, 1, -1},    {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {0x40000000, 4, 2, -1}, {-INT_MAX, 1, 1, -INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
}

TEST(Gdi, GuiResourcesCountTheObjectsAndContextsTheProcessHolds)
{
    // Other objects may be alive already, so the test compares with this starting count and not
    // with fixed numbers.
    const DWORD before = GetGuiResources(0, GR_GDIOBJECTS);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    LOGFONTA lf;
    lf.lfHeight = -12;
    const HFONT font = CreateFontIndirectA(&lf);
    EXPECT_EQ(GetGuiResources(0, GR_GDIOBJECTS), before + 2);
    const HDC dc = CreateCompatibleDC(0);
    // A context counts as one object too: brush, font and context make three.
    EXPECT_EQ(GetGuiResources(0, GR_GDIOBJECTS), before + 3);
    // Stock objects and system colour brushes belong to the system.
    GetStockObject(DEFAULT_GUI_FONT);
    GetSysColorBrush(COLOR_WINDOW);
    EXPECT_EQ(GetGuiResources(0, GR_GDIOBJECTS), before + 3);
    // A font selected into a context cannot go; once deselected it can.
    const HGDIOBJ old = SelectObject(dc, font);
    EXPECT_FALSE(DeleteObject(font));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(dc));
    // Back at the starting count: the refused deletion was not counted, and each later one was
    // counted once.
    EXPECT_EQ(GetGuiResources(0, GR_GDIOBJECTS), before);
    EXPECT_EQ(GetGuiResources(0, 1), 0u) << "user objects are not counted here";
}
