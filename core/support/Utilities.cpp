/*
 * Offers window look-up and control, component checks and small text and value helpers to the rest
 * of the add-in. Code windows are reached by a chain: VBHandle finds the main window by class and
 * caption, GetMDIClientWindowHandle searches below it, GetCodeWindowHandle searches below that,
 * and ActivateCodeWindow sends its message to the result. No handle is cached, so each call walks
 * the chain again and follows caption changes. Min and Max share Extreme, which relies on the
 * ordering in Compare.
 */
#include "core/support/Utilities.h"

#include "core/addin/Globals.h"
#include "vbide/CodeModule.h"
#include "vbide/VBComponent.h"
#include "vbide/VBComponents.h"
#include "vbide/VBE.h"
#include "vbide/VBProject.h"
#include "vbide/Window.h"
#include "vbrt/Conversions.h"
#include "vbrt/StringConstants.h"
#include "win32/Acp.h"
#include "win32/WindowFunctions.h"

#include <QByteArray>

#include <limits>

namespace {

constexpr win32::UINT SetZOrderFlags = win32::SWP_NOSIZE | win32::SWP_NOMOVE | win32::SWP_NOACTIVATE;  // 0x13
constexpr int32_t WindowTextBuffer = 255;

// The 16-bit position counters of the character loops overflow at this length.
void CheckLoopLength(const QString& s)
{
    // A text of 32766 characters still passes; 32767 raises the overflow error before the loop
    // starts.
    if (s.size() >= std::numeric_limits<int16_t>::max())
        vb::RaiseRuntime(vb::rt::Overflow);
}

// Decides which variants Compare treats as numbers. Anything not listed, an Empty variant
// included, is compared as text and so ranks above every number.
bool IsNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double: return true;
    default: return false;
    }
}

double NumberOf(const QVariant& v)
{
    // True counts as -1, as in Visual Basic, so it ranks below 0 and below False.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    // Whole numbers beyond 2^53 lose precision as a double, so two neighbouring 64-bit values can
    // compare as equal.
    return v.toDouble();
}

