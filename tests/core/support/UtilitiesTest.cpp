#include "CoreTest.h"
#include "support/ErrorOf.h"

#include "core/addin/Globals.h"
#include "core/support/ObjStat.h"
#include "core/support/Utilities.h"
#include "vbide/CodeModule.h"
#include "vbide/VBComponent.h"
#include "forms/CheckBox.h"
#include "forms/Form.h"
#include "forms/OptionButton.h"
#include "host/HostCodeModule.h"
#include "host/HostVBComponent.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "host/HostWindow.h"
#include "vbrt/Error.h"
#include "win32/Acp.h"
#include "win32/ListBoxWindow.h"
#include "win32/WindowFunctions.h"
#include "win32/WindowTable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

using testsupport::ErrorOf;

namespace {

TEST(Utilities, ReplaceSpecialCharDecodesBackslashEscapes)
{
    Utilities u;
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {QStringLiteral("a\\tb"), QStringLiteral("a\tb")},
        {QStringLiteral("\\r\\n"), QStringLiteral("\r\n")},
        {QStringLiteral("\\\\n"), QStringLiteral("\\n")},
        {QStringLiteral("x\\Ny"), QStringLiteral("xy")},
        {QStringLiteral("x\\Ty"), QStringLiteral("xy")},
        {QStringLiteral("\\q\\1"), QString()},
        {QStringLiteral("end\\"), QStringLiteral("end")},
        {QStringLiteral("\\\\\\"), QStringLiteral("\\")},
        {QStringLiteral("plain text"), QStringLiteral("plain text")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(u.ReplaceSpecialChar(c.in), c.out);
    }
    // The 16-bit position counter.
    EXPECT_EQ(u.ReplaceSpecialChar(QString(32766, QLatin1Char('a'))).size(), 32766);
    EXPECT_EQ(ErrorOf([&] { u.ReplaceSpecialChar(QString(32767, QLatin1Char('a'))); }), vb::rt::Overflow);
}

TEST(Utilities, GetStrAscListsTheAnsiCodes)
{
    Utilities u;
    // The code page decides the numbers, so it is fixed here and does not depend on the machine.
    // In 1252 the é is the single byte 233.
    win32::SetACPForTesting(1252);
    EXPECT_EQ(u.GetStrAsc(QStringLiteral("Aé")), QStringLiteral("[1,65] [2,233] "));
    // In code page 936 the first character takes two bytes, D6 D0. Read as a signed 16-bit number
    // that is 54992 - 65536 = -10544. It still counts as one position, so the a is numbered 2.
    win32::SetACPForTesting(936);
    EXPECT_EQ(u.GetStrAsc(QStringLiteral("中a")), QStringLiteral("[1,-10544] [2,97] "));
    win32::SetACPForTesting(0);
    EXPECT_EQ(u.GetStrAsc(QString()), QString());
}

TEST(Utilities, MinAndMaxKeepTheEarliestOfEqualValues)
{
    Utilities u;
    QVariant m = u.Min(3, 1, 1.0);
    EXPECT_EQ(m.typeId(), QMetaType::Int);
    EXPECT_EQ(m.toInt(), 1);
    m = u.Max(2.0, 2, 1);
    EXPECT_EQ(m.typeId(), QMetaType::Double);
    EXPECT_EQ(u.Max(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("B")).toString(), QStringLiteral("b"));
    EXPECT_EQ(u.Min(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("B")).toString(), QStringLiteral("B"));
    EXPECT_EQ(u.Min(5, QStringLiteral("a")).toInt(), 5);  // a number is below a text
    EXPECT_EQ(u.Max(7).toInt(), 7);
    EXPECT_EQ(ErrorOf([&] { u.Min(QVariantList{}); }), vb::rt::SubscriptOutOfRange);
}

TEST(Utilities, IsDebuggingAnswersFalseInTheDeliveredBuild)
{
    Utilities u;
    EXPECT_FALSE(u.IsDebugging());
}

// Supplies control arrays of four shapes: indexes from 1 to 4, a hole at index 2, no elements at
// all, and a run from 0 to 2.
class OptionForm : public vb::forms::Form {
public:
    OptionForm() : Form(QStringLiteral("frmOptions")) {}
    vb::forms::ControlArray<vb::forms::OptionButton> opt{*this, QStringLiteral("opt")};
    vb::forms::ControlArray<vb::forms::CheckBox> gap{*this, QStringLiteral("gap")};
    vb::forms::ControlArray<vb::forms::OptionButton> none{*this, QStringLiteral("none")};
    vb::forms::ControlArray<vb::forms::CheckBox> chk{*this, QStringLiteral("chk")};

protected:
    // The constructor of the base class cannot reach this override, so the elements do not exist
    // right after construction. The test calls Load on the form before it indexes the arrays.
    void CreateControls() override
    {
        for (int16_t i = 1; i <= 4; ++i)
            opt.Load(i);
        for (int16_t i : {0, 1, 3})
            gap.Load(i);
        for (int16_t i = 0; i <= 2; ++i)
            chk.Load(i);
    }
};

TEST(Utilities, GetOptionIndexGivesTheFirstSelectedIndexOrZero)
{
    Utilities u;
    OptionForm form;
    vb::forms::Load(form);
    EXPECT_EQ(u.GetOptionIndex(form.opt), 0);  // none selected, bounds 1 to 4
    for (int16_t i = 1; i <= 4; ++i) {
        form.opt(i).SetValue(true);
        EXPECT_EQ(u.GetOptionIndex(form.opt), i);
    }
    EXPECT_EQ(u.GetOptionIndex(form.none), 0);  // an array without elements
    // An array with a gap in its indexes: the walk stops at the first selected element, and
    // fails at the missing index when it gets there.
    form.gap(1).SetValue(1);
    form.gap(3).SetValue(1);
    EXPECT_EQ(u.GetOptionIndex(form.gap), 1);
    form.gap(1).SetValue(0);
    EXPECT_EQ(ErrorOf([&] { u.GetOptionIndex(form.gap); }), vb::rt::ControlArrayElementMissing);
    form.gap(0).SetValue(1);
    EXPECT_EQ(u.GetOptionIndex(form.gap), 0);
    // Check boxes: ticked and grey both count as selected.
    form.chk(2).SetValue(2);
    EXPECT_EQ(u.GetOptionIndex(form.chk), 2);
    form.chk(1).SetValue(1);
    EXPECT_EQ(u.GetOptionIndex(form.chk), 1);
    vb::forms::Unload(form);
}

// The IDE's windows as the stand-in IDE makes them: the main frame, its MDI client and code
// windows titled with the captions of their window objects.
class IdeWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        vbe = host::HostVBE::Create(host::HostFlavour::VB6);
        gobjVBE = vbe;
        main = std::make_unique<QWidget>();
        main->setWindowTitle(vbe->MainWindow()->Caption());
        hMain = win32::RegisterWindow(main.get(), QStringLiteral("wndclass_desked_gsk"));
        mdi = new QWidget(main.get());
        hMdi = win32::RegisterWindow(mdi, QStringLiteral("MDIClient"));
        for (const char* title :
             {"Project1 - Module1 (Code)", "Project1 - Module1 (Code)", "Project1 - Class1 (Code)"}) {
            auto* w = new QWidget(mdi);
            w->setWindowTitle(QString::fromLatin1(title));
            const win32::HWND h = win32::RegisterWindow(w, QStringLiteral("VbaWindow"));
            win32::SetMessageHandler(
                h, [this](win32::HWND to, win32::UINT msg, win32::WPARAM wParam, win32::LPARAM lParam) {
                    activations.push_back({to, msg, wParam, *reinterpret_cast<const int16_t*>(lParam)});
                    return win32::LRESULT(0);
                });
            code.push_back(w);
            hCode.push_back(h);
        }
        main->setGeometry(100, 120, 640, 480);
        main->show();
    }
    void TearDown() override
    {
        gobjVBE.reset();
        main.reset();
    }

    // One message as a code window received it, with lParam already replaced by the number it
    // pointed to.
    struct Activation {
        win32::HWND to;
        win32::UINT msg;
        win32::WPARAM wParam;
        int16_t lParamValue;
    };

    std::shared_ptr<host::HostVBE> vbe;
    std::unique_ptr<QWidget> main;
    // Owned by main through the Qt parent chain, like the widgets in code, so these plain pointers
    // must not be deleted here or used after main is gone.
    QWidget* mdi = nullptr;
    std::vector<QWidget*> code;
    win32::HWND hMain = 0;
    win32::HWND hMdi = 0;
    // Runs parallel to code: hCode[i] is the handle of code[i]. Entries 0 and 1 are the two
    // Module1 windows and entry 2 is Class1.
    std::vector<win32::HWND> hCode;
    std::vector<Activation> activations;
    Utilities u;
};

