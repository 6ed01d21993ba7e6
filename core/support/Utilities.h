#pragma once
// Window and IDE services: thin wrappers over user32, the host's main, MDI client and code
// windows found by window class, the mouse position and hit tests, which components the
// search scans, backslash escapes of replace texts and the reading of option-button arrays.
// Window handles are 32-bit integers, 0 for none.
#include "core/support/ObjStat.h"
#include "forms/ControlArray.h"
#include "vbrt/Error.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <memory>

namespace vbide {
class VBE;
class VBComponent;
class VBProject;
class Window;
}  // namespace vbide

class Utilities {
    ObjStatEntry mobjStat{"Utilities"};

public:
    // The host's window classes.
    static constexpr const char* MainWindowClass = "wndclass_desked_gsk";
    static constexpr const char* MDIClientClass = "MDIClient";
    static constexpr const char* CodeWindowClass = "VbaWindow";
    // The message that makes a code window the active one.
    static constexpr uint32_t WM_ACTIVATECODEWINDOW = 0x1043;

    void ShowWindowAsync(int32_t hwnd, int32_t nCmdShow);
    // Changes only the z-order (never moves, sizes or activates): -1 topmost, 0 top.
    void SetZOrder(int32_t hwnd, int32_t hWndInsertAfter);
    // Shows without activating (non-zero) or hides (0).
    void SetWindowVisible(int32_t hwnd, int32_t bVisible);
    int32_t GetTopWindow(int32_t hwnd);
    // Both texts are passed as texts: an empty title looks for an empty title.
    int32_t FindWindow(const QString& lpClassName, const QString& lpWindowName);
    // The first child of ParentHandle with that class and title.
    int32_t FindWindowEx(int32_t ParentHandle, const QString& lpClassName, const QString& lpWindowName);
    int32_t GetParent(int32_t hwnd);
    int32_t GetForegroundWindow();
    QString GetWindowText(int32_t hwnd);
    // The cursor in screen pixels, read anew at every call.
    int32_t MouseX();
    int32_t MouseY();
    // Strictly inside the window's rectangle; a point on an edge is outside.
    bool IsPointInWindow(int32_t hwnd, int32_t x, int32_t y);
    // "[i,code] " for every character, the code in the ANSI code page.
    QString GetStrAsc(const QString& s);
    bool IsParentWindow(int32_t hParentToTest, int32_t hChild);
    // Always 0: the previous parent is not passed back.
    int32_t SetParent(int32_t hWndChild, int32_t hWndNewParent);
    // The list box's item-from-point answer for (x, y) in its client pixels: the low word is
    // the item, the high word non-zero outside the client area.
    int32_t GetListIndex(int32_t hwnd, float x, float y);
    // The IDE's main frame window; every error inside is ignored (0 when not found).
    int32_t VBHandle(const std::shared_ptr<vbide::VBE>& VBInstance);
    // Whether the search scans the component: not a resource file or related document, with a
    // code module that has lines.
    bool IsNormalComp(const std::shared_ptr<vbide::VBComponent>& comp);
    int16_t GetModuleCount(const std::shared_ptr<vbide::VBProject>& project);
    // The smallest or largest value (numbers by value, texts as texts, a number below a
    // text); among equal values the earliest. No value raises 9.
    QVariant Min(const QVariantList& values);
    QVariant Max(const QVariantList& values);
    template <class A0, class... A>
    QVariant Min(const A0& a0, const A&... rest)
    {
        return Min(QVariantList{QVariant(a0), QVariant(rest)...});
    }
    template <class A0, class... A>
    QVariant Max(const A0& a0, const A&... rest)
    {
        return Max(QVariantList{QVariant(a0), QVariant(rest)...});
    }
    // Whether the add-in runs as a development build; the delivered add-in answers false.
    bool IsDebugging();
    // The index of the first selected button of the array, else 0. An index between the
    // bounds without an element raises 340.
    template <class T>
    int16_t GetOptionIndex(const vb::forms::ControlArray<T>& ctrl);
    // Decodes \t, \r, \n and \\; a backslash before anything else vanishes with it.
    QString ReplaceSpecialChar(const QString& s);
    // Makes the code window of the host's window object the active one.
    void ActivateCodeWindow(const std::shared_ptr<vbide::Window>& win);
    // The first code window under the MDI client titled with the window object's caption.
    int32_t GetCodeWindowHandle(const std::shared_ptr<vbide::Window>& win);
    // The IDE's MDI client window (under the main window of gobjVBE).
    int32_t GetMDIClientWindowHandle();

private:
    static QString TrimNull(const QString& s);
    static bool SetTrue(bool& value);
};

template <class T>
int16_t Utilities::GetOptionIndex(const vb::forms::ControlArray<T>& ctrl)
{
    const int16_t lower = ctrl.LBound();
    const int16_t upper = ctrl.UBound();
    for (int32_t i = lower; i <= upper; ++i) {
        if (ctrl.Item(static_cast<int16_t>(i)).Value())
            return static_cast<int16_t>(i);
    }
    return 0;
}
