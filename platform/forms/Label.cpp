/*
 * Shows a caption in a QLabel, underlines its access key and passes the focus on when that key is
 * pressed. Setters that affect text or layout store their value and call Apply, which rebuilds
 * text, alignment, size and shortcut from the stored state. A caption changed soon after a paint
 * is not drawn at once: HoldDrawing switches the widget's updates off and starts a timer, and
 * ReleaseDrawing ends the hold when the timer fires, the parent paints over the label, or the
 * label's place or visibility changes.
 */
#include "forms/Label.h"

#include "forms/AccessKey.h"
#include "forms/ControlCollection.h"
#include "forms/FormBase.h"
#include "vbrt/Error.h"

#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPaintEvent>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace vb::forms {

static const ControlClassRegistration registration(QStringLiteral("VB.Label"),
                                                   [] { return std::make_shared<Label>(); });

namespace {

// In milliseconds and shared by all labels; 0 turns holding off, since any elapsed time reaches
// it.
int redrawInterval = 10;

// The shown text with the access key's letter underlined, as the buttons draw theirs.
QString UnderlinedAt(const QString& shown, qsizetype at)
{
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    // Escaping one character at a time lets `at` count shown characters: in "a<b" with `at` 2 the
    // b is underlined, although the escaped < before it takes four characters.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString c = shown[i] == u'\n' ? QStringLiteral("<br>") : QString(shown[i]).toHtmlEscaped();
        html += i == at ? QStringLiteral("<u>") + c + QStringLiteral("</u>") : c;
    }
    return html + QStringLiteral("</span>");
}

}  // namespace

// A label has no window handle of its own, as in VB.
Label::Label() : Control(new QLabel, QString())
{
    QLabel* l = LabelWidget();
    l->setTextFormat(Qt::PlainText);
    l->setFocusPolicy(Qt::NoFocus);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetClickOnMouseUp(true);
    SetTabStop(false);
    m_parentWatch.painting = [this](const QRegion& region) {
        if (QLabel* label = LabelWidget(); label && region.intersects(label->geometry()))
            ReleaseDrawing();
    };
}

Label::~Label()
{
    // The shortcut belongs to the form's widget, not to the label's, so it could outlive the label
    // and call into it.
    delete m_shortcut.data();
    delete m_release.data();
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(&m_parentWatch);
}

int Label::RedrawInterval()
{
    return redrawInterval;
}

void Label::SetRedrawInterval(int ms)
{
    redrawInterval = std::max(0, ms);
}

bool Label::PaintWatch::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() == QEvent::Paint && painting)
        painting(static_cast<QPaintEvent*>(event)->region());
    return false;
}

QLabel* Label::LabelWidget() const
{
    return static_cast<QLabel*>(Widget());
}

QString Label::DisplayText() const
{
    QString text = m_caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return m_useMnemonic ? WithoutAccessKey(text) : text;
}

void Label::SetCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    Control::SetCaption(caption);
    // Held before Apply, so that the new text does not cause a paint of its own. If Apply then
    // resizes an auto-sized label, the resize event ends the hold at once.
    HoldDrawing();
    Apply();
}

void Label::HoldDrawing()
{
    QLabel* l = LabelWidget();
    if (m_held || !l || !m_drawn.isValid() || !l->isVisible() || !l->updatesEnabled())
        return;
    const qint64 since = m_drawn.elapsed();
    if (since >= redrawInterval)
        return;
    m_held = true;
    l->setUpdatesEnabled(false);
    if (!m_release) {
        m_release = new QTimer(l);
        m_release->setSingleShot(true);
        QObject::connect(m_release, &QTimer::timeout, l, [this] { ReleaseDrawing(); });
    }
    // Waits only for the rest of the interval: painted 4 ms ago with an interval of 10, the label
    // is released in 6 ms. Captions set meanwhile do not restart the timer, so a steady stream of
    // changes still gets drawn.
    m_release->start(static_cast<int>(redrawInterval - since));
    // The label skips its drawing while held: a paint of its parent over the label's area
    // would leave the area without the label.
    if (QWidget* parent = l->parentWidget()) {
        parent->installEventFilter(&m_parentWatch);
        m_watchedParent = parent;
    }
}

