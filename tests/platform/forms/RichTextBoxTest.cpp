/*
 * Checks that a rich text box counts, selects, replaces and formats text in the characters the
 * caller supplied, so that a CR LF pair takes two positions and a lone CR or LF takes one. Each
 * test makes its own box, so no state passes between them. Formatting goes through the selection:
 * the start is set first, then the length, then colour or boldness, and it is read back the same
 * way. The last test sends key presses to the inner editor, to compare what a user types with what
 * the program sets.
 */
#include "forms/OleColor.h"
#include "forms/RichTextBox.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay in the global namespace, where QString lives.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
using vb::forms::RichTextBox;

namespace {

// The colour and boldness of every character, read back one character at a time through the
// selection, as a program would.
struct CharLook {
    int32_t color;
    bool bold;
};
// Break characters get an entry too, so out[i] belongs to Text()[i]. The walk moves the selection
// and leaves it on the last character, so callers must set it again before relying on it.
std::vector<CharLook> LookOfEachChar(RichTextBox& box)
{
    std::vector<CharLook> out;
    const int32_t n = static_cast<int32_t>(box.Text().size());
    for (int32_t i = 0; i < n; ++i) {
        // The start has to come first, because setting it drops the length.
        box.SetSelStart(i);
        box.SetSelLength(1);
        out.push_back({box.SelColor(), box.SelBold()});
    }
    return out;
}

}  // namespace

TEST(RichTextBoxTest, SelectionCountsLineBreaksAsTheyWereGiven)
{
    struct Case {
        const char* name;
        QString text;
        int32_t start, length;
        QString selected;
    };
    // In "ab\r\ncd\r\nef" the characters a, b, CR, LF take 0 to 3, so "cd" starts at 4; with a
    // lone LF it starts at 3. Taking 9 from position 1 covers b, both pairs, "cd" and "ef".
    const Case cases[] = {
        {"second line after CR LF", u"ab\r\ncd\r\nef"_s, 4, 2, u"cd"_s},
        {"the break itself", u"ab\r\ncd\r\nef"_s, 2, 2, u"\r\n"_s},
        {"across two breaks", u"ab\r\ncd\r\nef"_s, 1, 9, u"b\r\ncd\r\nef"_s},
        {"last line", u"ab\r\ncd\r\nef"_s, 8, 2, u"ef"_s},
        {"lone LF counts one", u"ab\ncd\nef"_s, 3, 2, u"cd"_s},
        {"lone CR counts one", u"ab\rcd"_s, 3, 2, u"cd"_s},
        {"mixed breaks", u"a\nb\r\nc\rd"_s, 5, 3, u"c\rd"_s},
        {"empty lines", u"\r\n\r\nx"_s, 4, 1, u"x"_s},
        {"Chinese text", u"第一行\r\n查找内容"_s, 5, 2, u"查找"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = std::make_shared<RichTextBox>();
        box->SetText(c.text);
        // The breaks must come back exactly as given, mixed kinds included, and not be unified to
        // one kind.
        EXPECT_EQ(box->Text(), c.text);
        box->SetSelStart(c.start);
        box->SetSelLength(c.length);
        EXPECT_EQ(box->SelStart(), c.start);
        EXPECT_EQ(box->SelLength(), c.length);
        EXPECT_EQ(box->SelText(), c.selected);
    }
}

TEST(RichTextBoxTest, SelectionIsClampedToTheTextAndRejectsNegativeValues)
{
    auto box = std::make_shared<RichTextBox>();
    box->SetText(u"ab\r\ncd"_s);
    box->SetSelStart(100);
    // The text has six characters, so 6 is the position behind the last one and the highest start.
    EXPECT_EQ(box->SelStart(), 6);
    box->SetSelStart(4);
    box->SetSelLength(100);
    // From 4 only "cd" is left, so 100 shrinks to 2.
    EXPECT_EQ(box->SelLength(), 2);
    EXPECT_EQ(box->SelText(), u"cd"_s);
    // Setting SelStart drops the length, as in VB.
    box->SetSelStart(1);
    EXPECT_EQ(box->SelLength(), 0);
    try {
        box->SetSelStart(-1);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        // 380 is VB's "Invalid property value": too large is clamped, negative is an error.
        EXPECT_EQ(e.Number(), 380);
    }
    try {
        box->SetSelLength(-1);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 380);
    }
}

TEST(RichTextBoxTest, SelTextReplacesTheSelectionAndKeepsLaterPositions)
{
    auto box = std::make_shared<RichTextBox>();
    box->SetText(u"one\r\ntwo\r\nthree"_s);
    box->SetSelStart(5);
    box->SetSelLength(3);
    box->SetSelText(u"2\r\n2b"_s);
    EXPECT_EQ(box->Text(), u"one\r\n2\r\n2b\r\nthree"_s);
    // The caret ends behind the inserted text.
    EXPECT_EQ(box->SelStart(), 5 + 5);
    EXPECT_EQ(box->SelLength(), 0);
    // "three" stood at 10. Three characters gave way to five, so it now starts at 12.
    box->SetSelStart(12);
    box->SetSelLength(5);
    EXPECT_EQ(box->SelText(), u"three"_s);
}

