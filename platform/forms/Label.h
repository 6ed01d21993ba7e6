#pragma once
// VB's Label: a caption that takes no focus; its access key ("&x") moves the focus to the
// next control in the tab order that can take it. Click, MouseDown and MouseMove come from the
// base; a custom mouse cursor is MousePointer vbCustom with MouseIcon.
#include "forms/Control.h"

#include <QPointer>
#include <QShortcut>

class QLabel;

namespace vb::forms {

class Label : public Control {
public:
    Label();
    ~Label() override;

    QString Caption() const override { return m_caption; }
    void SetCaption(const QString& caption) override;
    int16_t Alignment() const { return m_alignment; }
    void SetAlignment(int16_t alignment);  // vbLeftJustify, vbRightJustify, vbCenter
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool on);
    int16_t BackStyle() const { return m_backStyle; }
    void SetBackStyle(int16_t style);  // 0 transparent, 1 opaque
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t style);  // 0 none, 1 fixed single
    bool UseMnemonic() const { return m_useMnemonic; }
    void SetUseMnemonic(bool on);
    void SetBackColor(int32_t color) override;
    void SetFont(const QFont& font) override;

    QLabel* LabelWidget() const;
    // The text as shown (access key marks taken out).
    QString DisplayText() const;

protected:
    void Attached() override;
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    void Apply();
    void FocusNext();

    QString m_caption;
    int16_t m_alignment = 0;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    int16_t m_backStyle = 1;
    int16_t m_borderStyle = 0;
    bool m_useMnemonic = true;
    QPointer<QShortcut> m_shortcut;
};

}  // namespace vb::forms