TEST_F(IdeWindows, FindTheMainFrameTheMdiClientAndTheCodeWindow)
{
    EXPECT_EQ(u.VBHandle(vbe), hMain);
    EXPECT_EQ(u.GetMDIClientWindowHandle(), hMdi);
    auto module1 = std::make_shared<host::HostWindow>(vbe, vbide::vbext_wt_CodeWindow,
                                                      QStringLiteral("Project1 - Module1 (Code)"));
    auto class1 =
        std::make_shared<host::HostWindow>(vbe, vbide::vbext_wt_CodeWindow, QStringLiteral("Project1 - Class1 (Code)"));
    EXPECT_EQ(u.GetCodeWindowHandle(class1), hCode[2]);
    // Of two code windows with the same caption, the first child found: the topmost.
    code[0]->raise();
    EXPECT_EQ(u.GetCodeWindowHandle(module1), hCode[0]);
    code[1]->raise();
    EXPECT_EQ(u.GetCodeWindowHandle(module1), hCode[1]);

    u.ActivateCodeWindow(class1);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].to, hCode[2]);
    EXPECT_EQ(activations[0].msg, 0x1043u);
    EXPECT_EQ(activations[0].wParam, 0u);
    EXPECT_EQ(activations[0].lParamValue, 0);
}

