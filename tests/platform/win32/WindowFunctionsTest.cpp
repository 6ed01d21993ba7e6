#include "win32/Acp.h"
#include "win32/ListBoxWindow.h"
#include "win32/WindowFunctions.h"
#include "win32/WindowTable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <memory>

using namespace win32;

namespace {

// Converts with the code page in force at the moment of the call, so a test must choose the page
// first. A pointer taken from the returned temporary is good only until the end of the statement.
QByteArray A(const QString& s)
{
    return ToAnsi(s);
}

// A main window with an MDI client holding code windows, as the host IDE has them: the MDI
// client sits inside an unregistered layout widget, and the code windows inside Qt's own
// sub-window frames.
class HostWindows : public ::testing::Test {
protected:
    // The order in which the code windows are made matters: each new sibling lies above the
    // earlier ones, and the search tests count on it. Two of them share a title so that a search
    // can go on from one match to the next, and one has no title so that an empty search text has
    // something to match.
    void SetUp() override
    {
        main = std::make_unique<QWidget>();
        main->setWindowTitle("Project1 - Microsoft Visual Basic [design]");
        main->setGeometry(100, 100, 640, 480);
        auto* central = new QFrame(main.get());  // not a window of its own
        central->setGeometry(0, 0, 640, 480);
        mdi = new QFrame(central);
        mdi->setGeometry(5, 30, 600, 400);
        code1 = new QWidget(mdi);
        code1->setWindowTitle("Module1 (Code)");
        code2 = new QWidget(mdi);
        code2->setWindowTitle("Form1 (Code)");
        code3 = new QWidget(mdi);
        code3->setWindowTitle("Module1 (Code)");
        untitled = new QWidget(mdi);
        hMain = RegisterWindow(main.get(), "wndclass_desked_gsk");
        hMdi = RegisterWindow(mdi, "MDIClient");
        h1 = RegisterWindow(code1, "VbaWindow");
        h2 = RegisterWindow(code2, "VbaWindow");
        h3 = RegisterWindow(code3, "VbaWindow");
        hUntitled = RegisterWindow(untitled, "VbaWindow");
        main->show();
    }

    std::unique_ptr<QWidget> main;
    QFrame* mdi = nullptr;
    QWidget *code1 = nullptr, *code2 = nullptr, *code3 = nullptr, *untitled = nullptr;
    HWND hMain = 0, hMdi = 0, h1 = 0, h2 = 0, h3 = 0, hUntitled = 0;
};

}  // namespace

// Either argument may be null, meaning any, but a given text must match the whole title without
// regard to letter case: Project1 alone does not find the longer title. Windows below another one
// are not found here, even by their right class.
TEST_F(HostWindows, FindWindowLooksAtTopLevelWindowsByClassAndTitle)
{
    struct Case {
        const char* cls;
        const char* title;
        bool found;
    } cases[] = {
        {"wndclass_desked_gsk", "Project1 - Microsoft Visual Basic [design]", true},
        {"WNDCLASS_DESKED_GSK", "project1 - microsoft visual basic [DESIGN]", true},
        {"wndclass_desked_gsk", nullptr, true},
        {nullptr, "Project1 - Microsoft Visual Basic [design]", true},
        {"wndclass_desked_gsk", "", false},  // an empty title is not "any title"
        {"wndclass_desked_gsk", "Project1", false},
        {"ThunderMain", nullptr, false},
    };
    for (const Case& c : cases) {
        const HWND h = FindWindowA(c.cls, c.title);
        EXPECT_EQ(h, c.found ? hMain : 0) << (c.cls ? c.cls : "(any)") << " / " << (c.title ? c.title : "(any)");
    }
    EXPECT_EQ(FindWindowA("MDIClient", nullptr), 0) << "a child window is not top-level";
    EXPECT_EQ(FindWindowA("VbaWindow", "Module1 (Code)"), 0);
}

