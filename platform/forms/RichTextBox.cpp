/*
 * Puts a plain-text view with CR LF, LF or CR line breaks over a QTextDocument, which knows just
 * one kind of block break. The user state of a block records the break that follows it, and the
 * text is rebuilt from blocks and states. Callers count positions in that text, where CR LF takes
 * two characters; Qt counts one per break, so DocPosition and TextPosition convert between them.
 * Edits come back through the document's contentsChange signal, which raises Change when the text
 * differs from m_lastText. SetText silences the signals with m_settingText and raises the events
 * itself.
 */
#include "forms/RichTextBox.h"

#include "forms/ControlCollection.h"
#include "forms/OleColor.h"
#include "vbrt/Error.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vb::forms {

namespace {

// How a block's line break was given; kept in the block's user state. A block made by the
// editor itself (the user pressed Enter) has state -1 and counts as CR LF.
enum BreakKind { CrLf = 0, Lf = 1, Cr = 2 };

// Has to agree with the string BreakText gives for the same state, or positions drift away from
// the text.
int BreakLength(const QTextBlock& block)
{
    return block.userState() == Lf || block.userState() == Cr ? 1 : 2;
}

const QString& BreakText(const QTextBlock& block)
{
    static const QString crlf = u"\r\n"_s, lf = u"\n"_s, cr = u"\r"_s;
    switch (block.userState()) {
    case Lf: return lf;
    case Cr: return cr;
    default: return crlf;
    }
}

// Qt keeps a soft line break as U+2028 inside a block; the rich-edit control gives it as
// a vertical tab.
QString ToDocumentText(QString s)
{
    // One character replaces one, here and in the way back, so lengths and positions are
    // unaffected.
    s.replace(QChar(0x0B), QChar::LineSeparator);
    return s;
}
QString FromDocumentText(QString s)
{
    s.replace(QChar::LineSeparator, QChar(0x0B));
    return s;
}

bool IsBold(const QTextCharFormat& f)
{
    // Heavier weights than Bold count as bold too.
    return f.fontWeight() >= QFont::Bold;
}
bool IsItalic(const QTextCharFormat& f)
{
    return f.fontItalic();
}
bool IsUnderline(const QTextCharFormat& f)
{
    return f.fontUnderline();
}
bool IsStrikeOut(const QTextCharFormat& f)
{
    return f.fontStrikeOut();
}

const ControlClassRegistration registration(u"RichText.RichTextCtrl.1"_s,
                                            [] { return std::make_shared<RichTextBox>(); });
const ControlClassRegistration registrationUnversioned(u"RichText.RichTextCtrl"_s,
                                                       [] { return std::make_shared<RichTextBox>(); });

}  // namespace

RichTextBox::RichTextBox()
    : Control(new QTextEdit, u"RichTextWndClass"_s), m_edit(static_cast<QTextEdit*>(Widget())),
      m_context(std::make_unique<QObject>())
{
    m_edit->setAcceptRichText(true);
    m_edit->setTabChangesFocus(false);
    ApplyScrollBars();
    QTextDocument* doc = m_edit->document();
    // The connections belong to m_context, so they end when that object is destroyed, even if the
    // edit widget lives longer.
    QObject::connect(doc, &QTextDocument::contentsChange, m_context.get(), [this](int, int removed, int added) {
        if (m_settingText)
            return;
        // Making five characters bold reports five removed and five added, but so does typing over
        // five letters. Equal counts therefore need a comparison of the text; unequal counts are
        // taken as a change without one.
        if (removed == added) {
            // Formatting changes come this way too.
            QString now = Text();
            if (now == m_lastText)
                return;
            m_lastText = now;
        } else {
            m_lastText = Text();
        }
        Change();
    });
    QObject::connect(m_edit, &QTextEdit::cursorPositionChanged, m_context.get(), [this] {
        if (!m_settingText)
            SelChange();
    });
    QObject::connect(m_edit, &QTextEdit::selectionChanged, m_context.get(), [this] {
        if (!m_settingText)
            SelChange();
    });
}

RichTextBox::~RichTextBox() = default;

// Gives null once the widget is gone, where E() raises an error.
QTextEdit* RichTextBox::Editor() const
{
    return m_edit.data();
}

QTextEdit& RichTextBox::E() const
{
    if (!m_edit)
        RaiseRuntime(rt::ObjectNotSet);  // the control was removed
    return *m_edit;
}

// --- positions ---

int RichTextBox::DocPosition(int32_t textPos) const
{
    // For "ab", CR LF, "cd" the blocks start at document positions 0 and 3. Text position 4, the
    // "c", passes the first block with t = 4 and gives 3; text position 3, between CR and LF,
    // gives 2. A negative position gives the start of the document and one past the end gives its
    // end.
    const QTextDocument* doc = E().document();
    int32_t t = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const int len = b.length() - 1;
        if (textPos <= t + len)
            return b.position() + static_cast<int>(std::max<int32_t>(0, textPos - t));
        if (!b.next().isValid())
            return b.position() + len;
        const int brk = BreakLength(b);
        if (textPos < t + len + brk)
            return b.position() + len;  // inside CR LF: before the break
        t += len + brk;
    }
    return 0;
}

