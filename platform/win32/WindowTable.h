#pragma once
// Window handles over Qt widgets: every form, control, tool window and host window that the
// system can find by class and title is registered here with a window class name.
//
// A window's title (its window text) is the widget's windowTitle(); for a child control it is
// just as settable (SetWindowTextA or QWidget::setWindowTitle), though Qt does not show it.
// The parent of a registered window is its nearest registered ancestor widget (for a
// top-level window: its owner); the children of a window are the registered widgets whose
// nearest registered ancestor it is, in z-order, topmost first.
//
// Messages: SendMessageA/PostMessageA (WindowFunctions.h) handle the standard messages
// themselves; list-box messages go to the ListBoxWindow given with SetListBox; every other
// message goes to the window's message handler, else to the handler of its class, else it
// answers 0.
#include "win32/Types.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace win32 {

class ListBoxWindow;

// Registers `w` under `className` and gives it a handle, kept until the widget is destroyed.
// The window's title is the widget's windowTitle(). Registering a widget twice keeps its
// handle and changes its class.
HWND RegisterWindow(QWidget* w, const QString& className);
// Forgets the window (its handle becomes invalid); the widget itself stays.
void UnregisterWindow(HWND h);
QWidget* WidgetFromHandle(HWND h);        // nullptr when not a live window
HWND HandleFromWidget(const QWidget* w);  // 0 when not registered
QString WindowClassName(HWND h);          // empty when not a live window
// The handle of `w`, registering it first when it has none. A widget that is not registered
// gets its Qt class name as window class (as Windows gives every window some class); used
// where Windows would hand out a window that the program never registered (the foreground
// window, the focus window).
HWND EnsureWindowHandle(QWidget* w);
// Every live window in the order of registration.
std::vector<HWND> LiveWindows();

// A window class may answer messages the stand-ins do not know (private messages).
// The handler receives every message SendMessageA does not handle itself.
using MessageHandler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
void SetMessageHandler(HWND h, MessageHandler handler);  // an empty handler removes it
MessageHandler GetMessageHandler(HWND h);
// A handler for every window of a class (used when the window has no handler of its own).
void SetClassMessageHandler(const QString& className, MessageHandler handler);
MessageHandler GetClassMessageHandler(const QString& className);

// A list control makes its window answer the list-box messages (LB_ITEMFROMPOINT,
// LB_SETHORIZONTALEXTENT, LB_GETHORIZONTALEXTENT, LB_GETCOUNT) by handing its ListBoxWindow
// here. The object is not owned; it is dropped with the window, or by passing nullptr, and
// must stay alive until then.
void SetListBox(HWND h, ListBoxWindow* list);
ListBoxWindow* GetListBox(HWND h);

}  // namespace win32