TEST_F(HostWindows, FindWindowExWalksChildrenInZOrderAfterTheGivenOne)
{
    // The MDI client lies inside an unregistered widget: it still is the main window's child.
    EXPECT_EQ(FindWindowExA(hMain, 0, "MDIClient", ""), hMdi);
    EXPECT_EQ(FindWindowExA(hMain, 0, "MDIClient", nullptr), hMdi);
    EXPECT_EQ(FindWindowExA(hMain, 0, "VbaWindow", nullptr), 0) << "only direct children";

    // Qt stacks later children on top: z-order from the top is untitled, code3, code2, code1.
    EXPECT_EQ(GetTopWindow(hMdi), hUntitled);
    // Passing the last match back in continues the search just below it, so repeated calls list
    // all matches from top to bottom until 0: h3, then h1, then nothing.
    EXPECT_EQ(FindWindowExA(hMdi, 0, "VbaWindow", "Module1 (Code)"), h3);
    EXPECT_EQ(FindWindowExA(hMdi, h3, "VbaWindow", "Module1 (Code)"), h1);
    EXPECT_EQ(FindWindowExA(hMdi, h1, "VbaWindow", "Module1 (Code)"), 0);
    EXPECT_EQ(FindWindowExA(hMdi, 0, "VbaWindow", ""), hUntitled) << "empty matches only empty";
    EXPECT_EQ(FindWindowExA(hMdi, hUntitled, "VbaWindow", ""), 0);
    EXPECT_EQ(FindWindowExA(hMdi, 0, "VbaWindow", nullptr), hUntitled);
    EXPECT_EQ(FindWindowExA(hMdi, hUntitled, nullptr, nullptr), h3);
    EXPECT_EQ(FindWindowExA(hMdi, hMain, nullptr, nullptr), 0) << "childAfter must be a child";

    // Raising a window puts it first.
    code1->raise();
    EXPECT_EQ(FindWindowExA(hMdi, 0, "VbaWindow", "Module1 (Code)"), h1);
    EXPECT_EQ(GetTopWindow(hMdi), h1);
    // Changing a title is seen at once.
    code2->setWindowTitle("Module1 (Code)");
    // After the raise the order from the top is code1, untitled, code3, code2. With code2 renamed,
    // three windows share the title, and the walk goes h1, h3, h2, which shows that neither order
    // nor titles are remembered from registration.
    EXPECT_EQ(FindWindowExA(hMdi, h1, "VbaWindow", "Module1 (Code)"), h3);
    EXPECT_EQ(FindWindowExA(hMdi, h3, "VbaWindow", "Module1 (Code)"), h2);

    // Parent 0: the top-level windows.
    EXPECT_EQ(FindWindowExA(0, 0, "wndclass_desked_gsk", nullptr), hMain);
}

TEST_F(HostWindows, FindWindowInsideRealMdiArea)
{
    // Code windows in a QMdiArea: the active sub-window is on top.
    QMdiArea area;
    // QMdiArea makes its sub-windows children of the viewport, so the viewport is what has to be
    // registered as the MDI client. Likewise the sub-window frames are registered below, not the
    // inner widgets first and second.
    const HWND hArea = RegisterWindow(area.viewport(), "MDIClient");
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;
    QMdiSubWindow* s1 = area.addSubWindow(first);
    QMdiSubWindow* s2 = area.addSubWindow(second);
    s1->setWindowTitle("Class1 (Code)");
    s2->setWindowTitle("Class1 (Code)");
    const HWND w1 = RegisterWindow(s1, "VbaWindow");
    const HWND w2 = RegisterWindow(s2, "VbaWindow");
    area.show();
    area.setActiveSubWindow(s1);
    EXPECT_EQ(FindWindowExA(hArea, 0, "VbaWindow", "Class1 (Code)"), w1);
    area.setActiveSubWindow(s2);
    EXPECT_EQ(FindWindowExA(hArea, 0, "VbaWindow", "Class1 (Code)"), w2);
    EXPECT_EQ(GetParent(w1), hArea);
}