int32_t RichTextBox::TextPosition(int docPos) const
{
    const QTextDocument* doc = E().document();
    int32_t extra = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (docPos < b.position() + b.length() || !b.next().isValid())
            break;
        // The document position already counts one for the break, so CR LF adds one more and a
        // lone CR or LF adds nothing. In "ab", CR LF, "cd", document position 3 becomes text
        // position 4.
        extra += BreakLength(b) - 1;
    }
    return docPos + extra;
}

int32_t RichTextBox::TextLength() const
{
    const QTextDocument* doc = E().document();
    int32_t n = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        n += b.length() - 1;
        // The last block has no break after it. The sum must match the length of Text(), since the
        // selection setters use it as their limit.
        if (b.next().isValid())
            n += BreakLength(b);
    }
    return n;
}

// --- text ---

QString RichTextBox::Text() const
{
    QString out;
    const QTextDocument* doc = E().document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        out += FromDocumentText(b.text());
        if (b.next().isValid())
            out += BreakText(b);
    }
    return out;
}

void RichTextBox::InsertAtCursor(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    // The break that followed the cursor's block must end up after the last inserted line, so its
    // state is saved before any block is split.
    const int endState = cursor.block().userState();
    int lineStart = 0;
    const int n = static_cast<int>(text.size());
    // The loop runs one step past the last character so that a final line without a break is
    // inserted too; kind stays -2 there, which means no break. For "x", CR LF, "y" it inserts "x"
    // and a block at the CR, skips the LF, and inserts "y" in the extra step.
    for (int i = 0; i <= n; ++i) {
        int kind = -2;
        int skip = 0;
        if (i < n) {
            const QChar c = text.at(i);
            if (c == u'\r') {
                if (i + 1 < n && text.at(i + 1) == u'\n') {
                    kind = CrLf;
                    skip = 1;
                } else {
                    kind = Cr;
                }
            } else if (c == u'\n') {
                kind = Lf;
            } else if (c == QChar::ParagraphSeparator) {
                // Qt uses this character for a block break in its own strings; it is stored as CR
                // LF.
                kind = CrLf;
            } else {
                continue;
            }
        }
        if (i > lineStart)
            cursor.insertText(ToDocumentText(text.mid(lineStart, i - lineStart)), format);
        if (kind != -2) {
            cursor.insertBlock(cursor.blockFormat(), format);
            // The split leaves the text before the cursor in the previous block, which gets the
            // break just read. The new block holds what followed the cursor and so takes the saved
            // state.
            cursor.block().previous().setUserState(kind);
            cursor.block().setUserState(endState);
        }
        i += skip;
        lineStart = i + 1;
    }
}

void RichTextBox::SetText(const QString& text)
{
    const QString before = m_lastText;
    {
        ++m_settingText;
        // Read before the clear so that the new text keeps the format at the caret.
        QTextCharFormat format = E().textCursor().charFormat();
        QTextDocument* doc = E().document();
        doc->clear();
        QTextCursor c(doc);
        c.setCharFormat(format);
        c.block().setUserState(-1);
        InsertAtCursor(c, text, format);
        c.setPosition(0);
        E().setTextCursor(c);
        // Undo must not bring back the text from before the assignment.
        doc->clearUndoRedoStacks();
        --m_settingText;
    }
    // Read back from the document, so that later comparisons use the same form as the
    // contentsChange handler. Change follows if the text differs, SelChange in either case.
    m_lastText = Text();
    if (m_lastText != before)
        Change();
    SelChange();
}

// --- selection ---

void RichTextBox::Select(int docStart, int docEnd)
{
    // textCursor() returns a copy, so nothing moves until setTextCursor. The anchor ends up at
    // docStart and the caret at docEnd.
    QTextCursor c = E().textCursor();
    c.setPosition(docStart);
    c.setPosition(docEnd, QTextCursor::KeepAnchor);
    E().setTextCursor(c);
}

int32_t RichTextBox::SelStart() const
{
    return TextPosition(E().textCursor().selectionStart());
}

