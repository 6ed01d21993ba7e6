// The code preview: its text and colours in both modes, the replacement in each search mode,
// when it may be seen, where it goes and how it stays on the screen.
#include "SearchDialogFixture.h"
#include "search/SearchFixture.h"

#include "core/search/ConditionSnap.h"
#include "core/search/PositionInfo.h"
#include "ui/search_dialog/frmCodePreview.h"

#include "forms/OwnerDrawComboList.h"
#include "forms/RichTextBox.h"
#include "forms/Timer.h"
#include "vbrt/Screen.h"
#include "win32/WindowFunctions.h"
#include "win32/WindowTable.h"

#include <QImage>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using namespace searchdialogtest;

namespace {

// How each character of the box looks, read through the selection as a program would:
// "." black, "r" red, "R" red and struck through, "b" blue; line breaks are left out.
QString Looks(vb::forms::RichTextBox& box)
{
    QString out;
    const QString text = box.Text();
    for (int32_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n')
            continue;
        box.SetSelStart(i);
        box.SetSelLength(1);
        const int32_t color = box.SelColor();
        QChar c = u'?';
        if (color == frmCodePreview::TextColor)
            c = u'.';
        else if (color == frmCodePreview::MatchColor)
            c = box.SelStrikeThru() ? u'R' : u'r';
        else if (color == frmCodePreview::ReplacementColor && !box.SelStrikeThru())
            c = u'b';
        out += c;
    }
    return out;
}

class CodePreviewTest : public SearchDialogTest {
protected:
    void SetUp() override
    {
        SearchDialogTest::SetUp();
        gobjResultWindow->SetVisible(true);
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        win32::SetCursorPosForTesting(std::nullopt);
        win32::SetForegroundWindowForTesting(std::nullopt);
        if (preview.IsLoaded())
            preview.SetMode(pmOff);
        SearchDialogTest::TearDown();
    }

    // A new page with the matches of `text` in the current module.
    std::shared_ptr<Page> Search(const std::shared_ptr<host::HostCodeModule>& m, const QString& text, gsMode mode,
                                 bool matchCase = false)
    {
        Select(m, 1, 1, 1, 1);
        searchtest::SetCondition(text, mode, gsCurModule, gsIncludeComment, matchCase);
        pages->AddNewPage();
        auto page = pages->ActivePage();
        page->mobjTask->Run(ttSearch);
        return page;
    }

    void Preview(int32_t mode, const std::shared_ptr<Page>& page, int32_t id)
    {
        preview.SetMode(mode);
        preview.Update(page->mcolResult->Item(id), page->mobjCondSnap);
    }

    // The mouse over the middle of the page's list, with the result document in front.
    static void MouseOnList(Page& page)
    {
        QWidget* list = page.mlstResultList->Widget();
        const QPoint p = list->mapToGlobal(list->rect().center());
        win32::SetCursorPosForTesting(win32::POINT{p.x(), p.y()});
        win32::SetForegroundWindowForTesting(static_cast<win32::HWND>(gobjResultDoc->hwnd()));
    }

    frmCodePreview& preview = frmCodePreview::Instance();
};

QStringList Numbered(int count, int matchLine, const QString& match)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << (i == matchLine ? QStringLiteral("x = %1 + %2").arg(match).arg(i) : QStringLiteral("y = %1").arg(i));
    return lines;
}

}  // namespace

TEST_F(CodePreviewTest, CodePreviewShowsTheLinesAroundTheMatchInRed)
{
    auto m = AddModule(Numbered(30, 20, u"apple"_s));
    auto page = Search(m, u"apple"_s, gsCommon);
    ASSERT_EQ(page->mcolResult->Count(), 1);
    Preview(1, page, 1);
    vb::forms::RichTextBox& box = *preview.rtPreview;
    auto pi = page->mcolResult->Item(1);
    const QString text = pi->RelativeText();
    EXPECT_TRUE(text.startsWith(u"y = 8\r\n"_s));  // twelve lines before line 20
    EXPECT_EQ(box.Text(), text);
    // The caret at the match, no selection.
    EXPECT_EQ(box.SelStart(), pi->RelativeMatchStartPos() - 1);
    EXPECT_EQ(box.SelLength(), 0);
    const QString looks = Looks(box);
    const QString plain = QString(text).remove(u"\r\n"_s);
    const int at = static_cast<int>(plain.indexOf(u"apple"_s));
    EXPECT_EQ(looks, QString(at, u'.') + u"rrrrr"_s + QString(plain.size() - at - 5, u'.'));
    // Sized to the text, not beyond it.
    // Twips are kept in whole pixels of 15 twips.
    EXPECT_NEAR(preview.Height(), preview.TextHeight(text) * 1.1 + 100, 15);
    EXPECT_GT(preview.Width(), static_cast<int32_t>(preview.TextWidth(u"y = 10"_s)));
    EXPECT_NEAR(preview.rtPreview->Width(), preview.Width() - 20, 15);
    EXPECT_NEAR(preview.rtPreview->Height(), preview.Height() - 20, 15);
}