TEST_F(HostWindows, TitlesPassThroughTheAnsiCodePage)
{
    SetACPForTesting(936);
    QWidget preview;
    preview.setWindowTitle(QString::fromUtf8("代码预览"));
    const HWND h = RegisterWindow(&preview, "ThunderRT6FormDC");
    EXPECT_EQ(FindWindowA("ThunderRT6FormDC", A(QString::fromUtf8("代码预览")).constData()), h);

    char buffer[255];
    // The filling makes a missing NUL visible: without one, the text read from the buffer would
    // run on into the x bytes. Four characters take 8 bytes, and the returned length leaves the
    // NUL out.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetWindowTextA(h, buffer, 255), 8);
    EXPECT_EQ(QByteArray(buffer), A(QString::fromUtf8("代码预览")));
    EXPECT_EQ(GetWindowTextLengthA(h), 8);
    // A short buffer never splits a double-byte character.
    EXPECT_EQ(GetWindowTextA(h, buffer, 4), 2);
    // A limit of 4 leaves three bytes beside the NUL. The first character takes two of them, and
    // the next would fit only by half, so it is left out.
    EXPECT_EQ(FromAnsi(QByteArray(buffer)), QString::fromUtf8("代"));

    EXPECT_TRUE(SetWindowTextA(h, A(QString::fromUtf8("查找")).constData()));
    EXPECT_EQ(preview.windowTitle(), QString::fromUtf8("查找"));
    EXPECT_EQ(SendMessageA(h, WM_GETTEXTLENGTH, 0, 0), 4);
    // The bytes need a variable of their own because the message carries only their address, and
    // they are compared again further down.
    const QByteArray title = A(QString::fromUtf8("结果"));
    SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.constData()));
    EXPECT_EQ(preview.windowTitle(), QString::fromUtf8("结果"));
    EXPECT_EQ(SendMessageA(h, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(QByteArray(buffer), title);
    // The fixture does not reset the code page, so the test has to do it itself.
    SetACPForTesting(0);
}

TEST_F(HostWindows, GetParentIsTheNearestRegisteredAncestorOrTheOwner)
{
    EXPECT_EQ(GetParent(h1), hMdi);
    EXPECT_EQ(GetParent(hMdi), hMain) << "past the unregistered layout widget";
    EXPECT_EQ(GetParent(hMain), 0);
    EXPECT_EQ(GetParent(0), 0);

    // With a parent and the Tool flag the widget is a window of its own that the main window owns.
    // GetParent reports that owner, yet searches treat the widget as top-level and not as a child.
    QWidget tool(main.get(), Qt::Tool);  // a window owned by the main window
    const HWND hTool = RegisterWindow(&tool, "DockingView");
    EXPECT_EQ(GetParent(hTool), hMain);
    EXPECT_EQ(FindWindowA("DockingView", nullptr), hTool) << "owned windows are top-level";
    EXPECT_EQ(FindWindowExA(hMain, 0, "DockingView", nullptr), 0) << "but not children";
}

TEST_F(HostWindows, SetParentMakesADialogAnOwnedWindowThatStaysShown)
{
    QWidget dialog;
    dialog.setWindowTitle("Trovex");
    dialog.setGeometry(300, 200, 200, 150);
    const HWND hd = RegisterWindow(&dialog, "ThunderRT6FormDC");
    dialog.show();
    const QRect before = dialog.geometry();

    // The result is the previous parent, and 0 stands for none as well as for failure. In Qt,
    // setParent hides a widget and resets its window flags, so the checks that follow make sure
    // that the dialog is still a window, still shown and still in its place.
    EXPECT_EQ(SetParent(hd, hMain), 0) << "it had no parent";
    EXPECT_EQ(GetParent(hd), hMain);
    EXPECT_EQ(dialog.parentWidget(), main.get());
    EXPECT_TRUE(dialog.isWindow());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.geometry(), before);
    EXPECT_EQ(FindWindowA("ThunderRT6FormDC", "Trovex"), hd);

    // A hidden window stays hidden.
    dialog.hide();
    EXPECT_EQ(SetParent(hd, 0), hMain);
    EXPECT_EQ(GetParent(hd), 0);
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_TRUE(dialog.isWindow());

    // A control moves between containers, keeping its place.
    QWidget other;
    const HWND ho = RegisterWindow(&other, "PictureBox");
    auto* control = new QLineEdit(main.get());
    control->setGeometry(12, 34, 80, 20);
    control->show();
    const HWND hc = RegisterWindow(control, "ThunderRT6TextBox");
    EXPECT_EQ(SetParent(hc, ho), hMain);
    EXPECT_EQ(control->parentWidget(), &other);
    EXPECT_FALSE(control->isWindow());
    // isHidden looks at the control's own state. isVisible would be false here, because the new
    // container has never been shown.
    EXPECT_FALSE(control->isHidden());
    EXPECT_EQ(control->geometry(), QRect(12, 34, 80, 20));
    EXPECT_EQ(FindWindowExA(ho, 0, "ThunderRT6TextBox", nullptr), hc);
    EXPECT_EQ(FindWindowExA(hMain, 0, "ThunderRT6TextBox", nullptr), 0);

    EXPECT_EQ(SetParent(hc, 12345), 0) << "no such parent";
    EXPECT_EQ(control->parentWidget(), &other);
    // hc now lies inside ho, so this move would close a circle of parents.
    EXPECT_EQ(SetParent(ho, hc), 0) << "a window cannot go below its own child";
    EXPECT_EQ(SetParent(hc, hc), 0);
}

