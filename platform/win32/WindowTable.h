#pragma once
// Window handles over Qt widgets: every form, control, tool window and host window that the
// system can find by class and title is registered here with a window class name.
#include "win32/Types.h"

#include <QString>
#include <functional>

class QWidget;

namespace win32 {

// Registers `w` under `className` and gives it a handle, kept until the widget is destroyed.
// The window's title is the widget's windowTitle(). Registering a widget twice keeps its
// handle and changes its class.
HWND RegisterWindow(QWidget* w, const QString& className);
QWidget* WidgetFromHandle(HWND h);
HWND HandleFromWidget(const QWidget* w);  // 0 when not registered
QString WindowClassName(HWND h);

// A window class may answer messages the stand-ins do not know (private messages).
using MessageHandler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
void SetMessageHandler(HWND h, MessageHandler handler);

}  // namespace win32
