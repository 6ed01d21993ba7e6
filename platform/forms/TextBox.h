#pragma once
// VB's TextBox: Text with Change on every change (by the user or by code), single or multiple
// lines (set before the box is shown, as VB's design-time property), scroll bars, Locked,
// MaxLength, PasswordChar, Alignment and the selection in characters of Text (a line break of
// a multi-line box counts as CR LF, two characters, as in VB).
#include "forms/Control.h"

class QLineEdit;
class QPlainTextEdit;

namespace vb::forms {

class TextBox : public Control {
public:
    TextBox();

    QString Text() const;
    void SetText(const QString& text);
    // Caption is the text for a text box (its window text).
    QString Caption() const override { return Text(); }
    void SetCaption(const QString& caption) override { SetText(caption); }

    bool MultiLine() const { return m_multiLine; }
    void SetMultiLine(bool on);
    int16_t ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(int16_t bars);  // vbSBNone, vbHorizontal, vbVertical or vbBoth
    bool Locked() const { return m_locked; }
    void SetLocked(bool on);
    int32_t MaxLength() const { return m_maxLength; }
    void SetMaxLength(int32_t length);  // 0: no limit
    QString PasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(const QString& c);
    int16_t Alignment() const { return m_alignment; }
    void SetAlignment(int16_t alignment);
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t style);  // 0 none, 1 fixed single
    void SetBackColor(int32_t color) override;
    void SetForeColor(int32_t color) override;

    int32_t SelStart() const;
    void SetSelStart(int32_t start);
    int32_t SelLength() const;
    void SetSelLength(int32_t length);
    QString SelText() const;
    void SetSelText(const QString& text);

    Event<> Change;

    // The editor inside the box: a QLineEdit or, for a multi-line box, a QPlainTextEdit.
    QLineEdit* LineEdit() const { return m_line; }
    QPlainTextEdit* TextEdit() const { return m_edit; }
    QWidget* Editor() const;

protected:
    void Resized() override;

private:
    void MakeEditor();
    void ApplyOptions();
    // Positions in VB's text (CR LF) and in the editor's (one character per line break).
    int32_t ToVb(int qtPosition) const;
    int ToQt(int32_t vbPosition) const;
    void SelectVb(int32_t start, int32_t length);
    void RaiseChange();

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_edit = nullptr;
    bool m_multiLine = false;
    int16_t m_scrollBars = 0;
    bool m_locked = false;
    int32_t m_maxLength = 0;
    QString m_passwordChar;
    int16_t m_alignment = 0;
    int16_t m_borderStyle = 1;
    bool m_settingText = false;
};

}  // namespace vb::forms