void Label::ReleaseDrawing()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_release)
        m_release->stop();
    // Turning updates back on below makes Qt schedule a repaint, so the label shows its latest
    // text.
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(&m_parentWatch);
    m_watchedParent = nullptr;
    // Draws the label as it is now.
    if (QLabel* l = LabelWidget())
        l->setUpdatesEnabled(true);
}

void Label::SetAlignment(int16_t alignment)
{
    // 0 is left, 1 right and 2 centred.
    if (alignment < 0 || alignment > 2)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_alignment = alignment;
    Apply();
}

void Label::SetAutoSize(bool on)
{
    m_autoSize = on;
    Apply();
}

void Label::SetWordWrap(bool on)
{
    m_wordWrap = on;
    Apply();
}

void Label::SetBackStyle(int16_t style)
{
    m_backStyle = style;
    if (QLabel* l = LabelWidget())
        l->setAutoFillBackground(style == 1 && BackColor() != int32_t(0x8000000F));
}

void Label::SetBackColor(int32_t color)
{
    Control::SetBackColor(color);
    if (QLabel* l = LabelWidget())
        l->setAutoFillBackground(m_backStyle == 1);
}

void Label::SetFont(const QFont& font)
{
    Control::SetFont(font);
    if (m_autoSize)
        Apply();
}

void Label::SetBorderStyle(int16_t style)
{
    m_borderStyle = style;
    if (QLabel* l = LabelWidget())
        l->setFrameStyle(style == 1 ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
}

void Label::SetUseMnemonic(bool on)
{
    m_useMnemonic = on;
    Apply();
}

void Label::Attached()
{
    Apply();
}

bool Label::FilterEvent(QObject* watched, QEvent* event)
{
    if (watched != Widget())
        return false;
    switch (event->type()) {
    // No paint arrives while updates are off, so m_drawn runs from the last real drawing.
    case QEvent::Paint: m_drawn.start(); break;
    // A held drawing waits no longer when the label's place or visibility changes.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange: ReleaseDrawing(); break;
    // A font the label takes from its window changes its size too.
    case QEvent::FontChange:
        if (m_autoSize)
            Apply();
        break;
    default: break;
    }
    return false;
}

void Label::Apply()
{
    QLabel* l = LabelWidget();
    if (!l)
        return;
    QString caption = m_caption;
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype at = m_useMnemonic ? AccessKeyIndex(caption) : -1;
    if (at < 0) {
        l->setTextFormat(Qt::PlainText);
        l->setText(DisplayText());
    } else {
        l->setTextFormat(Qt::RichText);
        l->setText(UnderlinedAt(DisplayText(), at));
    }
    Qt::Alignment h = m_alignment == 1 ? Qt::AlignRight : m_alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    l->setAlignment(h | Qt::AlignTop);
    l->setWordWrap(m_wordWrap);
    // Sized after text and wrapping are set, since both measurements depend on them. With wrapping
    // the width stays and only the height follows.
    if (m_autoSize) {
        if (m_wordWrap) {
            l->resize(l->width(), l->heightForWidth(l->width()));
        } else {
            l->resize(l->sizeHint());
        }
    }
    // The access key.
    delete m_shortcut.data();
    // Rebuilt on each call, as the caption may carry another key: "&Name" gives Alt+N. Without a
    // form there is no widget to hold the shortcut, so none is made.
    QKeySequence key = m_useMnemonic ? QKeySequence::mnemonic(m_caption) : QKeySequence();
    if (!key.isEmpty() && Parent()) {
        m_shortcut = new QShortcut(key, Parent()->Widget());
        m_shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(m_shortcut, &QShortcut::activated, m_shortcut, [this] { FocusNext(); });
    }
}

void Label::FocusNext()
{
    FormBase* form = Parent();
    if (!form)
        return;
    const auto& order = form->TabOrder();
    auto self = std::find(order.begin(), order.end(), this);
    if (self == order.end())
        return;
    // Searches from the entry after the label to the end, without wrapping round. Hidden or
    // disabled controls and those that take no focus are passed over: in the order label, frame,
    // text box, the text box gets the focus.
    for (auto it = self + 1; it != order.end(); ++it) {
        QWidget* w = (*it)->Widget();
        if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

}  // namespace vb::forms
