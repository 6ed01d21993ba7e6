/*
 * Puts a text box on top of one of two Qt editors, a QLineEdit for one line or a QPlainTextEdit
 * for several, inside a plain host widget that stays the same when the editor is swapped. Option
 * setters store a field and call ApplyOptions, which pushes the fields to the current editor, so a
 * new editor gets them the same way. The multi-line editor holds line breaks as a single LF while
 * callers see CR LF; Text and SetText convert the text, and ToVb and ToQt convert positions. Edits
 * by the user or by code reach RaiseChange through the editor's textChanged signal.
 */
#include "forms/TextBox.h"

#include "forms/ControlCollection.h"
#include "vbrt/Error.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace vb::forms {

namespace {

// Shows the password character the box was given instead of the style's own.
class PasswordStyle : public QProxyStyle {
public:
    explicit PasswordStyle(QChar c) : QProxyStyle(), m_char(c) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // The hint is an int, so the character is returned as its code: '*' gives 42. Other hints
        // go to the base style.
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_char.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_char;
};

}  // namespace

static const ControlClassRegistration registration(QStringLiteral("VB.TextBox"),
                                                   [] { return std::make_shared<TextBox>(); });

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

TextBox::TextBox() : Control(new QWidget, QStringLiteral("ThunderRT6TextBox"))
{
    Widget()->setFocusPolicy(Qt::StrongFocus);
    MakeEditor();
}

QWidget* TextBox::Editor() const
{
    // Follows m_multiLine, whereas Text() looks at which pointer is set. That difference lets
    // MakeEditor read the old editor after the flag has changed.
    return m_multiLine ? static_cast<QWidget*>(m_edit) : static_cast<QWidget*>(m_line);
}

void TextBox::MakeEditor()
{
    QWidget* box = Widget();
    // The text must be read before the old editor is deleted. On the first call, from the
    // constructor, there is no editor and the text starts empty.
    QString text = m_line || m_edit ? Text() : QString();
    delete m_line;
    delete m_edit;
    m_line = nullptr;
    m_edit = nullptr;
    QWidget* editor;
    if (m_multiLine) {
        m_edit = new QPlainTextEdit(box);
        m_edit->setTabChangesFocus(true);
        QObject::connect(m_edit, &QPlainTextEdit::textChanged, m_edit, [this] { RaiseChange(); });
        editor = m_edit;
        // Mouse events of a scroll area arrive at its viewport, so watching the editor alone would
        // miss them.
        WatchInput(m_edit->viewport());
    } else {
        m_line = new QLineEdit(box);
        QObject::connect(m_line, &QLineEdit::textChanged, m_line, [this] { RaiseChange(); });
        editor = m_line;
    }
    editor->setGeometry(box->rect());
    // Focus given to the host widget goes on to the editor; each new editor has to be named again.
    box->setFocusProxy(editor);
    WatchInput(editor);
    editor->show();
    // Carrying the text over is not a change for the caller, so RaiseChange skips the event while
    // this flag is set.
    m_settingText = true;
    if (m_edit)
        m_edit->setPlainText(QString(text).replace(kCrLf, QStringLiteral("\n")));
    else
        m_line->setText(text);
    m_settingText = false;
    ApplyOptions();
}

void TextBox::Resized()
{
    if (QWidget* e = Editor())
        e->setGeometry(Widget()->rect());
}

