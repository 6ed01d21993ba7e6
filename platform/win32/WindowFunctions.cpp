/*
 * Answers Win32-style window calls with Qt widgets: a handle is looked up as a widget, the work is
 * done through Qt, and widgets found on the way are turned back into handles. Searches by parent
 * rest on lists of child handles, in which widgets without a handle are passed over and their
 * registered descendants take their place. SendMessageA answers some messages itself and hands the
 * others to a list box, a window's handler or a class's handler, in that order. The posting calls
 * queue the direct ones on the application's event loop. Two optional values, when set, replace
 * the foreground window and cursor position reported by Qt.
 */
#include "win32/WindowFunctions.h"

#include "win32/Acp.h"
#include "win32/ListBoxWindow.h"
#include "win32/WindowTable.h"

#include <QApplication>
#include <QCursor>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace win32 {
namespace {

// An empty optional means asking Qt; a held 0 is an answer of its own, no foreground window.
// GetActiveWindow does not look at it.
std::optional<HWND> g_foreground;
// While this is set, GetCursorPos keeps returning it, even after SetCursorPos has moved the real
// cursor.
std::optional<POINT> g_cursor;

// A null pointer matches anything; otherwise the texts compare without regard to case.
bool Matches(const char* wanted, const QString& actual)
{
    if (!wanted)
        return true;
    return FromAnsi(QByteArray(wanted)).compare(actual, Qt::CaseInsensitive) == 0;
}

bool WindowMatches(HWND h, const char* className, const char* windowName)
{
    // A handle without a widget matches nothing, even when both patterns are null.
    QWidget* w = WidgetFromHandle(h);
    return w && Matches(className, WindowClassName(h)) && Matches(windowName, w->windowTitle());
}

// The nearest registered ancestor of `w` (not `w` itself).
HWND RegisteredAncestor(const QWidget* w)
{
    // The walk does not stop at a window's edge, so an owned window gets its owner, or the nearest
    // registered widget above that.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (HWND h = HandleFromWidget(p))
            return h;
    return 0;
}

// Registered widgets below `w` whose nearest registered ancestor is `w`'s, topmost first.
// Qt keeps a widget's children in stacking order, the topmost last.
void CollectChildren(const QWidget* w, std::vector<HWND>& out)
{
    const QObjectList& kids = w->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* c = qobject_cast<QWidget*>(*it);
        if (!c || c->isWindow())  // an owned window is not a child window
            continue;
        // A registered child is not entered, since its children belong to it. With children A
        // (registered) and, above it, B (unregistered, holding C and then D on top), the result is
        // D, C, A.
        if (HWND h = HandleFromWidget(c))
            out.push_back(h);
        else
            CollectChildren(c, out);
    }
}

std::vector<HWND> TopLevelWindows()
{
    // The order is the one LiveWindows gives. Each handle from it must still have a widget, as the
    // lookup is used without a null test.
    std::vector<HWND> result;
    for (HWND h : LiveWindows())
        if (WidgetFromHandle(h)->isWindow())
            result.push_back(h);
    return result;
}

std::vector<HWND> ChildWindows(HWND parent)
{
    // Parent 0 stands for the desktop, whose children are the top-level windows.
    if (parent == 0)
        return TopLevelWindows();
    std::vector<HWND> result;
    if (QWidget* w = WidgetFromHandle(parent))
        CollectChildren(w, result);
    return result;
}

// Runs `show` so that the window does not take the activation.
template <typename F>
void WithoutActivating(QWidget* w, F show)
{
    // The earlier setting is put back, so a widget that carries the attribute permanently keeps
    // it. The show has to happen inside the call, while the attribute is on.
    const bool had = w->testAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    w->setAttribute(Qt::WA_ShowWithoutActivating, had);
}

void Activate(QWidget* w)
{
    if (w->isWindow()) {
        w->raise();
        w->activateWindow();
    }
}

