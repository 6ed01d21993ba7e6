/*
 * Compares what the style would draw now with what was last drawn or requested, and drops a slider
 * change that leaves the two equal. Both sliderChange and paintEvent write m_shown, so redraws
 * that start elsewhere also refresh the basis of the comparison.
 */
#include "forms/OwnerDrawScrollBar.h"

#include <QStyleOptionSlider>

namespace vb::forms {

OwnerDrawScrollBar::OwnerDrawScrollBar(Qt::Orientation orientation) : QScrollBar(orientation)
{
}

OwnerDrawScrollBar::Look OwnerDrawScrollBar::CurrentLook() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    static constexpr QStyle::SubControl parts[] = {
        QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddPage,
        QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarFirst,   QStyle::SC_ScrollBarLast,
        QStyle::SC_ScrollBarSlider,  QStyle::SC_ScrollBarGroove,
    };
    Look look;
    for (std::size_t i = 0; i < look.parts.size(); ++i)
        look.parts[i] = style()->subControlRect(QStyle::CC_ScrollBar, &option, parts[i], this);
    look.state = option.state;
    look.active = option.activeSubControls;
    // A step from 0 to 1 in a long range may leave the thumb on the same pixels, yet a style can
    // draw the end arrow differently, so reaching an end counts as part of the look.
    look.atMinimum = option.sliderPosition <= option.minimum;
    look.atMaximum = option.sliderPosition >= option.maximum;
    look.empty = option.minimum == option.maximum;
    return look;
}

void OwnerDrawScrollBar::sliderChange(SliderChange change)
{
    // A hidden bar is drawn whole when it shows; its look is taken then.
    if (!isVisible()) {
        m_shown.reset();
        QScrollBar::sliderChange(change);
        return;
    }
    Look look = CurrentLook();
    // QAbstractSlider has stored the new range or value before this call, so returning here loses
    // nothing but the repaint.
    if (m_shown && *m_shown == look)
        return;
    m_shown = look;
    QScrollBar::sliderChange(change);
}

void OwnerDrawScrollBar::paintEvent(QPaintEvent* event)
{
    m_shown = CurrentLook();
    QScrollBar::paintEvent(event);
}

}  // namespace vb::forms