TEST(WindowFunctions, ShowWindowShowsAndHidesAndReportsThePreviousState)
{
    QWidget active;
    active.setGeometry(0, 0, 100, 100);
    active.show();
    QApplication::setActiveWindow(&active);
    QWidget preview;
    preview.setGeometry(200, 200, 100, 100);
    const HWND h = RegisterWindow(&preview, "ThunderRT6FormDC");

    EXPECT_EQ(ShowWindow(h, SW_SHOWNOACTIVATE), 0) << "was hidden";
    EXPECT_TRUE(preview.isVisible());
    EXPECT_TRUE(IsWindowVisible(h));
    // SW_SHOWNOACTIVATE must not take activation away from the window made active before it. The
    // return value tells only whether the window was visible before the call.
    EXPECT_EQ(QApplication::activeWindow(), &active) << "the active window stays active";
    EXPECT_NE(ShowWindow(h, SW_SHOWNOACTIVATE), 0) << "was visible";
    EXPECT_NE(ShowWindow(h, SW_HIDE), 0);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(ShowWindow(h, SW_HIDE), 0);
    EXPECT_EQ(ShowWindow(h, SW_SHOW), 0);
    EXPECT_TRUE(preview.isVisible());
    ShowWindow(h, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(preview.isMaximized());
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(preview.isMaximized());
    EXPECT_EQ(ShowWindow(0, SW_SHOW), 0);

    // A child inside a hidden parent is shown but not visible.
    QWidget parent;
    auto* child = new QWidget(&parent);
    child->hide();
    const HWND hc = RegisterWindow(child, "Child");
    ShowWindow(hc, SW_SHOWNOACTIVATE);
    // The child's own hidden state has been cleared, but a widget is visible only if its parents
    // are too, and IsWindowVisible follows that rule.
    EXPECT_FALSE(child->isHidden());
    EXPECT_FALSE(IsWindowVisible(hc));

    ShowWindowAsync(h, SW_HIDE);
    EXPECT_TRUE(preview.isVisible()) << "not before the event loop runs";
    QCoreApplication::processEvents();
    EXPECT_FALSE(preview.isVisible());
}

TEST(WindowFunctions, SetWindowPosZOrderOnlyKeepsVisibilityAndGeometry)
{
    QWidget dialog;
    dialog.setGeometry(150, 120, 320, 240);
    const HWND h = RegisterWindow(&dialog, "ThunderRT6FormDC");
    dialog.show();
    const QRect g = dialog.geometry();
    // With these flags the four zeros in the calls below are ignored, and only the place in the
    // stacking order may change: 1 + 2 + 0x10 = 0x13.
    constexpr UINT zOnly = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
    ASSERT_EQ(zOnly, 0x13u);

    EXPECT_TRUE(SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, zOnly));
    // Changing this hint on a shown Qt window hides it and may give it a new native window.
    // Visibility, geometry and handle are therefore checked after the call, since callers expect a
    // pure change of order to keep all three.
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.geometry(), g);
    EXPECT_EQ(HandleFromWidget(&dialog), h) << "the window keeps its handle";

    EXPECT_TRUE(SetWindowPos(h, HWND_NOTOPMOST, 0, 0, 0, 0, zOnly));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.geometry(), g);

    dialog.hide();
    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, zOnly);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog.isHidden()) << "a hidden window stays hidden";

    // Children: HWND_TOP raises, a handle puts the window behind that one.
    QWidget form;
    auto* a = new QWidget(&form);
    auto* b = new QWidget(&form);
    const HWND hf = RegisterWindow(&form, "Form");
    const HWND ha = RegisterWindow(a, "C");
    const HWND hb = RegisterWindow(b, "C");
    EXPECT_EQ(GetTopWindow(hf), hb);
    SetWindowPos(ha, HWND_TOP, 0, 0, 0, 0, zOnly);
    EXPECT_EQ(GetTopWindow(hf), ha);
    // The second argument is the window to go behind, not the one to go above, so b is on top
    // again afterwards.
    SetWindowPos(ha, hb, 0, 0, 0, 0, zOnly);
    EXPECT_EQ(GetTopWindow(hf), hb);
    SetWindowPos(hb, HWND_BOTTOM, 0, 0, 0, 0, zOnly);
    EXPECT_EQ(GetTopWindow(hf), ha);
    EXPECT_EQ(a->geometry().topLeft(), QPoint(0, 0)) << "no move with SWP_NOMOVE";
}

