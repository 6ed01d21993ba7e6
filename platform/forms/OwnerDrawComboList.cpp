/*
 * Runs a list box whose lines are drawn by the DrawItem handler. The control holds the lines, the
 * selection and the top line, while an OwnerDrawListView supplies the viewport and the scroll
 * bars. Mouse input comes through FilterEvent to the View methods, and a new selection by mouse,
 * key or code goes through SetListIndex, which scrolls it into view and raises Click. Changes of
 * lines, font or border must be followed by UpdateScrollBars, which also keeps the top line in
 * range. Handlers can change the list or remove the control, so the methods that raise events hold
 * it and look at the state again.
 */
#include "forms/OwnerDrawComboList.h"

#include "forms/Constants.h"
#include "forms/ControlCollection.h"
#include "forms/Input.h"
#include "forms/OleColor.h"
#include "forms/OwnerDrawListView.h"
#include "vbrt/Error.h"
#include "win32/Gdi.h"
#include "win32/WindowTable.h"

#include <QApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vb::forms {

namespace {

const ControlClassRegistration registration(u"ODCboLst6TVX.OwnerDrawComboList"_s,
                                            [] { return std::make_shared<OwnerDrawComboList>(); });

}  // namespace

OwnerDrawComboList::OwnerDrawComboList()
    : Control(new OwnerDrawListView(this), u"ListBox"_s), m_view(static_cast<OwnerDrawListView*>(Widget()))
{
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
    m_view->setFrameShape(QFrame::StyledPanel);
    // The item height comes first, because the scroll bars' page is worked out from it.
    UpdateItemHeight();
    UpdateScrollBars();
    win32::SetListBox(hWnd(), this);
}

OwnerDrawComboList::~OwnerDrawComboList()
{
    // Takes back the entry made in the constructor, so that the window handle no longer leads to a
    // destroyed list.
    if (hWnd())
        win32::SetListBox(hWnd(), nullptr);
    if (m_view)
        m_view->Detach();
}

OwnerDrawListView& OwnerDrawComboList::V() const
{
    if (!m_view)
        RaiseRuntime(rt::ObjectNotSet);  // the control was removed
    return *m_view;
}

// --- lines ---

void OwnerDrawComboList::CheckIndex(int32_t index) const
{
    if (index < 0 || index >= ListCount())
        RaiseRuntime(rt::InvalidPropertyArrayIndex);
}

void OwnerDrawComboList::AddItem(const QString& text, int32_t itemData, std::optional<int32_t> index)
{
    int32_t at = ListCount();
    if (index) {
        // An index equal to the count is valid and appends; RemoveItem has no such extra place.
        if (*index < 0 || *index > ListCount())
            RaiseRuntime(rt::InvalidProcedureCall);
        at = *index;
    }
    m_items.insert(m_items.begin() + at, Item{text, itemData});
    if (m_listIndex >= at)
        ++m_listIndex;
    UpdateScrollBars();
    // Only the new line and the lines it pushes down are drawn again, as a list box invalidates
    // them; a line added below the visible ones changes nothing on screen but the scroll bar.
    // A search adds a line per match with a paint in between, so this is the list's whole cost.
    QWidget* viewport = V().viewport();
    const int top = std::max(0, ItemRect(at).top());
    if (top < viewport->height())
        viewport->update(QRect(0, top, viewport->width(), viewport->height() - top));
}

void OwnerDrawComboList::RemoveItem(int32_t index)
{
    if (index < 0 || index >= ListCount())
        RaiseRuntime(rt::InvalidProcedureCall);
    m_items.erase(m_items.begin() + index);
    // Removing the selected line leaves nothing selected, without a Click; removing one above it
    // moves the index down by one.
    if (m_listIndex == index)
        m_listIndex = -1;
    else if (m_listIndex > index)
        --m_listIndex;
    UpdateScrollBars();
    V().viewport()->update();
}

void OwnerDrawComboList::Clear()
{
    m_items.clear();
    m_listIndex = -1;
    m_topIndex = 0;
    UpdateScrollBars();
    V().viewport()->update();
}

QString OwnerDrawComboList::List(int32_t index) const
{
    if (index < 0)
        RaiseRuntime(rt::InvalidPropertyArrayIndex);
    // Reading past the end gives an empty text, while a negative index raises. SetList and
    // ItemData are stricter and raise for both.
    if (index >= ListCount())
        return QString();
    return m_items[static_cast<std::size_t>(index)].text;
}