// Changing a window flag recreates the native window and hides the widget; put its
// visibility, state and geometry back as they were.
void SetWindowFlagKeeping(QWidget* w, Qt::WindowType flag, bool on)
{
    // Without a change there is no reason to recreate the window, which would make it flicker.
    if (w->windowFlags().testFlag(flag) == on)
        return;
    // All three are read before the flag changes, because the change hides the widget. The test is
    // isHidden, not isVisible, so that a widget hidden merely through its parent still counts as
    // shown.
    const bool shown = !w->isHidden();
    const QRect geometry = w->geometry();
    const Qt::WindowStates state = w->windowState();
    w->setWindowFlag(flag, on);
    w->setGeometry(geometry);
    if (shown)
        WithoutActivating(w, [w] { w->show(); });
    w->setWindowState(state);
}

// Win32 positions count from the registered parent, but QWidget::move counts from the direct Qt
// parent. If an unregistered Qt parent sits at (10, 20) in the registered one, (15, 25) becomes
// (5, 5).
QPoint ParentClientToWidgetParent(QWidget* w, QPoint p)
{
    QWidget* qp = w->parentWidget();
    QWidget* rp = WidgetFromHandle(RegisteredAncestor(w));
    if (!qp || !rp || rp == qp || w->isWindow())
        return p;
    return qp->mapFrom(rp, p);
}

// Needs maxCount of at least 1, for the terminator. With maxCount 4, a one-byte character and a
// two-byte one fill the 3 usable bytes; a further character ends the copy. The result excludes the
// terminator.
QByteArray CopyOut(const QString& text, char* buffer, int maxCount)
{
    // Keeps whole characters: a double-byte character never loses its trail byte.
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is converted in one piece, as neither half is a character by itself.
        qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QByteArray piece = ToAnsi(text.mid(i, len));
        // Stops at the first character that does not fit instead of trying later, shorter ones, so
        // the copy is a true beginning of the text.
        if (bytes.size() + piece.size() > maxCount - 1)
            break;
        bytes += piece;
        i += len - 1;
    }
    std::memcpy(buffer, bytes.constData(), bytes.size());
    buffer[bytes.size()] = '\0';
    return bytes;
}

LRESULT ListBoxMessage(ListBoxWindow* list, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LB_GETCOUNT: return list->ListBoxCount();
    case LB_SETHORIZONTALEXTENT:
        // Limited before the cast, since a larger WPARAM does not fit an int.
        list->ListBoxSetHorizontalExtent(static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFF)));
        return 0;
    case LB_GETHORIZONTALEXTENT: return list->ListBoxHorizontalExtent();
    case LB_ITEMFROMPOINT: {
        const int count = list->ListBoxCount();
        if (count <= 0)
            return static_cast<LRESULT>(MAKELONG(0xFFFF, 1));
        QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const QSize client = list->ListBoxClientSize();
        bool outside = false;
        // Handled before the clamping below, whose upper bound would be -1 here, under its lower
        // bound of 0; std::clamp does not allow that.
        if (client.width() <= 0 || client.height() <= 0) {
            p = QPoint(0, 0);
            outside = true;
        } else if (p.x() < 0 || p.y() < 0 || p.x() >= client.width() || p.y() >= client.height()) {
            // A point outside answers the item nearest to it, on the client area's edge.
            p.setX(std::clamp(p.x(), 0, client.width() - 1));
            // In a client area of 100 by 50, the point (120, -3) becomes (99, 0) and is reported
            // as outside.
            p.setY(std::clamp(p.y(), 0, client.height() - 1));
            outside = true;
        }
        int index = list->ListBoxItemAt(p);
        if (index < 0 || index >= count) {
            // Below the last item: the last item is the nearest, and the point hits none.
            index = count - 1;
            outside = true;
        }
        // The index goes in the low word and the outside mark in the high one: item 3, nearest to
        // a point outside, gives 0x00010003.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(index), outside ? 1 : 0));
    }
    default: return 0;
    }
}

