/*
 * Ties a Qt widget to its control: properties are passed on to the widget, and the widget's events
 * are turned into the control's events. One Filter object sits on the widget and its parts and
 * sends each event to HandleEvent, which passes mouse, key, focus and drop events to their own
 * methods. The widget property "vbControl" names the control a window belongs to, and "vbInputOf"
 * marks the widgets whose mouse and drop events count. Handlers may remove the control while it is
 * handling an event, so HandleEvent holds a KeepAlive and the window and filter are deleted later,
 * not at once. Without a widget, the control keeps its properties in fields.
 */
#include "forms/Control.h"

#include "forms/Constants.h"
#include "forms/ControlCollection.h"
#include "forms/DataObject.h"
#include "forms/FormBase.h"
#include "forms/Input.h"
#include "forms/OleColor.h"
#include "vbrt/Error.h"
#include "win32/WindowTable.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QChildEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPalette>
#include <QResizeEvent>
#include <QWidget>

namespace vb::forms {

namespace {

// The control a widget stands for, if any.
Control* ControlOf(const QWidget* w)
{
    // A widget without the property gives null. The pointer travels as void*, so it must be stored
    // from a Control* and read back as one.
    return static_cast<Control*>(w->property("vbControl").value<void*>());
}

}  // namespace

// A separate QObject, so that it can outlive the control by a moment; m_owner is null from then on
// and events pass through untouched.
class Control::Filter : public QObject {
public:
    explicit Filter(Control* owner) : m_owner(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_owner)
            return false;
        return m_owner->HandleEvent(watched, event);
    }
    Control* m_owner;
};

Control::Control(QWidget* widget, const QString& windowClass) : m_widget(widget)
{
    if (!widget)
        return;
    widget->setProperty("vbControl", QVariant::fromValue<void*>(this));
    if (!windowClass.isEmpty())
        win32::RegisterWindow(widget, windowClass);
    // Has to exist before WatchInput, which does nothing without a filter.
    m_filter = std::make_unique<Filter>(this);
    m_enabled = widget->isEnabled();
    WatchInput(widget);
}

Control::~Control()
{
    if (m_filter) {
        m_filter->m_owner = nullptr;
        // The filter may be on the stack of its own eventFilter (a handler removed the control).
        m_filter.release()->deleteLater();
    }
    ReleaseWindow();
}

void Control::ReleaseWindow()
{
    QWidget* w = m_widget.data();
    // Cleared first, so that a second call returns at once and anything that runs during the
    // teardown finds a control without a window.
    m_widget.clear();
    if (!w)
        return;
    w->setProperty("vbControl", QVariant());
    // The handle is looked up from the widget, so it has to be given back while the widget still
    // exists.
    if (win32::HWND h = win32::HandleFromWidget(w))
        win32::UnregisterWindow(h);
    // No more events from the window or its parts reach the control.
    w->blockSignals(true);
    for (QObject* o : w->findChildren<QObject*>())
        o->blockSignals(true);
    // Applies when the window goes but the control lives on. Coming from the destructor, the
    // filter has already been let go and has no owner.
    if (m_filter) {
        w->removeEventFilter(m_filter.get());
        for (QWidget* child : w->findChildren<QWidget*>())
            child->removeEventFilter(m_filter.get());
    }
    w->hide();
    w->setParent(nullptr);
    // Deleted later because the call may come from a handler of one of this widget's own events.
    w->deleteLater();
}

// Names a widget as a source of mouse and drop events for this control, and watches it and its
// parts for keys. Mouse tracking is needed for moves with no button held.
void Control::WatchInput(QWidget* w)
{
    if (!w || !m_filter)
        return;
    w->setProperty("vbInputOf", QVariant::fromValue<void*>(this));
    w->setMouseTracking(true);
    WatchKeys(w);
}

void Control::WatchKeys(QWidget* w)
{
    // Every part of the control takes keys for it, down to widgets its parts make later; the
    // windows of other controls inside a container are theirs.
    if (Control* owner = ControlOf(w); owner && owner != this)
        return;
    // A widget can come here more than once, by WatchInput and again by ChildPolished; it still
    // holds the filter only once.
    w->removeEventFilter(m_filter.get());
    w->installEventFilter(m_filter.get());
    for (QObject* child : w->children())
        if (child->isWidgetType())
            WatchKeys(static_cast<QWidget*>(child));
}