TEST_F(IdeWindows, VBHandleIgnoresEveryErrorInside)
{
    vb::Err().Clear();
    EXPECT_EQ(u.VBHandle(nullptr), 0);
    EXPECT_EQ(vb::Err().Number, 0);
    main->setWindowTitle(QStringLiteral("Another title"));
    EXPECT_EQ(u.VBHandle(vbe), 0);
    EXPECT_EQ(u.GetMDIClientWindowHandle(), 0);
    // A code window that is not found gets the message all the same, sent to no window.
    auto module1 = std::make_shared<host::HostWindow>(vbe, vbide::vbext_wt_CodeWindow,
                                                      QStringLiteral("Project1 - Module1 (Code)"));
    EXPECT_NO_THROW(u.ActivateCodeWindow(module1));
    EXPECT_TRUE(activations.empty());
    EXPECT_EQ(ErrorOf([&] { u.GetCodeWindowHandle(nullptr); }), vb::rt::ObjectNotSet);
}

TEST_F(IdeWindows, WindowWrappers)
{
    EXPECT_EQ(u.FindWindow(QStringLiteral("wndclass_desked_gsk"), vbe->MainWindow()->Caption()), hMain);
    EXPECT_EQ(u.FindWindow(QStringLiteral("wndclass_desked_gsk"), QString()), 0);  // an empty title is a title
    EXPECT_EQ(u.FindWindowEx(hMdi, QStringLiteral("VbaWindow"), QStringLiteral("Project1 - Class1 (Code)")), hCode[2]);
    EXPECT_EQ(u.GetParent(hCode[0]), hMdi);
    EXPECT_EQ(u.GetWindowText(hMain), vbe->MainWindow()->Caption());
    // The relation spans levels and includes the window itself: hMain is the grandparent of
    // hCode[1]. It has a direction, so the reversed pair and two siblings give false.
    EXPECT_TRUE(u.IsParentWindow(hMain, hCode[1]));
    EXPECT_TRUE(u.IsParentWindow(hCode[1], hCode[1]));
    EXPECT_FALSE(u.IsParentWindow(hCode[1], hMain));
    EXPECT_FALSE(u.IsParentWindow(hCode[0], hCode[1]));
    // A result of 0 does not mean that nothing happened: the next check shows that the window has
    // moved to its new parent.
    EXPECT_EQ(u.SetParent(hCode[2], hMain), 0);
    EXPECT_EQ(u.GetParent(hCode[2]), hMain);

    // Zero hides and -1, the Basic value of True, shows. The check for visible also relies on
    // SetUp having shown the frame, since a child of a hidden window is not visible.
    u.SetWindowVisible(hCode[0], 0);
    EXPECT_FALSE(win32::IsWindowVisible(hCode[0]));
    u.SetWindowVisible(hCode[0], -1);
    EXPECT_TRUE(win32::IsWindowVisible(hCode[0]));
}