// Must name the same messages as the cases of ListBoxMessage: one left out here never reaches it,
// and one without a case there is answered with 0 instead of going to the handlers.
bool IsListBoxMessage(UINT message)
{
    return message == LB_GETCOUNT || message == LB_SETHORIZONTALEXTENT || message == LB_GETHORIZONTALEXTENT ||
           message == LB_ITEMFROMPOINT;
}

// A point of the window's client area to the screen (`toScreen`), or one of the screen to the
// client area.
BOOL MapPoint(HWND h, POINT* point, bool toScreen)
{
    // The point is both input and output, and stays unchanged on failure.
    QWidget* w = WidgetFromHandle(h);
    if (!w || !point)
        return 0;
    const QPoint from(point->x, point->y);
    const QPoint p = toScreen ? w->mapToGlobal(from) : w->mapFromGlobal(from);
    *point = POINT{p.x(), p.y()};
    return 1;
}

}  // namespace

HWND FindWindowA(const char* className, const char* windowName)
{
    for (HWND h : TopLevelWindows())
        if (WindowMatches(h, className, windowName))
            return h;
    return 0;
}

HWND FindWindowExA(HWND parent, HWND childAfter, const char* className, const char* windowName)
{
    if (parent != 0 && !IsWindow(parent))
        return 0;
    const std::vector<HWND> children = ChildWindows(parent);
    auto it = children.begin();
    if (childAfter != 0) {
        it = std::find(children.begin(), children.end(), childAfter);
        if (it == children.end())
            return 0;  // not a child of `parent`
        // The search starts behind childAfter, so passing the last result back in walks through
        // the matches one by one.
        ++it;
    }
    for (; it != children.end(); ++it)
        if (WindowMatches(*it, className, windowName))
            return *it;
    return 0;
}

HWND GetTopWindow(HWND h)
{
    if (h != 0 && !IsWindow(h))
        return 0;
    const std::vector<HWND> children = ChildWindows(h);
    return children.empty() ? 0 : children.front();
}

HWND GetParent(HWND h)
{
    QWidget* w = WidgetFromHandle(h);
    return w ? RegisteredAncestor(w) : 0;
}

HWND SetParent(HWND child, HWND newParent)
{
    QWidget* w = WidgetFromHandle(child);
    QWidget* np = newParent ? WidgetFromHandle(newParent) : nullptr;
    if (!w || (newParent && !np) || child == newParent)
        return 0;
    // Climbs from the new parent to the top; meeting the window on the way would mean a cycle.
    for (QWidget* p = np; p; p = p->parentWidget())
        if (p == w)
            return 0;  // a window cannot go below itself
    const HWND previous = GetParent(child);
    // Read first, because setParent hides the widget.
    const bool shown = !w->isHidden();
    const QRect geometry = w->geometry();
    const bool wasWindow = w->isWindow();
    // Keeping the flags lets a window stay a window, now owned by the new parent. A child that
    // loses its parent becomes a window itself.
    if (np)
        w->setParent(np, w->windowFlags());
    else
        w->setParent(nullptr, wasWindow ? w->windowFlags() : Qt::Window);
    w->setGeometry(geometry);
    if (shown)
        WithoutActivating(w, [w] { w->show(); });
    return previous;
}

BOOL IsWindow(HWND h)
{
    return WidgetFromHandle(h) != nullptr;
}

BOOL IsWindowVisible(HWND h)
{
    QWidget* w = WidgetFromHandle(h);
    return w && w->isVisible();
}

BOOL IsWindowEnabled(HWND h)
{
    QWidget* w = WidgetFromHandle(h);
    return w && w->isEnabled();
}

BOOL EnableWindow(HWND h, BOOL enable)
{
    QWidget* w = WidgetFromHandle(h);
    if (!w)
        return 0;
    // A widget also counts as disabled through its parent: enabling a child control below a
    // disabled parent returns 1, and it stays disabled for now.
    const bool wasDisabled = !w->isEnabled();
    w->setEnabled(enable != 0);
    return wasDisabled;
}