TEST_F(CodePreviewTest, AMatchInTheFirstLinesIsMarkedAtItsOwnPlace)
{
    auto m = AddModule({u"Dim apple"_s, u"y = 2"_s, u"y = 3"_s});
    auto page = Search(m, u"apple"_s, gsCommon);
    Preview(1, page, 1);
    EXPECT_EQ(preview.rtPreview->Text(), u"Dim apple\r\ny = 2\r\ny = 3"_s);
    EXPECT_EQ(Looks(*preview.rtPreview), u"....rrrrr.........."_s);
}

TEST_F(CodePreviewTest, ReplacePreviewPutsTheReplacementBehindTheMatch)
{
    struct Case {
        const char* name;
        QString search;
        gsMode mode;
        bool matchCase;
        QString replace;
        QString line;   // the match's line as the preview shows it
        QString looks;  // of that line
    };
    const Case cases[] = {
        {"common: as typed", u"apple"_s, gsCommon, false, u"p\\t$1"_s, u"x = applep\\t$1 + 1"_s,
         u"....RRRRRbbbbb...."_s},
        {"pattern: as typed", u"a?ple"_s, gsPattern, false, u"[\\n]"_s, u"x = apple[\\n] + 1"_s,
         u"....RRRRRbbbb...."_s},
        {"regexp: escapes decoded, groups of the match", u"(A)(p+)le"_s, gsRegular, false, u"<$1$2>\\t"_s,
         u"x = apple<app>\t + 1"_s, u"....RRRRRbbbbbb...."_s},
        {"regexp: the match alone is the subject", u"apple(?= \\+)"_s, gsRegular, true, u"<$&>"_s,
         u"x = appleapple + 1"_s, u"....RRRRRbbbbb...."_s},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = AddModule({u"Dim z"_s, u"x = apple + 1"_s}, QStringLiteral("Case%1").arg(++n));
        gobjSetting->mstrReplaceStr = u"unused"_s;
        auto page = Search(m, c.search, c.mode, c.matchCase);
        ASSERT_EQ(page->mcolResult->Count(), 1) << ShownBoxes();
        // The live replace text counts, not the one of the search.
        gobjSetting->mstrReplaceStr = c.replace;
        Preview(2, page, 1);
        const QString text = preview.rtPreview->Text();
        EXPECT_EQ(text, u"Dim z\r\n"_s + c.line);
        EXPECT_EQ(Looks(*preview.rtPreview).mid(5), c.looks);
        // The code itself is untouched.
        EXPECT_EQ(m->Lines(2, 1), u"x = apple + 1"_s);
    }
    EXPECT_EQ(Boxes(), 0) << ShownBoxes();
}

