#pragma once
// VB's Label: a caption that takes no focus; its access key ("&x") moves the focus to the
// next control in the tab order that can take it. Click, MouseDown and MouseMove come from the
// base; a custom mouse cursor is MousePointer vbCustom with MouseIcon.
//
// A new caption is drawn when the message loop gets to it, as a label's area is repainted on
// Windows; the same caption again changes nothing. A caption that changes again within
// RedrawInterval() of the label's last drawing (a status line rewritten for every match of a
// search, with a yield in between) is drawn once that interval is over: no screen shows more
// pictures a second than that, and the label's own drawing would cost more than the work it
// reports on. Caption and widget text change at once; only the drawing waits, and it waits no
// longer when anything else draws the label's area, moves, resizes, shows or hides it.
#include "forms/Control.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QShortcut>

#include <functional>

class QLabel;
class QTimer;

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

    // The least time between two drawings of a caption that keeps changing, in milliseconds
    // (10; tests set another).
    static int RedrawInterval();
    static void SetRedrawInterval(int ms);

    QLabel* LabelWidget() const;
    // The text as shown (access key marks taken out).
    QString DisplayText() const;

protected:
    void Attached() override;
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    // Tells when a widget paints a region.
    class PaintWatch : public QObject {
    public:
        std::function<void(const QRegion&)> painting;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;
    };

    void Apply();
    void FocusNext();
    // Keeps the next drawing back until the interval since the last one is over, when the label
    // drew itself less than an interval ago.
    void HoldDrawing();
    void ReleaseDrawing();

    QString m_caption;
    int16_t m_alignment = 0;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    int16_t m_backStyle = 1;
    int16_t m_borderStyle = 0;
    bool m_useMnemonic = true;
    QPointer<QShortcut> m_shortcut;
    // Since the label last drew itself (invalid before its first drawing).
    QElapsedTimer m_drawn;
    bool m_held = false;
    QPointer<QTimer> m_release;
    // While the drawing is held: the widget the label sits on, whose paints of the label's area
    // end the hold.
    PaintWatch m_parentWatch;
    QPointer<QWidget> m_watchedParent;
};

}  // namespace vb::forms