void OwnerDrawComboList::SetList(int32_t index, const QString& text)
{
    CheckIndex(index);
    m_items[static_cast<std::size_t>(index)].text = text;
    V().viewport()->update(ItemRect(index));
}

int32_t OwnerDrawComboList::ItemData(int32_t index) const
{
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)].data;
}

void OwnerDrawComboList::SetItemData(int32_t index, int32_t data)
{
    CheckIndex(index);
    m_items[static_cast<std::size_t>(index)].data = data;
}

// --- selection and scrolling ---

void OwnerDrawComboList::SetListIndex(int32_t index)
{
    // -1 is accepted and clears the selection.
    if (index < -1 || index >= ListCount())
        RaiseRuntime(rt::InvalidPropertyValue);
    if (index == m_listIndex)
        return;
    const int32_t old = m_listIndex;
    m_listIndex = index;
    if (old >= 0)
        V().viewport()->update(ItemRect(old));
    if (index >= 0) {
        // Scrolling comes before the new line's rectangle is taken, since ItemRect depends on the
        // top line.
        EnsureVisible(index);
        V().viewport()->update(ItemRect(index));
    }
    // Click comes last, so its handler finds the new index and scroll position in place. Clearing
    // the selection raises it too.
    Click();
}

void OwnerDrawComboList::SelectByUser(int32_t index)
{
    if (index >= 0 && index < ListCount())
        SetListIndex(index);
}

int OwnerDrawComboList::FullyVisibleLines() const
{
    // Counts whole lines only: 100 pixels with 16-pixel lines give 6. The result is at least 1, so
    // paging still moves in a viewport lower than one line.
    return std::max(1, V().viewport()->height() / std::max(1, m_itemHeight));
}

void OwnerDrawComboList::EnsureVisible(int32_t index)
{
    const int visible = FullyVisibleLines();
    if (index < m_topIndex)
        SetTopIndex(index);
    else if (index >= m_topIndex + visible)
        SetTopIndex(index - visible + 1);
}

void OwnerDrawComboList::SetTopIndex(int32_t index)
{
    if (index < 0 || (index >= ListCount() && ListCount() > 0))
        RaiseRuntime(rt::InvalidPropertyValue);
    // The last page stays full: with 20 lines and 6 visible, a top index of 17 is accepted but
    // becomes 14. In an empty list any index from 0 up ends as 0.
    const int32_t highest = std::max(0, ListCount() - FullyVisibleLines());
    const int32_t top = std::min(index, highest);
    if (top == m_topIndex)
        return;
    m_topIndex = top;
    // Moving the bar would otherwise bring ViewScrolled to act on it; the counter leaves Scroll to
    // be raised once, below.
    ++m_updatingScrollBars;
    V().verticalScrollBar()->setValue(top);
    --m_updatingScrollBars;
    V().viewport()->update();
    Scroll();
}

void OwnerDrawComboList::SetBorderStyle(int16_t style)
{
    if (style != 0 && style != 1)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_borderStyle = style;
    V().setFrameShape(style ? QFrame::StyledPanel : QFrame::NoFrame);
    // The frame takes room from the viewport, so the number of visible lines may have changed.
    UpdateScrollBars();
}

void OwnerDrawComboList::SetFont(const QFont& font)
{
    Control::SetFont(font);
    UpdateItemHeight();
    UpdateScrollBars();
    V().viewport()->update();
}

void OwnerDrawComboList::UpdateItemHeight()
{
    // The height is kept at 1 or more because Paint and ListBoxItemAt divide by it.
    m_itemHeight = std::max(1, QFontMetrics(V().font()).height() + 1);
}

QRect OwnerDrawComboList::ItemRect(int32_t index) const
{
    const int x = V().horizontalScrollBar()->value();
    const int width = std::max(V().viewport()->width(), m_horizontalExtent);
    return QRect(-x, (index - m_topIndex) * m_itemHeight, width, m_itemHeight);
}

