/*
 * Passes the viewport's painting, mouse, key, resize and scroll events to the list control that
 * owns the view. The widget can outlive that control, so each handler tests m_owner before using
 * it. Mouse events are accepted with or without an owner, while keys the owner does not use go on
 * to the scroll area. Line positions and selection live in the owner; the view keeps no copy of
 * them.
 */
#include "forms/OwnerDrawListView.h"

#include "forms/OwnerDrawComboList.h"
#include "forms/OwnerDrawScrollBar.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace vb::forms {

OwnerDrawListView::OwnerDrawListView(OwnerDrawComboList* owner) : m_owner(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    // The viewport refuses the focus so that keys reach keyPressEvent of the view itself.
    viewport()->setFocusPolicy(Qt::NoFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    // The scroll area takes ownership of both bars and deletes them.
    setVerticalScrollBar(new OwnerDrawScrollBar(Qt::Vertical));
    setHorizontalScrollBar(new OwnerDrawScrollBar(Qt::Horizontal));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void OwnerDrawListView::UpdateScrollBarsLater()
{
    // Changing a bar's range or visibility during a paint could resize the viewport under the
    // painter, so the call waits in the event queue. Qt drops it if the view is destroyed first,
    // and m_owner is read when it runs, so a Detach in between counts.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_owner)
                m_owner->UpdateScrollBars();
        },
        Qt::QueuedConnection);
}

void OwnerDrawListView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    if (m_owner)
        m_owner->Paint(painter, event->rect());
}

void OwnerDrawListView::mousePressEvent(QMouseEvent* event)
{
    if (m_owner)
        m_owner->ViewMousePress(*event);
    event->accept();
}

void OwnerDrawListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_owner)
        m_owner->ViewMouseRelease(*event);
    event->accept();
}

void OwnerDrawListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_owner)
        m_owner->ViewDoubleClick(*event);
    event->accept();
}

void OwnerDrawListView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_owner)
        m_owner->ViewMouseMove(*event);
    event->accept();
}

void OwnerDrawListView::keyPressEvent(QKeyEvent* event)
{
    if (m_owner && m_owner->ViewKey(*event)) {
        event->accept();
        return;
    }
    // The scroll area scrolls on page and arrow keys, and ignores other keys so that the parent
    // gets them.
    QAbstractScrollArea::keyPressEvent(event);
}

void OwnerDrawListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_owner)
        m_owner->UpdateScrollBars();
}

void OwnerDrawListView::scrollContentsBy(int, int)
{
    // The owner hears of the new bar position first, so the repaint requested below already shows
    // the new lines. The distances are unused because the whole viewport is drawn again.
    if (m_owner)
        m_owner->ViewScrolled();
    viewport()->update();
}

void OwnerDrawListView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void OwnerDrawListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void OwnerDrawListView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        viewport()->update();
}

}  // namespace vb::forms