win32::HWND Control::hWnd() const
{
    return m_widget ? win32::HandleFromWidget(m_widget) : 0;
}

QWidget* Control::ClientWidget(Control& /*child*/)
{
    return m_widget.data();
}

// The widget this control's window belongs in: the container's client widget, otherwise the
// form's, or null when the control has neither.
QWidget* Control::ContainerWidget()
{
    if (m_container)
        return m_container->ClientWidget(*this);
    return m_parent ? m_parent->Widget() : nullptr;
}

// Null puts the control directly on the form. All checks come before the first change, so a
// refused container leaves everything as it was.
void Control::SetContainer(Control* container)
{
    if (container == m_container)
        return;
    if (container) {
        if (!container->IsContainer() || container->Parent() != m_parent || container == this)
            RaiseRuntime(rt::InvalidProcedureCall);
        // Walks up from the new container to refuse a circle: with A inside B, putting B into A
        // meets B on the way up and raises.
        for (Control* c = container; c; c = c->Container())
            if (c == this)
                RaiseRuntime(rt::InvalidProcedureCall);
    }
    if (m_container)
        m_container->ChildRemoved(*this);
    m_container = container;
    if (m_widget) {
        // setParent hides the widget and moves it to the origin of its new parent, so position and
        // visibility are set again. The coordinates stay the same numbers, now measured in the new
        // container.
        QPoint at = m_widget->pos();
        m_widget->setParent(ContainerWidget());
        m_widget->move(at);
        if (m_widget->parentWidget())
            m_widget->setVisible(m_visible);
    }
    if (m_container)
        m_container->ChildAdded(*this);
    if (m_parent)
        m_parent->ApplyTabOrder();
}

QString Control::Caption() const
{
    return m_caption;
}

void Control::SetCaption(const QString& caption)
{
    m_caption = caption;
    if (m_widget)
        m_widget->setWindowTitle(caption);
}

bool Control::Enabled() const
{
    // The control's own setting; Qt's isEnabled would also be false when only a parent is
    // disabled.
    return m_enabled;
}

void Control::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_widget)
        m_widget->setEnabled(enabled);
}

bool Control::Visible() const
{
    // The control's own setting; Qt's isVisible stays false until the whole window is on screen.
    return m_visible;
}

void Control::SetVisible(bool visible)
{
    m_visible = visible;
    // A control not placed yet has no container: it shows when it is placed.
    if (m_widget && m_widget->parentWidget())
        m_widget->setVisible(visible);
}

QString Control::ToolTipText() const
{
    return m_widget ? m_widget->toolTip() : QString();
}

void Control::SetToolTipText(const QString& text)
{
    if (m_widget)
        m_widget->setToolTip(text);
}

// The index is not stored but is the control's place in the form's tab order, so it shifts when
// other controls move. Without a form, or when not in the order, it is 0.
int16_t Control::TabIndex() const
{
    if (!m_parent)
        return 0;
    const auto& order = m_parent->m_tabOrder;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == this)
            return static_cast<int16_t>(i);
    return 0;
}