void OwnerDrawComboList::UpdateScrollBars()
{
    // Only what changed is set: a scroll bar takes every step set as a change to draw.
    auto set = [](QScrollBar* bar, int maximum, int page, int single) {
        if (bar->minimum() != 0 || bar->maximum() != maximum)
            bar->setRange(0, maximum);
        if (bar->pageStep() != page)
            bar->setPageStep(page);
        if (bar->singleStep() != single)
            bar->setSingleStep(single);
    };
    // Setting ranges can move a bar's value; the counter keeps ViewScrolled from taking that for
    // scrolling by the user.
    ++m_updatingScrollBars;
    QScrollBar* v = V().verticalScrollBar();
    const int visible = FullyVisibleLines();
    const int32_t highest = std::max(0, ListCount() - visible);
    set(v, highest, visible, 1);
    // A list that became shorter pulls the top line back: 20 lines with 6 visible allow 14, and 10
    // lines allow 4. Scroll is not raised for this.
    if (m_topIndex > highest)
        m_topIndex = highest;
    v->setValue(m_topIndex);
    const int client = V().viewport()->width();
    set(V().horizontalScrollBar(), std::max(0, m_horizontalExtent - client), std::max(1, client),
        std::max(1, m_itemHeight / 2));
    --m_updatingScrollBars;
}

void OwnerDrawComboList::ViewScrolled()
{
    if (m_updatingScrollBars)
        return;
    const int32_t top = V().verticalScrollBar()->value();
    if (top != m_topIndex) {
        m_topIndex = top;
        Scroll();
    }
}

// --- painting ---

void OwnerDrawComboList::Paint(QPainter& painter, const QRect& area)
{
    // A DrawItem handler may remove the control or its view. The first pointer keeps the control
    // until painting ends, the second lets the loop see that the view is gone.
    std::shared_ptr<Control> self = weak_from_this().lock();
    QPointer<OwnerDrawListView> view = m_view;
    painter.setFont(V().font());
    const win32::HDC dc = win32::CreateDCForPainter(&painter);
    if (!dc)
        return;
    // While this is above 0, ListBoxSetHorizontalExtent puts off its scroll bar update.
    ++m_painting;
    const bool enabled = V().isEnabled();
    const bool focused = V().hasFocus();
    auto draw = [&](int32_t index, const QRect& r, bool selected, bool focus) {
        // A handler's error must not cross the paint event; it stays in Err.
        if (!Try([&] {
                DrawItem(index, dc, selected, enabled, r.left(), r.top(), r.right() + 1, r.bottom() + 1, focus);
            }))
            qWarning().noquote() << "DrawItem:" << Err().Description;
    };
    // An empty list with the focus still calls the handler once, with index -1, so that it can
    // show the focus.
    if (m_items.empty()) {
        if (focused)
            draw(-1, ItemRect(0), false, true);
    } else {
        // Reaches past the partly visible bottom line: 100 pixels with 16-pixel lines give the top
        // line plus 7. Lines outside the area to paint are skipped in the loop.
        const int32_t last =
            std::min<int32_t>(ListCount() - 1, m_topIndex + V().viewport()->height() / m_itemHeight + 1);
        for (int32_t i = m_topIndex; i <= last && view; ++i) {
            const QRect r = ItemRect(i);
            if (!r.intersects(area))
                continue;
            draw(i, r, i == m_listIndex, focused && i == m_listIndex);
            if (i >= ListCount())
                break;  // a handler removed lines
        }
    }
    --m_painting;
    win32::DeleteDC(dc);
}

// --- input ---

void OwnerDrawComboList::ViewMousePress(QMouseEvent& event)
{
    // Holds the control until this method returns, as the MouseDown or Click handler may remove
    // it.
    std::shared_ptr<Control> self = weak_from_this().lock();
    const QPoint p = event.position().toPoint();
    MouseDown(VbButton(event.button()), VbShift(event.modifiers()), float(p.x()), float(p.y()));
    if (event.button() == Qt::LeftButton) {
        // Set for the left button only; from here ViewMouseMove lets the selection follow the
        // mouse until the button is released.
        m_dragging = true;
        SelectByUser(ListBoxItemAt(p));
    }
}

void OwnerDrawComboList::ViewMouseRelease(QMouseEvent& event)
{
    std::shared_ptr<Control> self = weak_from_this().lock();
    if (event.button() == Qt::LeftButton)
        m_dragging = false;
    const QPoint p = event.position().toPoint();
    MouseUp(VbButton(event.button()), VbShift(event.modifiers()), float(p.x()), float(p.y()));
}