TEST_F(IdeWindows, SetZOrderChangesOnlyTheOrder)
{
    QCoreApplication::processEvents();
    // Qt hides a widget when its window flags are changed and may move it. Position and visibility
    // are noted first to prove that SetZOrder restores both.
    const QRect before = main->geometry();
    const bool visible = main->isVisible();
    u.SetZOrder(hMain, -1);  // topmost
    EXPECT_TRUE(main->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(main->geometry(), before);
    EXPECT_EQ(main->isVisible(), visible);
    u.SetZOrder(hMain, -2);  // no longer topmost
    EXPECT_FALSE(main->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(main->geometry(), before);
    // A child window goes to the top of its siblings.
    u.SetZOrder(hCode[0], 0);
    EXPECT_EQ(win32::GetTopWindow(hMdi), hCode[0]);
    u.SetZOrder(hCode[2], 0);
    EXPECT_EQ(u.GetTopWindow(hMdi), hCode[2]);
}

TEST_F(IdeWindows, IsPointInWindowExcludesTheEdges)
{
    win32::RECT r;
    ASSERT_TRUE(win32::GetWindowRect(hMain, &r));
    const int32_t midX = (r.left + r.right) / 2;
    const int32_t midY = (r.top + r.bottom) / 2;
    struct Case {
        int32_t x, y;
        bool inside;
    };
    const Case cases[] = {
        {midX, midY, true},         {r.left, midY, false},     {r.left + 1, midY, true},    {r.right, midY, false},
        {r.right - 1, midY, true},  {midX, r.top, false},      {midX, r.top + 1, true},     {midX, r.bottom, false},
        {midX, r.bottom - 1, true}, {r.left - 5, midY, false}, {midX, r.bottom + 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(u.IsPointInWindow(hMain, c.x, c.y), c.inside);
    }
}

TEST_F(IdeWindows, TheMousePositionIsReadAtEveryCall)
{
    win32::SetCursorPosForTesting(win32::POINT{321, 654});
    EXPECT_EQ(u.MouseX(), 321);
    EXPECT_EQ(u.MouseY(), 654);
    // A second, different position would expose a value kept from the first call, and the negative
    // one checks that the sign survives.
    win32::SetCursorPosForTesting(win32::POINT{-4, 9});
    EXPECT_EQ(u.MouseX(), -4);
    // Ends the override, which would otherwise reach later tests.
    win32::SetCursorPosForTesting(std::nullopt);
}

// A list of five rows, 16 pixels high each, that notes the points it is asked about. With y = 34
// the row is 34 / 16 = 2, and from y = 80 on the answer is -1.
class FakeList : public win32::ListBoxWindow {
public:
    int ListBoxCount() const override { return 5; }
    QSize ListBoxClientSize() const override { return QSize(200, 100); }
    int ListBoxItemAt(QPoint p) const override
    {
        asked.push_back(p);
        return p.y() / 16 < 5 ? p.y() / 16 : -1;
    }
    void ListBoxSetHorizontalExtent(int) override {}
    int ListBoxHorizontalExtent() const override { return 0; }
    // Mutable because the query that fills it is const.
    mutable std::vector<QPoint> asked;
};

TEST(Utilities, GetListIndexSendsTheRoundedPointToTheListBox)
{
    Utilities u;
    QWidget w;
    const win32::HWND h = win32::RegisterWindow(&w, QStringLiteral("ListBox"));
    FakeList list;
    win32::SetListBox(h, &list);
    const int32_t answer = u.GetListIndex(h, 10.5f, 33.5f);  // halves to even: 10, 34
    ASSERT_FALSE(list.asked.empty());
    EXPECT_EQ(list.asked.back(), QPoint(10, 34));
    EXPECT_EQ(answer & 0xFFFF, 2);
    EXPECT_EQ(answer >> 16, 0);
    EXPECT_EQ(ErrorOf([&] { u.GetListIndex(h, 0.0f, 40000.0f); }), vb::rt::Overflow);
    win32::SetListBox(h, nullptr);
}

// Pairs a component type with any code module, even a null one, so the test can vary the type and
// the code independently.
class OddComponent : public vbide::VBComponent {
public:
    OddComponent(vbide::vbext_ComponentType type, std::shared_ptr<vbide::CodeModule> code)
        : m_type(type), m_code(std::move(code))
    {
    }
    QString Name() override { return QStringLiteral("Odd"); }
    void SetName(const QString&) override {}
    vbide::vbext_ComponentType Type() override { return m_type; }
    std::shared_ptr<vbide::CodeModule> CodeModule() override { return m_code; }
    std::shared_ptr<vbide::VBComponents> Collection() override { return nullptr; }
    bool Saved() override { return true; }

private:
    vbide::vbext_ComponentType m_type;
    std::shared_ptr<vbide::CodeModule> m_code;
};

TEST(Utilities, IsNormalCompAcceptsComponentsWithCodeLinesOnly)
{
    Utilities u;
    auto vbe = host::HostVBE::Create(host::HostFlavour::VB6);
    auto project = vbe->AddProject(QStringLiteral("Project1"));
    auto module = project->AddComponent(QStringLiteral("Module1"), vbide::vbext_ct_StdModule,
                                        QStringLiteral("Sub A()\r\nEnd Sub"));
    auto empty = project->AddComponent(QStringLiteral("Module2"), vbide::vbext_ct_StdModule);
    auto klass =
        project->AddComponent(QStringLiteral("Class1"), vbide::vbext_ct_ClassModule, QStringLiteral("Option Explicit"));
    auto res = project->AddComponent(QStringLiteral("Res1"), vbide::vbext_ct_ResFile);
    auto doc = project->AddComponent(QStringLiteral("Doc1"), vbide::vbext_ct_RelatedDocument);
    struct Case {
        std::shared_ptr<vbide::VBComponent> comp;
        bool normal;
    };
    const Case cases[] = {
        {module, true},
        {empty, false},
        {klass, true},
        {res, false},
        {doc, false},
        // The type decides before the code: a resource file or related document with lines.
        {std::make_shared<OddComponent>(vbide::vbext_ct_ResFile, module->CodeModule()), false},
        {std::make_shared<OddComponent>(vbide::vbext_ct_RelatedDocument, module->CodeModule()), false},
        {std::make_shared<OddComponent>(vbide::vbext_ct_MSForm, module->CodeModule()), true},
        {std::make_shared<OddComponent>(vbide::vbext_ct_StdModule, nullptr), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comp->Name().toStdString());
        EXPECT_EQ(u.IsNormalComp(c.comp), c.normal);
    }
    EXPECT_EQ(u.GetModuleCount(project), 2);
    EXPECT_EQ(ErrorOf([&] { u.IsNormalComp(nullptr); }), vb::rt::ObjectNotSet);
}

TEST(Utilities, EachInstanceIsCounted)
{
    // Compared with a starting count, so instances alive elsewhere do not disturb the result.
    // Leaving the inner block destroys both objects.
    const int before = ObjStat::Count(QStringLiteral("Utilities"));
    {
        Utilities a, b;
        EXPECT_EQ(ObjStat::Count(QStringLiteral("Utilities")), before + 2);
    }
    EXPECT_EQ(ObjStat::Count(QStringLiteral("Utilities")), before);
}

}  // namespace