TEST(RichTextBoxTest, SelColorColoursExactlyTheSelectedRange)
{
    auto box = std::make_shared<RichTextBox>();
    box->SetText(u"ab\r\ncdef\r\ngh"_s);
    box->SetSelStart(0);
    box->SetSelLength(static_cast<int32_t>(box->Text().size()));
    // Colouring the whole text black first gives every character a known colour, so a red that
    // spills over the range would show.
    box->SetSelColor(vb::forms::vbBlack);
    box->SetSelStart(5);  // "de"
    box->SetSelLength(2);
    box->SetSelColor(vb::forms::vbRed);
    EXPECT_EQ(box->SelColor(), vb::forms::vbRed);

    const auto looks = LookOfEachChar(*box);
    const QString text = box->Text();
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n')
            continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(looks[i].color, (i == 5 || i == 6) ? vb::forms::vbRed : vb::forms::vbBlack);
    }
}

TEST(RichTextBoxTest, FormatSetAtTheCaretGoesToTheInsertedText)
{
    // The replace preview's way: the match red and bold, then the replacement inserted behind
    // it in blue and not bold.
    auto box = std::make_shared<RichTextBox>();
    // The format is set while the box is empty, so the text set next takes it on.
    box->SetText(QString());
    box->SetSelBold(false);
    box->SetSelColor(vb::forms::vbBlack);
    box->SetText(u"Dim x\r\nx = old + 1"_s);
    box->SetSelStart(11);
    box->SetSelLength(3);
    box->SetSelColor(vb::forms::vbRed);
    box->SetSelBold(true);
    const QString matched = box->SelText();
    EXPECT_EQ(matched, u"old"_s);
    // Moving the start to 14, just behind "old" (11 to 13), also drops the selection. The format
    // set now therefore applies to the coming insertion and leaves the match red and bold.
    box->SetSelStart(14);
    box->SetSelBold(false);
    box->SetSelColor(vb::forms::vbBlue);
    box->SetSelText(u"new"_s);

    EXPECT_EQ(box->Text(), u"Dim x\r\nx = oldnew + 1"_s);
    const auto looks = LookOfEachChar(*box);
    for (int i = 0; i < box->Text().size(); ++i) {
        if (i == 5 || i == 6)
            continue;
        SCOPED_TRACE(i);
        const bool match = i >= 11 && i < 14;
        const bool inserted = i >= 14 && i < 17;
        EXPECT_EQ(looks[i].color, match ? vb::forms::vbRed : inserted ? vb::forms::vbBlue : vb::forms::vbBlack);
        EXPECT_EQ(looks[i].bold, match);
    }

    // The next round starts black and plain again, though the caret stood in blue text.
    box->SetSelStart(17);
    ASSERT_EQ(box->SelColor(), vb::forms::vbBlue);
    // The order matters: clear, reset the format, then fill. Otherwise the new text could take
    // over the blue at the caret.
    box->SetText(QString());
    box->SetSelBold(false);
    box->SetSelColor(vb::forms::vbBlack);
    box->SetText(u"a = b"_s);
    for (const CharLook& look : LookOfEachChar(*box)) {
        EXPECT_EQ(look.color, vb::forms::vbBlack);
        EXPECT_FALSE(look.bold);
    }
}

TEST(RichTextBoxTest, LockedStopsTheUserButNotTheProgram)
{
    auto box = std::make_shared<RichTextBox>();
    box->SetLocked(true);
    EXPECT_TRUE(box->Editor()->isReadOnly());
    box->SetText(u"abc"_s);
    box->SetSelStart(3);
    box->SetSelText(u"d"_s);
    EXPECT_EQ(box->Text(), u"abcd"_s);
    box->SetScrollBars(RichTextBox::rtfBoth);
    // With a horizontal scroll bar long lines run on; with only the vertical one they wrap at the
    // widget's width.
    EXPECT_EQ(box->Editor()->lineWrapMode(), QTextEdit::NoWrap);
    box->SetScrollBars(RichTextBox::rtfVertical);
    EXPECT_EQ(box->Editor()->lineWrapMode(), QTextEdit::WidgetWidth);
}

TEST(RichTextBoxUser, TypedTextAndBreaksReadBackWithCrLf)
{
    auto box = std::make_shared<RichTextBox>();
    box->Widget()->show();
    box->Editor()->setFocus();
    int changes = 0;
    auto c = box->Change.Connect([&] { ++changes; });
    box->SetText(u"ab"_s);
    EXPECT_EQ(changes, 1);
    box->SetSelStart(2);
    QTest::keyClicks(box->Editor(), u"c"_s);
    QTest::keyClick(box->Editor(), Qt::Key_Return);
    QTest::keyClicks(box->Editor(), u"d"_s);
    EXPECT_EQ(box->Text(), u"abc\r\nd"_s);
    EXPECT_EQ(box->SelStart(), 6);
    // One change from SetText and one for each of the three keys: c, Return and d.
    EXPECT_EQ(changes, 4);
    // Formatting is no change of the text.
    box->SetSelStart(0);
    box->SetSelLength(2);
    box->SetSelColor(vb::forms::vbRed);
    EXPECT_EQ(changes, 4);

    box->SetLocked(true);
    box->SetSelStart(6);
    QTest::keyClicks(box->Editor(), u"x"_s);
    EXPECT_EQ(box->Text(), u"abc\r\nd"_s);
    EXPECT_EQ(changes, 4);
}