TEST(WindowFunctions, SetWindowPosMovesChildrenInTheParentWindowsClientPixels)
{
    QWidget form;
    form.setGeometry(50, 60, 400, 300);
    auto* frame = new QFrame(&form);  // unregistered container
    frame->setGeometry(10, 20, 300, 200);
    auto* child = new QWidget(frame);
    const HWND hf = RegisterWindow(&form, "Form");
    const HWND hc = RegisterWindow(child, "C");
    form.show();
    // The position counts from the registered parent's client area, while Qt places the child
    // relative to the frame between them. The frame sits at 10, 20, so 40, 50 becomes 30, 30.
    // SWP_NOZORDER makes the 0 passed as second argument meaningless.
    EXPECT_TRUE(SetWindowPos(hc, 0, 40, 50, 70, 80, SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_EQ(child->geometry(), QRect(30, 30, 70, 80)) << "in the frame's coordinates";

    RECT r;
    ASSERT_TRUE(GetWindowRect(hc, &r));
    POINT origin{0, 0};
    ASSERT_TRUE(ClientToScreen(hf, &origin));
    EXPECT_EQ(r.left, origin.x + 40);
    EXPECT_EQ(r.top, origin.y + 50);
    EXPECT_EQ(r.right - r.left, 70);
    EXPECT_EQ(r.bottom - r.top, 80);
    POINT p{r.left + 1, r.top + 2};
    ASSERT_TRUE(ScreenToClient(hc, &p));
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    ASSERT_TRUE(GetClientRect(hc, &r));
    EXPECT_EQ(r.right, 70);
    EXPECT_EQ(r.bottom, 80);
    EXPECT_FALSE(GetWindowRect(0, &r));
}

TEST(WindowFunctions, ForegroundFocusAndCursor)
{
    QWidget host;
    const HWND hh = RegisterWindow(&host, "wndclass_desked_gsk");
    // A control made of several widgets, registered as one window.
    auto* control = new QFrame(&host);
    auto* edit = new QLineEdit(control);
    const HWND hc = RegisterWindow(control, "ThunderRT6UserControl");
    host.show();
    QApplication::setActiveWindow(&host);
    EXPECT_EQ(GetForegroundWindow(), hh);
    EXPECT_EQ(GetActiveWindow(), hh);

    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(GetFocus(), hc) << "the focus is in the control the edit part belongs to";
    // GetFocus climbs from the focused widget to the nearest registered one. As soon as the inner
    // edit has a handle of its own, it is the answer in place of the control around it.
    const HWND he = RegisterWindow(edit, "Edit");
    EXPECT_EQ(GetFocus(), he);
    auto* other = new QLineEdit(&host);
    other->show();
    const HWND ho = RegisterWindow(other, "Edit");
    EXPECT_EQ(SetFocus(ho), he);
    EXPECT_EQ(GetFocus(), ho);

    // A window nobody registered still has a handle when it is in the foreground.
    QWidget stray;
    stray.show();
    QApplication::setActiveWindow(&stray);
    const HWND hs = GetForegroundWindow();
    EXPECT_NE(hs, 0);
    EXPECT_EQ(WidgetFromHandle(hs), &stray);

    // The override distinguishes two cases: 0 pretends that no window is in the foreground, while
    // nullopt ends the pretence. After that the stray window is reported again under the handle it
    // was given before.
    SetForegroundWindowForTesting(0);
    EXPECT_EQ(GetForegroundWindow(), 0);
    SetForegroundWindowForTesting(hh);
    EXPECT_EQ(GetForegroundWindow(), hh);
    SetForegroundWindowForTesting(std::nullopt);
    EXPECT_EQ(GetForegroundWindow(), hs);

    SetCursorPosForTesting(POINT{123, -45});
    POINT p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, -45);
    SetCursorPosForTesting(std::nullopt);
    SetCursorPos(210, 220);
    ASSERT_TRUE(GetCursorPos(&p));
    // Compared with Qt's cursor position and not with 210, 220, so the check holds even where the
    // platform does not let a program move the pointer.
    EXPECT_EQ(QPoint(p.x, p.y), QCursor::pos());
}

namespace {

// A list box as an owner-drawn list offers it: a real QListWidget answering through
// ListBoxWindow.
class ListBox : public QListWidget, public ListBoxWindow {
public:
    int ListBoxCount() const override { return count(); }
    QSize ListBoxClientSize() const override { return viewport()->size(); }
    // The point is relative to the viewport, and -1 stands for no item there. Choosing the nearest
    // item for such a point is left to the handling of LB_ITEMFROMPOINT.
    int ListBoxItemAt(QPoint p) const override
    {
        const QModelIndex i = indexAt(p);
        return i.isValid() ? i.row() : -1;
    }
    void ListBoxSetHorizontalExtent(int pixels) override { extent = pixels; }
    int ListBoxHorizontalExtent() const override { return extent; }
    int extent = 0;
};

}  // namespace

TEST(WindowFunctions, ItemFromPointFollowsListBoxRules)
{
    ListBox list;
    list.setFrameShape(QFrame::NoFrame);
    list.setUniformItemSizes(true);
    list.resize(200, 100);
    for (int i = 0; i < 3; ++i)
        list.addItem(QString("line %1").arg(i));
    list.show();
    const HWND h = RegisterWindow(&list, "ListBox");
    SetListBox(h, &list);
    const int rowH = list.visualItemRect(list.item(0)).height();
    ASSERT_GT(rowH, 0);
    ASSERT_LT(rowH * 3, list.viewport()->height()) << "the items leave room below them";

    struct Case {
        int x, y;
        int index;
        int outside;
    } cases[] = {
        {5, 1, 0, 0},
        {150, rowH + rowH / 2, 1, 0},
        {5, 2 * rowH + 1, 2, 0},
        {5, 3 * rowH + 2, 2, 1},  // below the last item: the last one, not hit
        {-3, rowH + 1, 1, 1},     // left of the client area: the nearest item
        {500, 1, 0, 1},           // right of it
        {5, -20, 0, 1},           // above it
        {5, 1000, 2, 1},          // far below it
    };
    for (const Case& c : cases) {
        // lParam as the result page builds it: x + y * 65536 in 32-bit arithmetic.
        const LPARAM l = static_cast<int32_t>(c.x + c.y * 65536);
        const LRESULT r = SendMessageA(h, LB_ITEMFROMPOINT, 0, l);
        EXPECT_EQ(LOWORD(r), c.index) << c.x << "," << c.y;
        EXPECT_EQ(HIWORD(r), c.outside) << c.x << "," << c.y;
        EXPECT_EQ(SendMessageA(h, LB_ITEMFROMPOINT, 0, MAKELPARAM(c.x, c.y)), r);
    }
    EXPECT_EQ(SendMessageA(h, LB_GETCOUNT, 0, 0), 3);

    list.clear();
    EXPECT_EQ(SendMessageA(h, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 5)), 0x1FFFF) << "empty list";

    EXPECT_EQ(SendMessageA(h, LB_SETHORIZONTALEXTENT, 345, 0), 0);
    EXPECT_EQ(list.extent, 345);
    EXPECT_EQ(SendMessageA(h, LB_GETHORIZONTALEXTENT, 0, 0), 345);

    // Without a list box, the window's handler may answer the list-box messages itself.
    SetListBox(h, nullptr);
    SetMessageHandler(h, [](HWND, UINT m, WPARAM, LPARAM) -> LRESULT { return m == LB_ITEMFROMPOINT ? 0x10002 : 0; });
    EXPECT_EQ(SendMessageA(h, LB_ITEMFROMPOINT, 0, 0), 0x10002);
}