int GetWindowTextA(HWND h, char* buffer, int maxCount)
{
    QWidget* w = WidgetFromHandle(h);
    if (!buffer || maxCount <= 0)
        return 0;
    if (!w) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int>(CopyOut(w->windowTitle(), buffer, maxCount).size());
}

int GetWindowTextLengthA(HWND h)
{
    QWidget* w = WidgetFromHandle(h);
    return w ? AnsiLength(w->windowTitle()) : 0;
}

BOOL SetWindowTextA(HWND h, const char* text)
{
    QWidget* w = WidgetFromHandle(h);
    if (!w)
        return 0;
    w->setWindowTitle(text ? FromAnsi(QByteArray(text)) : QString());
    return 1;
}

BOOL GetWindowRect(HWND h, RECT* rect)
{
    QWidget* w = WidgetFromHandle(h);
    if (!w || !rect)
        return 0;
    // RECT's right and bottom lie just past the area, while QRect::right() is the last pixel
    // inside. Left 10 and width 100 give 110, not 109.
    QRect r = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return 1;
}

BOOL GetClientRect(HWND h, RECT* rect)
{
    QWidget* w = WidgetFromHandle(h);
    if (!w || !rect)
        return 0;
    *rect = RECT{0, 0, w->width(), w->height()};
    return 1;
}

BOOL ClientToScreen(HWND h, POINT* point)
{
    return MapPoint(h, point, true);
}

BOOL ScreenToClient(HWND h, POINT* point)
{
    return MapPoint(h, point, false);
}

BOOL ShowWindow(HWND h, int command)
{
    QWidget* w = WidgetFromHandle(h);
    if (!w)
        return 0;
    // Tells the widget's own state: a child shown inside a hidden parent counts as visible here,
    // but not in IsWindowVisible.
    const BOOL wasVisible = !w->isHidden();
    const bool window = w->isWindow();
    switch (command) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        window ? w->showNormal() : w->show();
        Activate(w);
        break;
    case SW_SHOWMINIMIZED:
        window ? w->showMinimized() : w->show();
        Activate(w);
        break;
    case SW_SHOWMAXIMIZED:
        window ? w->showMaximized() : w->show();
        Activate(w);
        break;
    case SW_SHOWNOACTIVATE:
        WithoutActivating(w, [w, window] {
            if (window && w->isMinimized())
                w->showNormal();
            else
                w->show();
        });
        break;
    case SW_SHOW:
        w->show();
        Activate(w);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: WithoutActivating(w, [w, window] { window ? w->showMinimized() : w->show(); }); break;
    case SW_SHOWNA: WithoutActivating(w, [w] { w->show(); }); break;
    default: return 0;
    }
    return wasVisible;
}

BOOL ShowWindowAsync(HWND h, int command)
{
    if (!IsWindow(h))
        return 0;
    // The handle is captured, not the widget, so a window destroyed before the queued call runs is
    // simply not found then. The result 1 means queued, not shown.
    QMetaObject::invokeMethod(
        qApp, [h, command] { ShowWindow(h, command); }, Qt::QueuedConnection);
    return 1;
}