// <0, 0, >0 as a is below, equal to or above b: numbers by value, texts as texts (binary),
// a number below a text.
int Compare(const QVariant& a, const QVariant& b)
{
    const bool an = IsNumber(a);
    const bool bn = IsNumber(b);
    if (an && bn) {
        const double x = NumberOf(a);
        const double y = NumberOf(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (an != bn)
        return an ? -1 : 1;
    return QString::compare(Globals::ArgText(a), Globals::ArgText(b), Qt::CaseSensitive);
}

// Finds the largest value for sign +1 and the smallest for -1 by flipping the result of Compare.
// For Min of 3 and 1, Compare(1, 3) is -1, times -1 is 1, so 1 replaces 3. The strict > keeps the
// earliest of equal values.
QVariant Extreme(const QVariantList& values, int sign)
{
    if (values.isEmpty())
        vb::RaiseRuntime(vb::rt::SubscriptOutOfRange);
    QVariant result = values.front();
    for (const QVariant& v : values)
        if (Compare(v, result) * sign > 0)
            result = v;
    return result;
}

}  // namespace

void Utilities::ShowWindowAsync(int32_t hwnd, int32_t nCmdShow)
{
    win32::ShowWindowAsync(hwnd, nCmdShow);
}

void Utilities::SetZOrder(int32_t hwnd, int32_t hWndInsertAfter)
{
    // The four zeros for position and size are ignored because the flags include SWP_NOMOVE and
    // SWP_NOSIZE.
    win32::SetWindowPos(hwnd, hWndInsertAfter, 0, 0, 0, 0, SetZOrderFlags);
}

void Utilities::SetWindowVisible(int32_t hwnd, int32_t bVisible)
{
    win32::ShowWindow(hwnd, bVisible != 0 ? win32::SW_SHOWNOACTIVATE : win32::SW_HIDE);
}

int32_t Utilities::GetTopWindow(int32_t hwnd)
{
    return win32::GetTopWindow(hwnd);
}

int32_t Utilities::FindWindow(const QString& lpClassName, const QString& lpWindowName)
{
    const QByteArray className = win32::ToAnsi(lpClassName);
    const QByteArray windowName = win32::ToAnsi(lpWindowName);
    return win32::FindWindowA(className.constData(), windowName.constData());
}

int32_t Utilities::FindWindowEx(int32_t ParentHandle, const QString& lpClassName, const QString& lpWindowName)
{
    const QByteArray className = win32::ToAnsi(lpClassName);
    const QByteArray windowName = win32::ToAnsi(lpWindowName);
    // The 0 for the child to start after makes the search begin at the first child.
    return win32::FindWindowExA(ParentHandle, 0, className.constData(), windowName.constData());
}

int32_t Utilities::GetParent(int32_t hwnd)
{
    return win32::GetParent(hwnd);
}

int32_t Utilities::GetForegroundWindow()
{
    return win32::GetForegroundWindow();
}

QString Utilities::GetWindowText(int32_t hwnd)
{
    // Holds 254 bytes of title plus the NUL; a longer title is cut. The unused rest stays NUL and
    // is removed by TrimNull, so a window without a title gives an empty text.
    QByteArray buffer(WindowTextBuffer, '\0');
    win32::GetWindowTextA(hwnd, buffer.data(), WindowTextBuffer);
    return TrimNull(win32::FromAnsi(buffer));
}

int32_t Utilities::MouseX()
{
    win32::POINT p;
    win32::GetCursorPos(&p);
    return p.x;
}

int32_t Utilities::MouseY()
{
    win32::POINT p;
    win32::GetCursorPos(&p);
    return p.y;
}

bool Utilities::IsPointInWindow(int32_t hwnd, int32_t x, int32_t y)
{
    win32::RECT r;
    win32::GetWindowRect(hwnd, &r);
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

QString Utilities::GetStrAsc(const QString& s)
{
    CheckLoopLength(s);
    QString result;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Converts one UTF-16 unit at a time, so the reported position is the 1-based index in the
        // QString: "AB" gives "[1,65] [2,66] ". In a double-byte code page, bytes 82 A0 form
        // 0x82A0, shown as -32096.
        const QByteArray bytes = win32::ToAnsi(QString(s.at(i)));
        int32_t code = bytes.isEmpty() ? 0 : static_cast<uint8_t>(bytes.at(0));
        if (bytes.size() >= 2)  // a double-byte character, as a signed 16-bit code
            code = static_cast<int16_t>((static_cast<uint8_t>(bytes.at(0)) << 8) | static_cast<uint8_t>(bytes.at(1)));
        result +=
            QLatin1Char('[') + QString::number(i + 1) + QLatin1Char(',') + QString::number(code) + QStringLiteral("] ");
    }
    return result;
}

bool Utilities::IsParentWindow(int32_t hParentToTest, int32_t hChild)
{
    for (;;) {
        // Tested before the check for 0, so a window counts as its own parent, and a hParentToTest
        // of 0 answers true once the chain ends.
        if (hChild == hParentToTest)
            return true;
        if (hChild == 0)
            return false;
        hChild = GetParent(hChild);
    }
}

int32_t Utilities::SetParent(int32_t hWndChild, int32_t hWndNewParent)
{
    win32::SetParent(hWndChild, hWndNewParent);
    return 0;
}

int32_t Utilities::GetListIndex(int32_t hwnd, float x, float y)
{
    const int64_t lx = vb::CLng(x);
    const int64_t ly = vb::CLng(y);
    // Packs the point as the message expects, x in the low word and y in the high word: (10, 20)
    // gives 10 + 20 * 65536 = 1310730. The sum is formed in 64 bits so that a y of 32768 is caught
    // as an overflow instead of wrapping.
    const int64_t lParam = lx + ly * 65536;
    if (!std::in_range<int32_t>(lParam))
        vb::RaiseRuntime(vb::rt::Overflow);
    return static_cast<int32_t>(
        win32::SendMessageA(hwnd, win32::LB_ITEMFROMPOINT, 0, static_cast<win32::LPARAM>(lParam)));
}

int32_t Utilities::VBHandle(const std::shared_ptr<vbide::VBE>& VBInstance)
{
    QString caption;
    int32_t handle = 0;
    vb::IgnoreErrors({
        [&] { caption = vb::Obj(vb::Obj(VBInstance).MainWindow()).Caption(); },
        [&] { handle = FindWindow(QString::fromLatin1(MainWindowClass), caption); },
    });
    // Clears what the ignored steps may have left in vb::Err(), so that a caller does not mistake
    // it for an error of its own.
    vb::Err().Clear();
    return handle;
}

bool Utilities::IsNormalComp(const std::shared_ptr<vbide::VBComponent>& comp)
{
    // The type is checked before CodeModule is asked for, so resource files and related documents
    // are never asked for one.
    const vbide::vbext_ComponentType type = vb::Obj(comp).Type();
    if (type == vbide::vbext_ct_ResFile || type == vbide::vbext_ct_RelatedDocument)
        return false;
    const auto codeModule = comp->CodeModule();
    if (!codeModule)
        return false;
    if (codeModule->CountOfLines() == 0)
        return false;
    return true;
}

int16_t Utilities::GetModuleCount(const std::shared_ptr<vbide::VBProject>& project)
{
    const auto components = vb::Obj(project).VBComponents();
    const int32_t n = vb::Obj(components).Count();
    int16_t count = 0;
    for (int32_t i = 1; i <= n; ++i) {
        if (IsNormalComp(components->Item(i))) {
            // Checked before the increment, so 32767 is still a valid answer and one more
            // component raises the overflow error.
            if (count == std::numeric_limits<int16_t>::max())
                vb::RaiseRuntime(vb::rt::Overflow);
            ++count;
        }
    }
    return count;
}

QVariant Utilities::Min(const QVariantList& values)
{
    return Extreme(values, -1);
}

QVariant Utilities::Max(const QVariantList& values)
{
    return Extreme(values, +1);
}

bool Utilities::IsDebugging()
{
    bool debugging = false;
#ifdef TROVEX_DEVELOPMENT_BUILD
    // A development build answers true; the delivered add-in is never built this way.
    SetTrue(debugging);
#endif
    return debugging;
}

QString Utilities::ReplaceSpecialChar(const QString& s)
{
    CheckLoopLength(s);
    QString result;
    bool escape = false;
    for (const QChar c : s) {
        // Each backslash pairs with the character after it, from left to right: two backslashes
        // followed by n give one backslash and the letter n, not a line feed. A single backslash
        // at the end of the text vanishes, since nothing follows to complete it.
        if (!escape) {
            if (c == QLatin1Char('\\'))
                escape = true;
            else
                result += c;
            continue;
        }
        switch (c.unicode()) {
        case u't': result += vb::vbTab; break;
        case u'r': result += vb::vbCr; break;
        case u'n': result += vb::vbLf; break;
        case u'\\': result += QLatin1Char('\\'); break;
        default: break;  // the backslash and this character both vanish
        }
        escape = false;
    }
    return result;
}

void Utilities::ActivateCodeWindow(const std::shared_ptr<vbide::Window>& win)
{
    const int32_t handle = GetCodeWindowHandle(win);
    int16_t zero = 0;
    // The message carries the address of a local variable. SendMessageA returns only after the
    // window has handled the message, so the variable outlives its use; a posted message would not
    // guarantee that.
    win32::SendMessageA(handle, WM_ACTIVATECODEWINDOW, 0, reinterpret_cast<win32::LPARAM>(&zero));
}

int32_t Utilities::GetCodeWindowHandle(const std::shared_ptr<vbide::Window>& win)
{
    return FindWindowEx(GetMDIClientWindowHandle(), QString::fromLatin1(CodeWindowClass), vb::Obj(win).Caption());
}

int32_t Utilities::GetMDIClientWindowHandle()
{
    return FindWindowEx(VBHandle(gobjVBE), QString::fromLatin1(MDIClientClass), QString());
}

QString Utilities::TrimNull(const QString& s)
{
    qsizetype n = s.size();
    // Only trailing NULs are removed; one in the middle of the text stays.
    while (n > 0 && s.at(n - 1) == QChar(u'\0'))
        --n;
    return s.left(n);
}

bool Utilities::SetTrue(bool& value)
{
    value = true;
    return true;
}