TEST(WindowFunctions, PrivateMessageActivatesACodeWindow)
{
    // The IDE's code window answers 0x1043 by becoming the active one.
    QMdiArea area;
    auto* s1 = area.addSubWindow(new QWidget);
    auto* s2 = area.addSubWindow(new QWidget);
    const HWND h1 = RegisterWindow(s1, "VbaWindow");
    RegisterWindow(s2, "VbaWindow");
    area.show();
    area.setActiveSubWindow(s2);
    // The handler is set for the class, so one function serves both sub-windows and finds the
    // right one from the handle it is given. The message carries the address of a 16-bit zero,
    // which can be a local variable because sending returns only after the handler has run.
    SetClassMessageHandler("VbaWindow", [&area](HWND h, UINT m, WPARAM, LPARAM l) -> LRESULT {
        if (m != 0x1043)
            return 0;
        EXPECT_EQ(*reinterpret_cast<const int16_t*>(l), 0);
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(WidgetFromHandle(h)));
        return 1;
    });
    int16_t zero = 0;
    EXPECT_EQ(SendMessageA(h1, 0x1043, 0, reinterpret_cast<LPARAM>(&zero)), 1);
    EXPECT_EQ(area.activeSubWindow(), s1);
    EXPECT_EQ(SendMessageA(0, 0x1043, 0, reinterpret_cast<LPARAM>(&zero)), 0);
    // The handler holds a reference to area and is kept for the class, not for a window, so it
    // must be removed before area is destroyed.
    SetClassMessageHandler("VbaWindow", {});
}