BOOL SetWindowPos(HWND h, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    QWidget* w = WidgetFromHandle(h);
    if (!w)
        return 0;
    const bool window = w->isWindow();
    // Stacking comes first because changing the topmost flag recreates the window and restores its
    // old geometry; the move and resize below then have the last word.
    if (!(flags & SWP_NOZORDER)) {
        switch (insertAfter) {
        case HWND_TOPMOST:
            if (window)
                SetWindowFlagKeeping(w, Qt::WindowStaysOnTopHint, true);
            w->raise();
            break;
        case HWND_NOTOPMOST:
            if (window)
                SetWindowFlagKeeping(w, Qt::WindowStaysOnTopHint, false);
            break;
        case HWND_TOP: w->raise(); break;
        case HWND_BOTTOM: w->lower(); break;
        default:
            if (QWidget* after = WidgetFromHandle(insertAfter))
                if (after != w && after->parentWidget() == w->parentWidget())
                    w->stackUnder(after);
            break;
        }
    }
    if (!(flags & SWP_NOMOVE))
        w->move(ParentClientToWidgetParent(w, QPoint(x, y)));
    if (!(flags & SWP_NOSIZE)) {
        // The size given is the whole window's, frame included.
        const QSize frame = window ? w->frameGeometry().size() - w->geometry().size() : QSize(0, 0);
        // With borders of 8 on each side, a cx of 416 gives a client width of 400. A size smaller
        // than the frame ends at 0.
        w->resize(std::max(0, cx - frame.width()), std::max(0, cy - frame.height()));
    }
    if (flags & SWP_HIDEWINDOW)
        w->hide();
    // Runs after the hiding, so with both flags given the window ends up shown.
    if (flags & SWP_SHOWWINDOW) {
        if (flags & SWP_NOACTIVATE)
            WithoutActivating(w, [w] { w->show(); });
        else
            w->show();
    }
    if (!(flags & SWP_NOACTIVATE) && window && w->isVisible())
        w->activateWindow();
    return 1;
}

HWND GetForegroundWindow()
{
    if (g_foreground)
        return *g_foreground;
    QWidget* w = QApplication::activeWindow();
    return w ? EnsureWindowHandle(w) : 0;
}

HWND GetActiveWindow()
{
    QWidget* w = QApplication::activeWindow();
    return w ? EnsureWindowHandle(w) : 0;
}

HWND GetFocus()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return 0;
    // A control is often made of several widgets: the focus is in the registered one.
    for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (HWND h = HandleFromWidget(w))
            return h;
    // Nothing up to and including the focused widget's window is registered, so the focused widget
    // itself stands for the control.
    return EnsureWindowHandle(focus);
}

HWND SetFocus(HWND h)
{
    const HWND previous = GetFocus();
    QWidget* w = WidgetFromHandle(h);
    if (!w)
        return 0;
    w->setFocus(Qt::OtherFocusReason);
    return previous;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return 0;
    if (g_cursor) {
        *point = *g_cursor;
        return 1;
    }
    const QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return 1;
}

BOOL SetCursorPos(int x, int y)
{
    QCursor::setPos(x, y);
    return 1;
}

LRESULT SendMessageA(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* w = WidgetFromHandle(h);
    if (!w)
        return 0;
    switch (message) {
    case WM_SETTEXT: return SetWindowTextA(h, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT:
        if (wParam == 0 || !lParam)
            return 0;
        return CopyOut(w->windowTitle(), reinterpret_cast<char*>(lParam),
                       static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFF)))
            .size();
    case WM_GETTEXTLENGTH: return AnsiLength(w->windowTitle());
    case WM_PAINT: w->repaint(); return 0;
    case WM_CLOSE: w->close(); return 0;
    default: break;
    }
    // A list box message to a window without a list box goes on to the handlers.
    if (IsListBoxMessage(message))
        if (ListBoxWindow* list = GetListBox(h))
            return ListBoxMessage(list, message, wParam, lParam);
    // A window's own handler replaces its class's handler entirely; its answer is final, even 0.
    if (MessageHandler handler = GetMessageHandler(h))
        return handler(h, message, wParam, lParam);
    if (MessageHandler handler = GetClassMessageHandler(WindowClassName(h)))
        return handler(h, message, wParam, lParam);
    return 0;
}

BOOL PostMessageA(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(h))
        return 0;
    // The parameters are copied as plain numbers, so memory that lParam points to must live until
    // the queued call has run.
    QMetaObject::invokeMethod(
        qApp, [h, message, wParam, lParam] { SendMessageA(h, message, wParam, lParam); }, Qt::QueuedConnection);
    return 1;
}

// An empty optional goes back to Qt's answer.
void SetForegroundWindowForTesting(std::optional<HWND> h)
{
    g_foreground = h;
}

void SetCursorPosForTesting(std::optional<POINT> point)
{
    g_cursor = point;
}

}  // namespace win32