TEST_F(CodePreviewTest, SeenOnlyWithTheMouseOverTheListAndTheHostInFront)
{
    auto m = AddModule(Numbered(5, 3, u"apple"_s));
    auto page = Search(m, u"apple"_s, gsCommon);
    Preview(1, page, 1);
    auto tick = [&] { preview.TimerSetVisible->TimerEvent(); };
    MouseOnList(*page);
    EXPECT_TRUE(preview.CanShow());
    preview.UpdatePreviewPos();
    EXPECT_TRUE(preview.Visible());
    // 40 pixels right of the mouse, its bottom at the mouse.
    const int32_t tpp = vb::Screen().TwipsPerPixelX();
    win32::POINT at{};
    win32::GetCursorPos(&at);
    EXPECT_EQ(preview.Left(), (at.x + 40) * tpp);
    EXPECT_EQ(preview.Top() + preview.Height(), at.y * tpp);

    // The mouse on the shown preview keeps it; leaving both hides it at the next tick.
    QWidget* w = preview.Widget();
    const QPoint onPreview = w->mapToGlobal(w->rect().center());
    win32::SetCursorPosForTesting(win32::POINT{onPreview.x(), onPreview.y()});
    EXPECT_TRUE(preview.CanShow());
    tick();
    EXPECT_TRUE(preview.Visible());
    win32::SetCursorPosForTesting(win32::POINT{0, 0});
    EXPECT_FALSE(preview.CanShow());
    tick();
    EXPECT_FALSE(preview.Visible());

    // Another window in front.
    MouseOnList(*page);
    tick();
    EXPECT_TRUE(preview.Visible());
    QWidget other;
    other.show();
    win32::SetForegroundWindowForTesting(win32::EnsureWindowHandle(&other));
    tick();
    EXPECT_FALSE(preview.Visible());

    // No window in front at all: the walk ends at once (this host has no main window, whose
    // handle of 0 must not count as found).
    ASSERT_EQ(gobjUtilities->VBHandle(gobjVBE), 0);
    MouseOnList(*page);
    win32::SetForegroundWindowForTesting(0);
    EXPECT_FALSE(preview.CanShow());

    // The result window closed.
    MouseOnList(*page);
    tick();
    EXPECT_TRUE(preview.Visible());
    gobjResultWindow->SetVisible(false);
    tick();
    EXPECT_FALSE(preview.Visible());
    gobjResultWindow->SetVisible(true);
    MouseOnList(*page);

    // Mode 0, and a page without matches.
    preview.SetMode(pmOff);
    EXPECT_FALSE(preview.Visible());
    EXPECT_FALSE(preview.TimerSetVisible->Enabled());
    EXPECT_FALSE(preview.CanShow());
    preview.SetMode(pmCode);
    EXPECT_TRUE(preview.TimerSetVisible->Enabled());
    EXPECT_TRUE(preview.CanShow());
    Search(m, u"pear"_s, gsCommon);
    EXPECT_FALSE(preview.CanShow());
    preview.UpdatePreviewPos();  // does nothing
    tick();
    EXPECT_FALSE(preview.Visible());

    // Without a page the tick fails, and stops the timer.
    pages->mcolPages->RemoveAll();
    tick();
    EXPECT_FALSE(preview.TimerSetVisible->Enabled());
    EXPECT_EQ(Boxes(), 0) << ShownBoxes();
}

TEST_F(CodePreviewTest, StaysOnTheScreen)
{
    auto m = AddModule(Numbered(3, 2, u"apple"_s));
    auto page = Search(m, u"apple"_s, gsCommon);
    Preview(1, page, 1);
    const int32_t screenWidth = vb::Screen().Width();
    const int32_t width = preview.Width();
    ASSERT_GT(width, 300);
    struct Case {
        const char* name;
        int32_t left, top;
        int32_t leftAfter, topAfter, widthAfter;
    };
    const Case cases[] = {
        {"on the screen", 1500, 1500, 1500, 1500, width},
        {"above the screen", 1500, -600, 1500, 0, width},
        {"beyond the right edge: cut", screenWidth - 300, 1500, screenWidth - 300, 1500, 300},
        {"at the right edge: moved back", screenWidth, 1500, screenWidth - width, 1500, width},
        {"past the right edge: moved back", screenWidth + 900, 1500, screenWidth - width, 1500, width},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview.Move(0, 1500, width - 15);
        preview.Move(c.left, c.top);  // a move alone changes nothing
        EXPECT_EQ(preview.Left(), c.left);
        preview.SetWidth(width);  // a change of size keeps it on the screen
        EXPECT_EQ(preview.Left(), c.leftAfter);
        EXPECT_EQ(preview.Top(), c.topAfter);
        EXPECT_EQ(preview.Width(), c.widthAfter);
        EXPECT_NEAR(preview.rtPreview->Width(), c.widthAfter - 20, 15);
    }
}

TEST_F(CodePreviewTest, ScreenshotsOfBothModes)
{
    auto m = AddModule({u"Sub Main()"_s, u"    ' 取一个苹果"_s, u"    x = apple + 1"_s, u"End Sub"_s});
    auto page = Search(m, u"a(p+)le"_s, gsRegular);
    gobjSetting->mstrReplaceStr = u"pear$1"_s;
    for (int32_t mode : {1, 2}) {
        Preview(mode, page, 1);
        preview.Move(1500, 1500);
        QCoreApplication::processEvents();
        const QImage image = preview.Widget()->grab().toImage();
        // The first line holds no match: nothing of it is drawn in red.
        int red = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        EXPECT_EQ(red, 0);
        EXPECT_EQ(image.width(), preview.Width() / 15);
        EXPECT_TRUE(image.save(ScreenshotPath(mode == 1 ? u"code-preview-code"_s : u"code-preview-replace"_s)));
    }
}
