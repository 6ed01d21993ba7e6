#pragma once
// The rich-text box: a text with character formatting (colour, bold, italic, underline,
// strike-through) and a selection that code reads and formats.
//
// Positions (SelStart, SelLength) count the characters of the text as it was set: a line
// break counts as the characters it was given with, so CR LF counts two, a lone CR or LF
// one. Text gives the text back with those same breaks; a line break the user types reads
// back as CR LF. A position between the CR and the LF of a break is taken as the position
// before the break.
//
// Formatting the selection formats its characters; with an empty selection it sets the
// format that the next text inserted at the caret (SelText, typing) takes. Moving the
// selection drops that pending format, as in the rich-edit control. Setting Text replaces
// the whole text, formatted with the format at the caret, and puts the caret at 0.
#include "forms/Control.h"

#include <QPointer>
#include <QTextCharFormat>
#include <QTextEdit>

#include <cstdint>
#include <memory>

class QTextCursor;

namespace vb::forms {

class RichTextBox : public Control {
public:
    RichTextBox();
    ~RichTextBox() override;

    QString Text() const;
    void SetText(const QString& text);

    // --- the selection ---
    int32_t SelStart() const;
    void SetSelStart(int32_t start);  // beyond the end: the end; negative raises 380; SelLength := 0
    int32_t SelLength() const;
    void SetSelLength(int32_t length);  // beyond the end: to the end; negative raises 380
    QString SelText() const;
    // Replaces the selection (or inserts at the caret); the caret ends behind the new text.
    void SetSelText(const QString& text);
    // The colour (an OLE colour) of the selection's first character, or of the text the caret
    // would insert when the selection is empty.
    int32_t SelColor() const;
    void SetSelColor(int32_t oleColor);
    // Character attributes: reading answers true when every selected character has the
    // attribute (with an empty selection: the caret's insertion format).
    bool SelBold() const;
    void SetSelBold(bool on);
    bool SelItalic() const;
    void SetSelItalic(bool on);
    bool SelUnderline() const;
    void SetSelUnderline(bool on);
    bool SelStrikeThru() const;
    void SetSelStrikeThru(bool on);

    // --- behaviour ---
    // Locked: the user can select and copy but not change the text; code still can.
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked);
    // rtfNone 0, rtfHorizontal 1, rtfVertical 2, rtfBoth 3. Without a horizontal scroll bar
    // long lines wrap at the box's width.
    int16_t ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(int16_t scrollBars);
    // The font of the whole text (character attributes set on ranges stay).
    QFont Font() const override;
    void SetFont(const QFont& font) override;

    // The Qt editor, for tests and for controls built on this one.
    QTextEdit* Editor() const;

    // Raised when the text changes (by the user or by code), not on formatting changes.
    Event<> Change;
    // Raised when the selection or the caret moves.
    Event<> SelChange;

    static constexpr int16_t rtfNone = 0;
    static constexpr int16_t rtfHorizontal = 1;
    static constexpr int16_t rtfVertical = 2;
    static constexpr int16_t rtfBoth = 3;

private:
    int DocPosition(int32_t textPos) const;
    int32_t TextPosition(int docPos) const;
    int32_t TextLength() const;
    void Select(int docStart, int docEnd);
    void InsertAtCursor(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);
    void MergeSelectionFormat(const QTextCharFormat& format);
    bool SelectionHas(bool (*test)(const QTextCharFormat&)) const;
    void ApplyScrollBars();

    QTextEdit& E() const;

    QPointer<QTextEdit> m_edit;
    std::unique_ptr<QObject> m_context;  // receiver of the editor's signals
    bool m_locked = false;
    int16_t m_scrollBars = rtfNone;
    int m_settingText = 0;
    QString m_lastText;  // to tell a change of text from a change of formatting
};

}  // namespace vb::forms
