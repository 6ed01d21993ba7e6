/*
 * Checks the table that ties a QWidget to an HWND and a window class name. The tests follow a
 * handle through its life: given out on registration or on demand, kept when the same widget is
 * registered again, and dropped when the widget is destroyed or unregistered. The last test sends
 * messages to see which handler answers. The functions take no table object, so the tests share
 * its state and compare only handles they obtained themselves.
 */
#include "win32/WindowFunctions.h"
#include "win32/WindowTable.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <memory>
#include <set>

using namespace win32;

TEST(WindowTable, HandlesAreUniqueAndMapBothWays)
{
    QWidget form;
    auto* a = new QLabel(&form);
    auto* b = new QLabel(&form);
    const HWND hf = RegisterWindow(&form, "ThunderRT6FormDC");
    const HWND ha = RegisterWindow(a, "ThunderRT6Label");
    const HWND hb = RegisterWindow(b, "ThunderRT6Label");
    EXPECT_EQ(std::set<HWND>({hf, ha, hb}).size(), 3u);
    for (HWND h : {hf, ha, hb}) {
        EXPECT_NE(h, 0);
        EXPECT_GT(h, 2) << "never one of the special insert-after values";
    }
    EXPECT_EQ(WidgetFromHandle(ha), a);
    EXPECT_EQ(HandleFromWidget(b), hb);
    EXPECT_EQ(WindowClassName(hf), "ThunderRT6FormDC");
    EXPECT_EQ(HandleFromWidget(new QLabel(&form)), 0) << "an unregistered widget has no handle";

    // Registering again keeps the handle and changes the class.
    EXPECT_EQ(RegisterWindow(a, "VbaWindow"), ha);
    EXPECT_EQ(WindowClassName(ha), "VbaWindow");
}

TEST(WindowTable, DestroyedWidgetLosesItsHandleForGood)
{
    auto form = std::make_unique<QWidget>();
    auto* child = new QFrame(form.get());
    auto* grandChild = new QLabel(child);
    const HWND hf = RegisterWindow(form.get(), "Form");
    const HWND hc = RegisterWindow(child, "Frame");
    const HWND hg = RegisterWindow(grandChild, "Label");
    // The handler returns 7, so the 0 expected from SendMessageA below shows that the handler went
    // with the widget, not that none was ever set.
    SetMessageHandler(hg, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 7; });

    delete child;  // takes the grand child with it
    for (HWND h : {hc, hg}) {
        EXPECT_EQ(WidgetFromHandle(h), nullptr);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_TRUE(WindowClassName(h).isEmpty());
        EXPECT_EQ(SendMessageA(h, 0x1043, 0, 0), 0) << "a dead window answers nothing";
    }
    EXPECT_TRUE(IsWindow(hf));
    for (HWND h : LiveWindows())
        EXPECT_TRUE(h != hc && h != hg);

    // The handle of a dead window never comes back, even for a widget at the same address.
    form.reset();
    EXPECT_FALSE(IsWindow(hf));
    QWidget again;
    const HWND h2 = RegisterWindow(&again, "Form");
    EXPECT_NE(h2, hf);
    EXPECT_NE(h2, hc);
    EXPECT_NE(h2, hg);
}

TEST(WindowTable, UnregisterForgetsWithoutDestroying)
{
    QWidget w;
    const HWND h = RegisterWindow(&w, "Form");
    UnregisterWindow(h);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(HandleFromWidget(&w), 0);
    // Registering a live entry again keeps its handle; after UnregisterWindow the same widget gets
    // a new one, so the old value stays retired.
    EXPECT_NE(RegisterWindow(&w, "Form"), h);
}

TEST(WindowTable, UnregisteredWindowGetsAHandleOnDemandUnderItsQtClass)
{
    QFrame w;
    const HWND h = EnsureWindowHandle(&w);
    ASSERT_NE(h, 0);
    EXPECT_EQ(WindowClassName(h), "QFrame");
    EXPECT_EQ(EnsureWindowHandle(&w), h);
    EXPECT_EQ(RegisterWindow(&w, "Custom"), h) << "a later registration keeps the handle";
    EXPECT_EQ(WindowClassName(h), "Custom");
}

TEST(WindowTable, LiveWindowsInRegistrationOrder)
{
    QWidget a, b, c;
    const HWND hb = RegisterWindow(&b, "X");
    const HWND ha = RegisterWindow(&a, "X");
    const HWND hc = RegisterWindow(&c, "X");
    std::vector<HWND> mine;
    // LiveWindows may list other windows of the process too, so only these three are kept. b is
    // registered before a, which tells registration order from declaration order.
    for (HWND h : LiveWindows())
        if (h == ha || h == hb || h == hc)
            mine.push_back(h);
    EXPECT_EQ(mine, (std::vector<HWND>{hb, ha, hc}));
}

TEST(WindowTable, MessageHandlersPerWindowAndPerClass)
{
    QWidget a, b;
    const HWND ha = RegisterWindow(&a, "CodeWnd");
    const HWND hb = RegisterWindow(&b, "CodeWnd");
    std::vector<std::pair<HWND, UINT>> seen;
    // The handler writes to the local seen by reference, so it has to be removed from the class
    // before the test returns, as happens at the end.
    SetClassMessageHandler("CodeWnd", [&](HWND h, UINT m, WPARAM, LPARAM) -> LRESULT {
        seen.emplace_back(h, m);
        return 2;
    });
    SetMessageHandler(ha, [&](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT { return m + w + l; });
    EXPECT_EQ(SendMessageA(ha, 0x1043, 1, 2), 0x1046) << "the window's own handler comes first";
    EXPECT_EQ(SendMessageA(hb, 0x1043, 0, 0), 2) << "else the class handler";
    // Only hb appears: ha's own handler answered its message, which did not go on to the class
    // handler.
    EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{{hb, 0x1043u}}));
    SetMessageHandler(ha, {});
    EXPECT_EQ(SendMessageA(ha, 0x1044, 0, 0), 2);
    SetClassMessageHandler("CodeWnd", {});
    EXPECT_EQ(SendMessageA(hb, 0x1043, 0, 0), 0) << "no handler: 0";
}