void OwnerDrawComboList::ViewMouseMove(QMouseEvent& event)
{
    std::shared_ptr<Control> self = weak_from_this().lock();
    const QPoint p = event.position().toPoint();
    MouseMove(VbButtons(event.buttons()), VbShift(event.modifiers()), float(p.x()), float(p.y()));
    // The button is tested as well as the flag, so a release that did not arrive here does not
    // leave the selection following the mouse.
    if (m_dragging && (event.buttons() & Qt::LeftButton) && ListCount() > 0) {
        // Outside the viewport the nearest edge counts. With 100 pixels and 16-pixel lines, y 150
        // becomes 99 and hits the seventh line, which is only partly visible, so selecting it
        // scrolls the list by one.
        const int clampedY = std::clamp(p.y(), 0, V().viewport()->height() - 1);
        int32_t index = ListBoxItemAt(QPoint(0, clampedY));
        // Below the last line of a short list, the last line is taken.
        if (index < 0)
            index = ListCount() - 1;
        SelectByUser(index);
    }
}

void OwnerDrawComboList::ViewDoubleClick(QMouseEvent& event)
{
    std::shared_ptr<Control> self = weak_from_this().lock();
    const QPoint p = event.position().toPoint();
    // The second press of a double click: it selects as a press does, then DblClick follows.
    MouseDown(VbButton(event.button()), VbShift(event.modifiers()), float(p.x()), float(p.y()));
    if (event.button() != Qt::LeftButton)
        return;
    m_dragging = true;
    const int32_t index = ListBoxItemAt(p);
    SelectByUser(index);
    // The line was found before the selection raised Click, and a double click below the last line
    // raises no DblClick.
    if (index >= 0)
        DblClick();
}

bool OwnerDrawComboList::ViewKey(QKeyEvent& event)
{
    // With no lines the key is reported as not handled; the clamp below also needs at least one
    // line.
    if (ListCount() == 0)
        return false;
    const int32_t page = FullyVisibleLines();
    const int32_t current = m_listIndex;
    int32_t target;
    switch (event.key()) {
    case Qt::Key_Up: target = current < 0 ? 0 : current - 1; break;
    case Qt::Key_Down: target = current + 1; break;
    case Qt::Key_PageUp: target = current < 0 ? 0 : current - page + 1; break;
    case Qt::Key_PageDown: target = current < 0 ? 0 : current + page - 1; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = ListCount() - 1; break;
    default: return false;
    }
    std::shared_ptr<Control> self = weak_from_this().lock();
    SelectByUser(std::clamp<int32_t>(target, 0, ListCount() - 1));
    return true;
}

bool OwnerDrawComboList::FilterEvent(QObject* watched, QEvent* event)
{
    // Mouse input counts only in the client area, in its pixels, and is raised by this
    // control itself; the frame has none, and the scroll bars' input is theirs alone (the
    // non-client area of a list box).
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: break;
    default: return false;
    }
    auto& me = *static_cast<QMouseEvent*>(event);
    // Mouse events for the view itself, outside its viewport, are swallowed, as are those that
    // arrive once the view is gone.
    if (!m_view || watched == static_cast<QObject*>(m_view.data()))
        return true;
    if (watched == m_view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: ViewMousePress(me); break;
        case QEvent::MouseButtonRelease: ViewMouseRelease(me); break;
        case QEvent::MouseButtonDblClick: ViewDoubleClick(me); break;
        default: ViewMouseMove(me); break;
        }
        // An accepted event is not passed on to the parent widget.
        me.accept();
        return true;
    }
    // The other widgets, such as the scroll bars, get the event directly; returning true then
    // keeps it from being delivered a second time.
    static_cast<QObject*>(watched)->event(event);
    return true;
}

// --- the list-box window ---

int OwnerDrawComboList::ListBoxCount() const
{
    return ListCount();
}

QSize OwnerDrawComboList::ListBoxClientSize() const
{
    return V().viewport()->size();
}

int OwnerDrawComboList::ListBoxItemAt(QPoint clientPos) const
{
    // Needs its own test, because integer division rounds toward zero: -5 / 16 is 0 and would hit
    // the top line.
    if (clientPos.y() < 0)
        return -1;
    const int32_t index = m_topIndex + clientPos.y() / m_itemHeight;
    return index < ListCount() ? index : -1;
}

void OwnerDrawComboList::ListBoxSetHorizontalExtent(int pixels)
{
    m_horizontalExtent = std::max(0, pixels);
    // A line's handler sets the extent while the list paints; the scroll bar may not change
    // the client area under the painter.
    if (m_painting)
        V().UpdateScrollBarsLater();
    else
        UpdateScrollBars();
    V().viewport()->update();
}

int OwnerDrawComboList::ListBoxHorizontalExtent() const
{
    return m_horizontalExtent;
}

}  // namespace vb::forms
