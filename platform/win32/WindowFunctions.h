#pragma once
// The user32 window functions the system calls, over the window table (WindowTable.h).
// Coordinates are Qt's logical pixels: screen pixels for window rectangles and the cursor,
// client pixels of the parent window for child windows. Text arguments of the "A"
// functions are bytes in the ANSI code page (Acp.h); a null pointer means "any".
#include "win32/Types.h"

#include <optional>

namespace win32 {

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
constexpr int SW_FORCEMINIMIZE = 11;

// SetWindowPos flags and insert-after handles.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;
constexpr HWND HWND_TOPMOST = -1;
constexpr HWND HWND_NOTOPMOST = -2;

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_USER = 0x0400;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
constexpr UINT LB_ITEMFROMPOINT = 0x01A9;
constexpr LRESULT LB_ERR = -1;

constexpr WORD LOWORD(uintptr_t v)
{
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t v)
{
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr DWORD MAKELONG(WORD low, WORD high)
{
    return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}
constexpr LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}
// The signed coordinates packed into a mouse-position lParam.
constexpr int GET_X_LPARAM(LPARAM l)
{
    return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(l)));
}
constexpr int GET_Y_LPARAM(LPARAM l)
{
    return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(l)));
}

// Finding windows. Class names and titles compare without regard to case, as on Windows.
// FindWindowA looks at top-level windows only. FindWindowExA looks at the children of
// `parent` (0: the top-level windows) in z-order, starting after `childAfter` (0: from
// the first); an empty title matches only windows whose title is empty.
HWND FindWindowA(const char* className, const char* windowName);
HWND FindWindowExA(HWND parent, HWND childAfter, const char* className, const char* windowName);
HWND GetTopWindow(HWND h);  // the child at the top of the z-order (0: of the top-level windows)
HWND GetParent(HWND h);     // parent of a child window, owner of a top-level window, else 0
// Makes `child` a child of `newParent` (0: a top-level window again). A top-level window
// stays a window of its own, owned by the new parent (it stays above it); its visibility
// and geometry stay. Returns the previous parent (0 also when it had none), 0 on failure.
HWND SetParent(HWND child, HWND newParent);
BOOL IsWindow(HWND h);
BOOL IsWindowVisible(HWND h);  // visible itself and every ancestor
BOOL IsWindowEnabled(HWND h);
BOOL EnableWindow(HWND h, BOOL enable);  // returns non-zero when it was disabled before

int GetWindowTextA(HWND h, char* buffer, int maxCount);
int GetWindowTextLengthA(HWND h);
BOOL SetWindowTextA(HWND h, const char* text);

BOOL GetWindowRect(HWND h, RECT* rect);  // screen pixels, frame included for a window
BOOL GetClientRect(HWND h, RECT* rect);
BOOL ClientToScreen(HWND h, POINT* point);
BOOL ScreenToClient(HWND h, POINT* point);

// Returns non-zero when the window was visible before.
BOOL ShowWindow(HWND h, int command);
// Runs ShowWindow through the event loop.
BOOL ShowWindowAsync(HWND h, int command);
// Moves, sizes and changes the z-order of a window as `flags` say. HWND_TOPMOST makes a
// top-level window stay on top of the others, HWND_NOTOPMOST ends it; both keep the
// window's visibility and geometry. SWP_NOACTIVATE keeps the active window.
BOOL SetWindowPos(HWND h, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

HWND GetForegroundWindow();  // the active top-level window of the application, or 0
HWND GetActiveWindow();
HWND GetFocus();        // the window that has the keyboard focus, or 0
HWND SetFocus(HWND h);  // returns the previous focus window
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);

// Sends a message to a window and returns its answer. Handled here: WM_SETTEXT,
// WM_GETTEXT, WM_GETTEXTLENGTH (lParam a char buffer in the ANSI code page), WM_PAINT
// (repaints now), WM_CLOSE (closes the widget, as the user's close box would); the
// list-box messages go to the window's ListBoxWindow; everything else to its message
// handler. A window without an answer, or no window, answers 0.
LRESULT SendMessageA(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message through the Qt event loop; non-zero when the window exists.
// lParam must stay valid until the message is handled.
BOOL PostMessageA(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

// Test seams: the foreground window and the cursor position as the functions above report
// them (std::nullopt goes back to the real ones).
void SetForegroundWindowForTesting(std::optional<HWND> h);
void SetCursorPosForTesting(std::optional<POINT> point);

}  // namespace win32
