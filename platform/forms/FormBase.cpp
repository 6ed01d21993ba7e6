#include "forms/FormBase.h"

#include "forms/CommandButton.h"
#include "forms/Constants.h"
#include "forms/Control.h"
#include "forms/Input.h"
#include "forms/Menu.h"
#include "vbrt/Error.h"
#include "win32/WindowFunctions.h"
#include "win32/WindowTable.h"

#include <QApplication>
#include <QFont>
#include <QStringList>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>

namespace vb::forms {

namespace {

Control* ControlOf(const QWidget* w)
{
    return static_cast<Control*>(w->property("vbControl").value<void*>());
}

// CR LF stands first in the pattern so that it counts as one break: a CR LF b gives two lines, not
// three.
QStringList LinesOf(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

}  // namespace

// The filter can outlive the form until the event loop deletes it, so DestroyWindow clears m_owner
// and eventFilter checks it first.
class FormBase::WindowFilter : public QObject {
public:
    explicit WindowFilter(FormBase* owner) : m_owner(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_owner || watched != m_owner->m_window.data())
            return false;
        return m_owner->HandleWindowEvent(event);
    }
    FormBase* m_owner;
};

namespace {

// Windows ask for SimSun (宋体), the Chinese system font, which Linux rarely has: both names
// fall back to the installed CJK faces, so Chinese and Latin text show at the size asked for.
void SubstituteChineseSystemFont()
{
    static const bool done = [] {
        const QStringList faces{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};
        QFont::insertSubstitutions(QStringLiteral("SimSun"), faces);
        QFont::insertSubstitutions(QStringLiteral("宋体"), faces);
        return true;
    }();
    (void)done;
}

}  // namespace

FormBase::FormBase(const QString& windowClass) : Controls(*this), m_windowClass(windowClass)
{
    SubstituteChineseSystemFont();
}

FormBase::~FormBase()
{
    DestroyWindow();
}

// Even reading a property such as Caption comes through here and can create the window. If
// EnsureWindow leaves none, ObjectNotSet is raised instead of returning null.
QWidget* FormBase::Widget()
{
    if (!m_window)
        EnsureWindow();
    if (!m_window)
        RaiseRuntime(rt::ObjectNotSet);
    return m_window.data();
}

win32::HWND FormBase::hWnd()
{
    return win32::HandleFromWidget(Widget());
}

void FormBase::EnsureWindow()
{
    InstallWindow(CreateWindow());
}

QWidget* FormBase::CreateWindow()
{
    return new QWidget(nullptr);
}

void FormBase::InstallWindow(QWidget* w)
{
    if (!w)
        return;
    m_window = w;
    win32::RegisterWindow(w, m_windowClass);
    m_filter = std::make_unique<WindowFilter>(this);
    w->installEventFilter(m_filter.get());
    w->setMouseTracking(true);
    w->setFocusPolicy(Qt::ClickFocus);
}

void FormBase::DestroyWindow()
{
    if (m_window)
        m_window->hide();  // first, so that removing the controls moves no focus around
    Controls.Clear();
    m_tabOrder.clear();
    m_defaultButton = nullptr;
    m_cancelButton = nullptr;
    // This may run inside the filter's own eventFilter, for instance when a Click handler unloads
    // the form, so the filter is cut off now and deleted later from the event loop.
    if (m_filter) {
        m_filter->m_owner = nullptr;
        m_filter.release()->deleteLater();
    }
    // m_window is emptied before the old widget goes, so Widget() cannot return it again. The
    // widget may also be handling an event, hence deleteLater.
    QWidget* w = m_window.data();
    m_window.clear();
    if (!w)
        return;
    if (win32::HWND h = win32::HandleFromWidget(w))
        win32::UnregisterWindow(h);
    w->hide();
    w->deleteLater();
}

QString FormBase::Caption()
{
    return Widget()->windowTitle();
}

void FormBase::SetCaption(const QString& caption)
{
    Widget()->setWindowTitle(caption);
}

bool FormBase::Enabled()
{
    return !Widget()->testAttribute(Qt::WA_ForceDisabled);
}

void FormBase::SetEnabled(bool enabled)
{
    Widget()->setEnabled(enabled);
}

QFont FormBase::Font()
{
    return Widget()->font();
}

void FormBase::SetFont(const QFont& font)
{
    Widget()->setFont(font);
}

int32_t FormBase::ScaleWidth()
{
    return TwipsFromPixels(Widget()->width());
}

int32_t FormBase::ScaleHeight()
{
    return TwipsFromPixels(Widget()->height());
}

void FormBase::SetClientSize(int32_t width, int32_t height)
{
    if (width < 0 || height < 0)
        RaiseRuntime(rt::InvalidPropertyValue);
    ResizeWindow(QSize(PixelsFromTwips(width), PixelsFromTwips(height)));
}

void FormBase::ResizeWindow(QSize size)
{
    QWidget* w = Widget();
    QSize old = w->size();
    // Equal minimum and maximum sizes mark a fixed window. A plain resize would be held to the old
    // size, so both limits move.
    if (w->minimumSize() == w->maximumSize())
        w->setFixedSize(size);
    else
        w->resize(size);
    // Qt holds back a hidden widget's resize event until it is shown. Sending it now passes
    // through the filter and raises Resize at once; clearing the pending flag stops a second one
    // on show. An unchanged size raises nothing.
    if (!w->isVisible() && w->size() != old) {
        QResizeEvent e(w->size(), old);
        QApplication::sendEvent(w, &e);
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

void FormBase::SetMousePointer(int16_t pointer)
{
    m_mousePointer = pointer;
    QWidget* w = Widget();
    if (pointer == vbDefault)
        w->unsetCursor();
    else if (pointer == vbCustom)
        w->setCursor(m_mouseIcon);
    else
        w->setCursor(CursorShapeOf(pointer));
}

void FormBase::SetMouseIcon(const QCursor& cursor)
{
    m_mouseIcon = cursor;
    if (m_mousePointer == vbCustom)
        Widget()->setCursor(cursor);
}

Control* FormBase::ActiveControl()
{
    QWidget* focus = QApplication::focusWidget();
    if (!m_window || !focus || !m_window->isAncestorOf(focus))
        return nullptr;
    // The focus may sit on an inner widget of a control, so the walk climbs to the nearest widget
    // tagged with a control of this form.
    for (QWidget* w = focus; w && w != m_window; w = w->parentWidget())
        if (Control* c = ControlOf(w); c && c->Parent() == this)
            return c;
    return nullptr;
}

float FormBase::TextWidth(const QString& text)
{
    QFontMetricsF fm(Font());
    qreal widest = 0;
    for (const QString& line : LinesOf(text))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return float(widest * TwipsPerPixel);
}

float FormBase::TextHeight(const QString& text)
{
    QFontMetricsF fm(Font());
    return float(LinesOf(text).size() * fm.height() * TwipsPerPixel);
}

void FormBase::PopupMenu(Menu& menu, int16_t flags, std::optional<float> x, std::optional<float> y, Menu* defaultItem)
{
    std::optional<QPoint> at;
    if (x || y) {
        win32::POINT mouse;
        QPoint global = win32::GetCursorPos(&mouse) ? QPoint(mouse.x, mouse.y) : QCursor::pos();
        QPoint cursor = Widget()->mapFromGlobal(global);
        int px = x ? PixelsFromTwips(*x) : cursor.x();
        int py = y ? PixelsFromTwips(*y) : cursor.y();
        at = Widget()->mapToGlobal(QPoint(px, py));
    }
    menu.Popup(*this, flags, at, defaultItem);
}

void FormBase::ControlPlaced(Control& c)
{
    m_tabOrder.push_back(&c);
    ApplyTabOrder();
}

void FormBase::ControlRemoved(Control& c)
{
    m_tabOrder.erase(std::remove(m_tabOrder.begin(), m_tabOrder.end(), &c), m_tabOrder.end());
    if (m_defaultButton == &c)
        m_defaultButton = nullptr;
    if (m_cancelButton == &c)
        m_cancelButton = nullptr;
    ApplyTabOrder();
}

// The index is the final position, counted after the control is taken out: with A, B, C, D, moving
// A to 2 gives B, C, A, D. An index past the end puts the control last; an unlisted control is
// ignored.
void FormBase::MoveInTabOrder(Control& c, int16_t index)
{
    auto it = std::find(m_tabOrder.begin(), m_tabOrder.end(), &c);
    if (it == m_tabOrder.end())
        return;
    m_tabOrder.erase(it);
    std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(index), m_tabOrder.size());
    m_tabOrder.insert(m_tabOrder.begin() + static_cast<std::ptrdiff_t>(at), &c);
    ApplyTabOrder();
}

// Links neighbours in pairs: for A, B, C it calls setTabOrder(A, B), then (B, C). If B takes no
// focus, as a frame does, A is linked straight to C. Reading m_window rather than Widget() keeps
// this from creating a window.
void FormBase::ApplyTabOrder()
{
    QWidget* previous = nullptr;
    for (Control* c : m_tabOrder) {
        QWidget* w = c->Widget();
        if (!w || w->focusPolicy() == Qt::NoFocus || !m_window || !m_window->isAncestorOf(w))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// A focused command button answers Enter ahead of the default button; from is null when the window
// itself has the key. Hidden or disabled buttons are passed over, and with no usable button the
// key stays uneaten.
bool FormBase::DialogKey(int key, Control* from)
{
    auto usable = [](CommandButton* b) {
        return b && b->Widget() && b->Widget()->isVisible() && b->Widget()->isEnabled();
    };
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (auto* focused = dynamic_cast<CommandButton*>(from)) {
            if (usable(focused)) {
                focused->PressByKey();
                return true;
            }
        }
        if (usable(m_defaultButton)) {
            m_defaultButton->PressByKey();
            return true;
        }
    } else if (key == Qt::Key_Escape) {
        if (usable(m_cancelButton)) {
            m_cancelButton->PressByKey();
            return true;
        }
    }
    return false;
}

// Switching off clears the slot only if b still holds it, so turning off an old default button
// leaves its successor in place.
void FormBase::SetDefaultButton(CommandButton* b, bool on)
{
    if (on)
        m_defaultButton = b;
    else if (m_defaultButton == b)
        m_defaultButton = nullptr;
}

void FormBase::SetCancelButton(CommandButton* b, bool on)
{
    if (on)
        m_cancelButton = b;
    else if (m_cancelButton == b)
        m_cancelButton = nullptr;
}

bool FormBase::WindowEvent(QEvent* /*event*/)
{
    return false;
}

bool FormBase::HandleWindowEvent(QEvent* event)
{
    std::shared_ptr<FormBase> keep = weak_from_this().lock();
    if (WindowEvent(event))
        return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (OnBackground(me->position().toPoint()))
            RaiseMouse(*me, me->position() * TwipsPerPixel, true);
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return HandleWindowKey(*static_cast<QKeyEvent*>(event));
    case QEvent::Resize: Resize(); return false;
    case QEvent::FocusIn: GotFocus(); return false;
    case QEvent::FocusOut: LostFocus(); return false;
    default: return false;
    }
}

bool FormBase::OnBackground(const QPoint& pos) const
{
    QWidget* w = m_window.data();
    for (QWidget* c = w->childAt(pos); c && c != w; c = c->parentWidget())
        if (ControlOf(c))
            return false;
    return true;
}

bool FormBase::HandleWindowKey(const QKeyEvent& event)
{
    // Only a key that reaches the window itself (no control of it has the focus); keys of
    // controls are raised by the controls, with the window's preview first.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != m_window.data())
        return false;
    if (event.type() == QEvent::KeyRelease)
        return VbKeyCode(event) == 0 || RaiseKeyUp(event, nullptr);
    if (RaiseKeyPress(event, nullptr).eaten)
        return true;
    return DialogKey(event.key(), nullptr);
}

}  // namespace vb::forms