void RichTextBox::SetSelStart(int32_t start)
{
    if (start < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    // A start past the end is cut to the text length, and any selection collapses to a caret.
    const int p = DocPosition(std::min(start, TextLength()));
    Select(p, p);
}

int32_t RichTextBox::SelLength() const
{
    const QTextCursor c = E().textCursor();
    // Both ends are converted first, so a selected CR LF counts as two.
    return TextPosition(c.selectionEnd()) - TextPosition(c.selectionStart());
}

void RichTextBox::SetSelLength(int32_t length)
{
    if (length < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    const int32_t start = SelStart();
    // The sum is made in 64 bits: start 5 with length 2147483647 would overflow 32 bits, and here
    // it just selects to the end.
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(int64_t(start) + length, TextLength()));
    Select(E().textCursor().selectionStart(), DocPosition(end));
}

QString RichTextBox::SelText() const
{
    // Cut out of Text() because Qt's own selected text would give paragraph separators in place of
    // the stored breaks.
    return Text().mid(SelStart(), SelLength());
}

void RichTextBox::SetSelText(const QString& text)
{
    QTextCursor c = E().textCursor();
    QTextCharFormat format = c.charFormat();
    // Removal and insertion form one undo step. The document reports the change when the block
    // ends, by which time the break states are set and the handler reads the right text.
    c.beginEditBlock();
    if (c.hasSelection()) {
        // The new text takes the format of the first replaced character.
        QTextCursor first(E().document());
        // A cursor's charFormat describes the character before it, so the first selected character
        // is read from one position further on.
        first.setPosition(c.selectionStart() + 1);
        format = first.charFormat();
        // Removing text across blocks joins the first block to the rest of the last one. The break
        // after the joined block is the one that followed the last, so its state is carried over.
        const int endState = E().document()->findBlock(c.selectionEnd()).userState();
        c.removeSelectedText();
        c.block().setUserState(endState);
    }
    InsertAtCursor(c, text, format);
    c.endEditBlock();
    E().setTextCursor(c);
}

void RichTextBox::MergeSelectionFormat(const QTextCharFormat& format)
{
    QTextCursor c = E().textCursor();
    c.mergeCharFormat(format);
    E().setTextCursor(c);
    // Without a selection the format goes to the editor's current format, which the next typed
    // text takes.
    if (!c.hasSelection())
        E().mergeCurrentCharFormat(format);
}

bool RichTextBox::SelectionHas(bool (*test)(const QTextCharFormat&)) const
{
    const QTextCursor c = E().textCursor();
    // With no selection the format at the caret decides.
    if (!c.hasSelection())
        return test(c.charFormat());
    const int start = c.selectionStart(), end = c.selectionEnd();
    const QTextDocument* doc = E().document();
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // A block can hold fragments outside the selection. With a selection from 3 to 8, a
            // fragment covering 0 to 3 ends where the selection starts and is skipped.
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            // One fragment that fails settles it, so partly bold text answers false.
            if (!test(f.charFormat()))
                return false;
        }
    }
    return true;
}

int32_t RichTextBox::SelColor() const
{
    QTextCursor c = E().textCursor();
    QTextCharFormat format = c.charFormat();
    if (c.hasSelection()) {
        QTextCursor first(E().document());
        first.setPosition(c.selectionStart() + 1);
        format = first.charFormat();
    }
    // The first selected character gives the color, even in a mixed selection. Text without a
    // color of its own is drawn in the palette's text color, so that is reported.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        return OleFromColor(format.foreground().color());
    return OleFromColor(E().palette().color(QPalette::Text));
}

void RichTextBox::SetSelColor(int32_t oleColor)
{
    // Holds the one property to change; merging leaves font and style as they are. The other
    // format setters rely on this too.
    QTextCharFormat f;
    f.setForeground(ColorFromOle(oleColor));
    MergeSelectionFormat(f);
}

bool RichTextBox::SelBold() const
{
    return SelectionHas(IsBold);
}

void RichTextBox::SetSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    MergeSelectionFormat(f);
}

bool RichTextBox::SelItalic() const
{
    return SelectionHas(IsItalic);
}

void RichTextBox::SetSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    MergeSelectionFormat(f);
}

bool RichTextBox::SelUnderline() const
{
    return SelectionHas(IsUnderline);
}

void RichTextBox::SetSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    MergeSelectionFormat(f);
}

bool RichTextBox::SelStrikeThru() const
{
    return SelectionHas(IsStrikeOut);
}

void RichTextBox::SetSelStrikeThru(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    MergeSelectionFormat(f);
}

// --- behaviour ---

void RichTextBox::SetLocked(bool locked)
{
    m_locked = locked;
    E().setReadOnly(locked);
    // Comes after setReadOnly, which resets the interaction flags itself and would drop selection
    // by keyboard. Text set by code still goes in, since it is written through a document cursor.
    E().setTextInteractionFlags(locked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::TextEditorInteraction);
}

void RichTextBox::SetScrollBars(int16_t scrollBars)
{
    if (scrollBars < rtfNone || scrollBars > rtfBoth)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_scrollBars = scrollBars;
    ApplyScrollBars();
}

void RichTextBox::ApplyScrollBars()
{
    const bool horizontal = m_scrollBars & rtfHorizontal;
    const bool vertical = m_scrollBars & rtfVertical;
    E().setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    E().setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Lines wrap at the widget's width unless there is a horizontal bar, because the user could
    // not scroll to text beyond the right edge.
    E().setLineWrapMode(horizontal ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
}

QFont RichTextBox::Font() const
{
    return E().font();
}

void RichTextBox::SetFont(const QFont& font)
{
    Control::SetFont(font);
    // Characters without a font of their own follow the document's default font.
    E().document()->setDefaultFont(font);
}

}  // namespace vb::forms