void Control::SetTabIndex(int16_t index)
{
    if (index < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    if (m_parent)
        m_parent->MoveInTabOrder(*this, index);
}

void Control::SetTabStop(bool tabStop)
{
    m_tabStop = tabStop;
    // Without a tab stop the control can still be focused by a click. A widget that takes no focus
    // at all is left that way.
    if (m_widget && m_widget->focusPolicy() != Qt::NoFocus)
        m_widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// With a widget, the position is read back from whole pixels, so a value set in twips may return
// rounded. A windowless control returns exactly what was set.
int32_t Control::Left() const
{
    return m_widget ? TwipsFromPixels(m_widget->x()) : m_windowless.left;
}

int32_t Control::Top() const
{
    return m_widget ? TwipsFromPixels(m_widget->y()) : m_windowless.top;
}

int32_t Control::Width() const
{
    return m_widget ? TwipsFromPixels(m_widget->width()) : m_windowless.width;
}

int32_t Control::Height() const
{
    return m_widget ? TwipsFromPixels(m_widget->height()) : m_windowless.height;
}

void Control::SetLeft(int32_t twips)
{
    Move(twips);
}

void Control::SetTop(int32_t twips)
{
    // The current left goes from pixels to twips and back again, so the two conversions must agree
    // on whole pixels or the control would creep with each call.
    Move(Left(), twips);
}

void Control::SetWidth(int32_t twips)
{
    Move(Left(), Top(), twips);
}

void Control::SetHeight(int32_t twips)
{
    Move(Left(), Top(), Width(), twips);
}

void Control::Move(int32_t left, std::optional<int32_t> top, std::optional<int32_t> width,
                   std::optional<int32_t> height)
{
    // Tested before anything is stored or moved; negative positions are allowed, negative sizes
    // are not.
    if ((width && *width < 0) || (height && *height < 0))
        RaiseRuntime(rt::InvalidPropertyValue);
    if (!m_widget) {
        m_windowless.left = left;
        if (top)
            m_windowless.top = *top;
        if (width)
            m_windowless.width = *width;
        if (height)
            m_windowless.height = *height;
        return;
    }
    // Arguments left out keep their present pixel values, with no conversion.
    QRect g = m_widget->geometry();
    int x = PixelsFromTwips(left);
    int y = top ? PixelsFromTwips(*top) : g.y();
    int w = width ? PixelsFromTwips(*width) : g.width();
    int h = height ? PixelsFromTwips(*height) : g.height();
    m_widget->setGeometry(x, y, w, h);
    // A window that is not on screen yet still learns its new size at once, as in Windows
    // (Qt would only tell it when it is shown).
    if (!m_widget->isVisible() && QSize(w, h) != g.size()) {
        QResizeEvent e(QSize(w, h), g.size());
        QApplication::sendEvent(m_widget, &e);
        // Changing the geometry of a hidden widget leaves a resize pending. With the mark cleared,
        // Qt does not send the same resize again when the widget is shown.
        m_widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

QFont Control::Font() const
{
    return m_widget ? m_widget->font() : m_font;
}

void Control::SetFont(const QFont& font)
{
    m_font = font;
    if (m_widget)
        m_widget->setFont(font);
}

void Control::SetMousePointer(int16_t pointer)
{
    m_mousePointer = pointer;
    if (!m_widget)
        return;
    // The default pointer removes the widget's own cursor, so it shows its parent's again.
    if (pointer == vbDefault)
        m_widget->unsetCursor();
    else if (pointer == vbCustom)
        m_widget->setCursor(m_mouseIcon);
    else
        m_widget->setCursor(QCursor(CursorShapeOf(pointer)));
}

void Control::SetMouseIcon(const QCursor& cursor)
{
    m_mouseIcon = cursor;
    // The icon is kept even while another pointer is in use, so icon and pointer can be set in
    // either order.
    if (m_widget && m_mousePointer == vbCustom)
        m_widget->setCursor(m_mouseIcon);
}

void Control::SetOLEDropMode(int16_t mode)
{
    if (mode < vbOLEDropNone || mode > vbOLEDropAutomatic)
        RaiseRuntime(rt::InvalidPropertyValue);
    m_oleDropMode = mode;
    if (m_widget)
        m_widget->setAcceptDrops(mode != vbOLEDropNone);
}

void Control::SetBackColor(int32_t color)
{
    m_backColor = color;
    if (!m_widget)
        return;
    QPalette p = m_widget->palette();
    QColor c = ColorFromOle(color);
    // Widgets paint their background from different palette roles, edit fields from Base and
    // buttons from Button, so all three get the colour.
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    m_widget->setPalette(p);
    // Without this, a plain child widget would let its parent's background show through.
    m_widget->setAutoFillBackground(true);
}

void Control::SetForeColor(int32_t color)
{
    m_foreColor = color;
    if (!m_widget)
        return;
    QPalette p = m_widget->palette();
    QColor c = ColorFromOle(color);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    m_widget->setPalette(p);
}

void Control::SetFocus()
{
    // Qt's effective state is asked here, so a visible, enabled control on a window not yet shown,
    // or inside a disabled container, raises too.
    if (!m_widget || !m_widget->isVisible() || !m_widget->isEnabled())
        RaiseRuntime(rt::InvalidProcedureCall);
    m_widget->setFocus(Qt::OtherFocusReason);
}

void Control::Refresh()
{
    // repaint draws before it returns, while update would wait for the event loop.
    if (m_widget)
        m_widget->repaint();
}

void Control::ZOrder(int16_t position)
{
    if (!m_widget)
        return;
    if (position == 0)
        m_widget->raise();
    else
        m_widget->lower();
}

// Holds shared ownership of the control and its form until the returned value goes out of scope.
// The control part is empty if no shared_ptr owns the control, so users of it test it first.
Control::Alive Control::KeepAlive()
{
    Alive a;
    a.control = weak_from_this().lock();
    if (m_parent)
        a.window = m_parent->weak_from_this().lock();
    return a;
}

bool Control::FilterEvent(QObject* /*watched*/, QEvent* /*event*/)
{
    return false;
}

// Returning true keeps the event from the widget; false lets the widget handle it as well.
// FilterEvent comes first and can take any event before the cases below see it.
bool Control::HandleEvent(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !m_widget)
        return false;
    // Keeps this control and its window alive while their handlers run.
    Alive alive = KeepAlive();
    if (FilterEvent(watched, event))
        return true;

    switch (event->type()) {
    // Waits for the polish rather than ChildAdded, because at that point the child may not be
    // fully constructed.
    case QEvent::ChildPolished: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            WatchKeys(static_cast<QWidget*>(child));
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return HandleMouse(*w, *static_cast<QMouseEvent*>(event), alive);
    case QEvent::KeyPress: return HandleKeyPress(*w, *static_cast<QKeyEvent*>(event), alive);
    case QEvent::KeyRelease:
        if (m_replaying || w != QApplication::focusWidget())
            return false;  // a key passed up from a child: handled where it arose
        return RaiseKeyUp(*static_cast<QKeyEvent*>(event), m_parent);
    case QEvent::FocusIn:
    case QEvent::FocusOut: HandleFocus(*w, event->type() == QEvent::FocusIn); return false;
    case QEvent::Resize:
        // Only the control's own window counts; parts resize with its layout and must not be
        // reported.
        if (w == m_widget)
            Resized();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (!TakesInputFrom(*w) || m_oleDropMode == vbOLEDropNone)
            return false;
        // Enter and move must both be accepted, or Qt would not deliver the drop. A drag enter
        // event derives from the move event, so one cast serves both.
        static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop:
        if (!TakesInputFrom(*w) || m_oleDropMode == vbOLEDropNone)
            return false;
        HandleDrop(*w, *static_cast<QDropEvent*>(event));
        return true;
    default: return false;
    }
}

bool Control::TakesInputFrom(const QWidget& w) const
{
    // Mouse and drops: only the widgets the control named (WatchInput).
    return w.property("vbInputOf").value<void*>() == this;
}

bool Control::RepeatsLastMouseEvent(const QMouseEvent& event)
{
    // A mouse event that one part ignored goes on to the part's parent (as a copy with the
    // same time and screen position): it counts once per control.
    QPoint global = event.globalPosition().toPoint();
    // Events with a time of 0 are never taken for repeats, since such events could not be told
    // apart by time.
    if (event.timestamp() == m_lastMouseTime && event.type() == m_lastMouseType && global == m_lastMousePos &&
        event.timestamp() != 0)
        return true;
    m_lastMousePos = global;
    m_lastMouseTime = event.timestamp();
    m_lastMouseType = event.type();
    return false;
}

// Looks from the deepest widget under the pointer up to w. Over a control inside a container, the
// event belongs to that control, even if it ignored it and Qt passed it up.
bool Control::FromOtherControl(const QWidget& w, const QPoint& pos) const
{
    for (QWidget* c = w.childAt(pos); c && c != &w; c = c->parentWidget()) {
        Control* owner = ControlOf(c);
        if (owner && owner != this)
            return true;
    }
    return false;
}

QPointF Control::TwipsAt(const QWidget& w, const QPointF& pos) const
{
    // A part reports positions relative to itself, so they are mapped to the control's window
    // first: 5 pixels into a part that starts at 20 counts as 25, then converted to twips.
    QPointF p = (&w == m_widget) ? pos : QPointF(w.mapTo(m_widget, pos.toPoint()));
    return p * TwipsPerPixel;
}

bool Control::HandleMouse(QWidget& w, const QMouseEvent& event, const Alive& alive)
{
    // The repeat test stores the event it sees, so it must come second: an event from an unmarked
    // widget would otherwise be remembered as already handled.
    if (!TakesInputFrom(w) || RepeatsLastMouseEvent(event))
        return false;
    const QPoint pos = event.position().toPoint();
    if (FromOtherControl(w, pos))
        return false;
    // Moving off the widget before letting go cancels the click: the position has to be inside it.
    const bool mayClick = m_clickOnMouseUp && w.rect().contains(pos) && alive.control;
    RaiseMouse(event, TwipsAt(w, event.position()), mayClick);
    return false;
}

bool Control::HandleKeyPress(QWidget& w, const QKeyEvent& event, const Alive& alive)
{
    if (m_replaying || &w != QApplication::focusWidget())
        return false;  // a key passed up from a child: handled where it arose
    // Taken before the handlers run, since they may detach the control from its form.
    FormBase* form = m_parent;
    const TypedKey key = RaiseKeyPress(event, form);
    if (key.eaten)
        return true;
    if (key.ascii != key.typed && alive.control && m_widget) {
        // A handler changed the character: the control receives the new one instead.
        QString replaced(QChar(static_cast<char16_t>(static_cast<uint16_t>(key.ascii))));
        // If a handler turns "a" (97) into "A" (65), the original event is swallowed and this one
        // delivers "A". Its key code is 0, so the widget goes by the text alone.
        QKeyEvent again(QEvent::KeyPress, 0, event.modifiers(), replaced, event.isAutoRepeat());
        // The new event passes through this same filter; the flag keeps it from raising the key
        // events a second time.
        m_replaying = true;
        QApplication::sendEvent(&w, &again);
        m_replaying = false;
        return true;
    }
    // The form gets the key for its dialog handling only if no handler ate or changed it and the
    // control still exists.
    return form && alive.control && form->DialogKey(event.key(), this);
}

void Control::HandleFocus(const QWidget& w, bool in)
{
    // The widget that takes the focus for the control (a focus proxy, as a text box's editor).
    QWidget* target = m_widget;
    // Follows the chain of proxies to its end. Only that widget's focus changes are reported, so
    // the control raises one event although several of its parts are watched.
    while (target->focusProxy())
        target = target->focusProxy();
    if (&w != target)
        return;
    if (in)
        GotFocus();
    else
        LostFocus();
}

void Control::HandleDrop(const QWidget& w, QDropEvent& event)
{
    DataObject data(*event.mimeData());
    // Starts with what the source offers, as bits: copy 1, move 2, both 3.
    int32_t effect = 0;
    if (event.possibleActions() & Qt::CopyAction)
        effect |= vbDropEffectCopy;
    if (event.possibleActions() & Qt::MoveAction)
        effect |= vbDropEffectMove;
    QPointF p = TwipsAt(w, event.position());
    OLEDragDrop(data, effect, VbButtons(event.buttons()), VbShift(event.modifiers()), float(p.x()), float(p.y()));
    // The effect is read again after the handler has run. Move is tested first, so 3 gives a move,
    // 1 a copy and 0 no action.
    event.setDropAction(effect & vbDropEffectMove   ? Qt::MoveAction
                        : effect & vbDropEffectCopy ? Qt::CopyAction
                                                    : Qt::IgnoreAction);
    event.accept();
}

}  // namespace vb::forms