void TextBox::ApplyOptions()
{
    Qt::Alignment a = m_alignment == 1 ? Qt::AlignRight : m_alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (m_line) {
        m_line->setReadOnly(m_locked);
        // Zero stands for no limit of the caller's own. It becomes 32767 * 1024 = 33,553,408,
        // because a QLineEdit left alone stops at 32767 characters.
        m_line->setMaxLength(m_maxLength > 0 ? m_maxLength : 32767 * 1024);
        if (m_passwordChar.isEmpty()) {
            m_line->setEchoMode(QLineEdit::Normal);
        } else {
            auto* style = new PasswordStyle(m_passwordChar.at(0));
            // setStyle does not take ownership, so the line edit is made the parent and deletes
            // the style with itself.
            style->setParent(m_line);
            m_line->setStyle(style);
            m_line->setEchoMode(QLineEdit::Password);
        }
        m_line->setAlignment(a | Qt::AlignVCenter);
        m_line->setFrame(m_borderStyle == 1);
    }
    if (m_edit) {
        m_edit->setReadOnly(m_locked);
        // Comes after setReadOnly, which sets interaction flags of its own; this keeps selection
        // by keyboard possible in a locked box.
        m_edit->setTextInteractionFlags(m_locked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                 : Qt::TextEditorInteraction);
        bool h = m_scrollBars == 1 || m_scrollBars == 3;
        bool v = m_scrollBars == 2 || m_scrollBars == 3;
        m_edit->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        m_edit->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Without a horizontal scroll bar a multi-line box wraps its lines.
        m_edit->setLineWrapMode(h ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        m_edit->setFrameStyle(m_borderStyle == 1 ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
        // The option is a copy, so it has to be set back; starting from the present one keeps its
        // other settings.
        QTextOption o = m_edit->document()->defaultTextOption();
        o.setAlignment(a);
        m_edit->document()->setDefaultTextOption(o);
    }
}

QString TextBox::Text() const
{
    // Every LF reads back as CR LF, even if the text was set with a lone LF: "a", LF, "b" has
    // length 4 here.
    if (m_edit)
        return m_edit->toPlainText().replace(u'\n', kCrLf);
    return m_line ? m_line->text() : QString();
}

void TextBox::SetText(const QString& text)
{
    if (m_edit) {
        QString t = text;
        t.replace(kCrLf, QStringLiteral("\n"));
        // setPlainText emits textChanged even for equal text, so the comparison is what prevents a
        // Change without a change. QLineEdit makes that check itself.
        if (m_edit->toPlainText() == t)
            return;
        m_edit->setPlainText(t);  // raises Change through textChanged
    } else if (m_line) {
        QString t = text;
        if (m_maxLength > 0 && t.size() > m_maxLength)
            t.truncate(m_maxLength);
        m_line->setText(t);  // raises Change when the text differs
    }
}

void TextBox::RaiseChange()
{
    // The host's window title follows the text even while Change is held back.
    if (QWidget* w = Widget())
        w->setWindowTitle(Text());
    if (m_settingText)
        return;
    // Held until the handler returns, since a Change handler may remove this very control.
    Alive keep = KeepAlive();
    Change();
}

void TextBox::SetMultiLine(bool on)
{
    if (on == m_multiLine)
        return;
    m_multiLine = on;
    MakeEditor();
}

void TextBox::SetScrollBars(int16_t bars)
{
    if (bars < 0 || bars > 3)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_scrollBars = bars;
    ApplyOptions();
}

void TextBox::SetLocked(bool on)
{
    m_locked = on;
    ApplyOptions();
}

// In a single-line box a limit below the present length cuts the text, which can raise Change from
// within this call.
void TextBox::SetMaxLength(int32_t length)
{
    if (length < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_maxLength = length;
    ApplyOptions();
}

void TextBox::SetPasswordChar(const QString& c)
{
    m_passwordChar = c.left(1);
    ApplyOptions();
}

void TextBox::SetAlignment(int16_t alignment)
{
    if (alignment < 0 || alignment > 2)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_alignment = alignment;
    ApplyOptions();
}

void TextBox::SetBorderStyle(int16_t style)
{
    m_borderStyle = style;
    ApplyOptions();
}

void TextBox::SetBackColor(int32_t color)
{
    Control::SetBackColor(color);
    if (QWidget* e = Editor()) {
        // The base class colours the host widget; the editor covers it and needs the palette too.
        e->setPalette(Widget()->palette());
        e->setAutoFillBackground(true);
    }
}

void TextBox::SetForeColor(int32_t color)
{
    Control::SetForeColor(color);
    if (QWidget* e = Editor())
        e->setPalette(Widget()->palette());
}

// Adds one for each line break before the position. In "ab", LF, "cd" the editor position 3, just
// before "c", becomes 4.
int32_t TextBox::ToVb(int qtPosition) const
{
    if (!m_edit)
        return qtPosition;
    QString plain = m_edit->toPlainText();
    int breaks = 0;
    for (int i = 0; i < qtPosition && i < plain.size(); ++i)
        if (plain[i] == u'\n')
            ++breaks;
    return qtPosition + breaks;
}

// The reverse of ToVb; positions past the end become the end. In "ab", CR LF, "cd" position 4
// gives 3. Position 3, between CR and LF, also gives 3, so it counts as behind the break.
int TextBox::ToQt(int32_t vbPosition) const
{
    QString text = Text();
    if (vbPosition > text.size())
        vbPosition = static_cast<int32_t>(text.size());
    if (!m_edit)
        return vbPosition;
    int q = 0;
    for (int32_t i = 0; i < vbPosition; ++i, ++q)
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;  // CR LF is one line break in the editor
    return q;
}

int32_t TextBox::SelStart() const
{
    if (m_edit)
        return ToVb(m_edit->textCursor().selectionStart());
    // QLineEdit reports -1 as the selection start when nothing is selected, so the caret position
    // is used then.
    return m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
}

int32_t TextBox::SelLength() const
{
    if (m_edit) {
        QTextCursor c = m_edit->textCursor();
        // Both ends are converted before subtracting, because a selected line break counts two:
        // all of "ab", LF, "cd" is 5 in the editor and 6 here.
        return ToVb(c.selectionEnd()) - ToVb(c.selectionStart());
    }
    return m_line->hasSelectedText() ? static_cast<int32_t>(m_line->selectedText().size()) : 0;
}

QString TextBox::SelText() const
{
    return Text().mid(SelStart(), SelLength());
}

void TextBox::SelectVb(int32_t start, int32_t length)
{
    int32_t size = static_cast<int32_t>(Text().size());
    // Start is clamped first, then length to what is left, so start + length cannot pass the end.
    // In a text of 5, start 9 becomes 5 and its length 0.
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    if (m_edit) {
        QTextCursor c = m_edit->textCursor();
        // The first call drops the anchor at the start; the second moves just the caret, which
        // therefore ends up at the end of the selection.
        c.setPosition(ToQt(start));
        c.setPosition(ToQt(start + length), QTextCursor::KeepAnchor);
        m_edit->setTextCursor(c);
    } else {
        m_line->setSelection(start, length);
        if (length == 0)
            m_line->setCursorPosition(start);
    }
}

void TextBox::SetSelStart(int32_t start)
{
    if (start < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    SelectVb(start, 0);  // setting SelStart drops the selection, as in VB
}

void TextBox::SetSelLength(int32_t length)
{
    if (length < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    // SelStart is read back in CR LF units, the same units that SelectVb expects.
    SelectVb(SelStart(), length);
}

void TextBox::SetSelText(const QString& text)
{
    if (m_edit) {
        QString t = text;
        // Inserting through the cursor replaces a selection, or adds at the caret when there is
        // none. textCursor() returns a copy, but it edits the shared document, so textChanged
        // still leads to Change.
        m_edit->textCursor().insertText(t.replace(kCrLf, QStringLiteral("\n")));
    } else {
        // insert also replaces the selection and keeps to the maximum length set in ApplyOptions.
        m_line->insert(text);
    }
}

}  // namespace vb::forms