namespace {

class PaintCounter : public QWidget {
public:
    int paints = 0;
    int closes = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    void closeEvent(QCloseEvent* e) override
    {
        ++closes;
        QWidget::closeEvent(e);
    }
};

}  // namespace

TEST(WindowFunctions, PaintCloseAndPostedMessages)
{
    PaintCounter w;
    w.resize(50, 50);
    w.show();
    const HWND h = RegisterWindow(&w, "ListBox");
    // Lets the painting caused by show happen first, so that the count below rises by the sent
    // message alone.
    QCoreApplication::processEvents();
    const int before = w.paints;
    SendMessageA(h, WM_PAINT, 0, 0);
    EXPECT_EQ(w.paints, before + 1) << "sent WM_PAINT repaints at once";

    std::vector<UINT> got;
    // Returning 0 does not keep a message from its usual effect: with this handler in place, the
    // posted WM_PAINT below still repaints and WM_CLOSE still closes the window.
    SetMessageHandler(h, [&](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
        got.push_back(m);
        return 0;
    });
    EXPECT_TRUE(PostMessageA(h, WM_USER + 1, 0, 0));
    EXPECT_TRUE(PostMessageA(h, WM_USER + 2, 0, 0));
    EXPECT_TRUE(got.empty()) << "posted messages wait for the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));

    const int painted = w.paints;
    PostMessageA(h, WM_PAINT, 0, 0);
    EXPECT_EQ(w.paints, painted);
    QCoreApplication::processEvents();
    EXPECT_GT(w.paints, painted);

    SendMessageA(h, WM_CLOSE, 0, 0);
    EXPECT_EQ(w.closes, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(PostMessageA(0, WM_USER, 0, 0));

    // A message posted to a window that dies before it is delivered goes nowhere.
    auto doomed = std::make_unique<QWidget>();
    const HWND hd = RegisterWindow(doomed.get(), "X");
    int calls = 0;
    SetMessageHandler(hd, [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return ++calls; });
    EXPECT_TRUE(PostMessageA(hd, WM_USER, 0, 0));
    // Posting succeeded because the window existed then. Whether it still exists is decided at
    // delivery, so the handler, which would raise calls, is not run.
    doomed.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(WindowFunctions, EnableWindow)
{
    QWidget w;
    const HWND h = RegisterWindow(&w, "X");
    EXPECT_TRUE(IsWindowEnabled(h));
    // The result tells whether the window was disabled before the call: 0 here, since it was
    // enabled, and non-zero for the second call.
    EXPECT_EQ(EnableWindow(h, 0), 0);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_NE(EnableWindow(h, 1), 0);
    EXPECT_TRUE(w.isEnabled());
}
