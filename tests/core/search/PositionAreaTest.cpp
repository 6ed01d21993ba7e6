// The range's names, its context text, the area fills from the active code pane, locating a
// match in its code window, and the record's tear-down and statistics.
#include "SearchFixture.h"

#include "core/search/PositionInfo.h"
#include "core/support/ObjStat.h"
#include "core/support/SystemErrors.h"
#include "host/HostWindow.h"
#include "win32/WindowTable.h"

#include <QTimer>
#include <QWidget>

using namespace searchtest;

namespace {

// The tests check PositionInfo, a record that pairs a code module with a range whose lines and
// columns count from 1 and whose end column is exclusive. A test adds modules to the fixture's
// host, then either sets the range by hand through OnLine or has the record read it from the pane
// that Select leaves active. The record counts columns in characters while panes count host
// columns, so the tests with Chinese text pin the conversion both ways. The settings object
// gobjSetting is shared with the code under test, and several tests change it before a call. Many
// expected values are line numbers in the module text below, so inserting a line there shifts
// them.
const QStringList kClass{
    "Option Explicit",                                 // 1
    "Private mlngValue As Long",                       // 2
    "",                                                // 3
    "' The value",                                     // 4
    "Public Property Get Value() As Long",             // 5
    "    Value = mlngValue",                           // 6
    "End Property",                                    // 7
    "",                                                // 8
    "Public Property Let Value(ByVal v As Long)",      // 9
    "    mlngValue = v",                               // 10
    "End Property",                                    // 11
    "",                                                // 12
    "Public Property Set Item(ByVal o As Object)",     // 13
    "End Property",                                    // 14
    "",                                                // 15
    "Public Function Twice(ByVal n As Long) As Long",  // 16
    "    Twice = 2 * n",                               // 17
    "End Function",                                    // 18
};

class PositionAreaTest : public SearchTest {
protected:
    // The range covers the first character of line y; callers widen it afterwards. The line isn't
    // checked against the module, which lets a test place a record outside it.
    std::shared_ptr<PositionInfo> OnLine(const std::shared_ptr<host::HostCodeModule>& m, int32_t y)
    {
        auto pi = std::make_shared<PositionInfo>();
        pi->mobjCodeObject = m;
        pi->mlngY1 = pi->mlngY2 = y;
        pi->mlngX1 = 1;
        pi->mlngX2 = 2;
        return pi;
    }
};

TEST_F(PositionAreaTest, ProcedureNamesAndKinds)
{
    auto m = AddModule(kClass, "Class1");
    struct {
        int32_t line;
        const char* name;
        const char* kind;
    } cases[] = {
        {1, "(Declarations)", "Proc"}, {2, "(Declarations)", "Proc"}, {4, "Value", "Get"},   {6, "Value", "Get"},
        {10, "Value", "Let"},          {13, "Item", "Set"},           {17, "Twice", "Proc"}, {18, "Twice", "Proc"},
    };
    for (const auto& c : cases) {
        auto pi = OnLine(m, c.line);
        EXPECT_EQ(pi->ProcName(), c.name) << "line " << c.line;
        EXPECT_EQ(pi->ProcType(), c.kind) << "line " << c.line;
        EXPECT_EQ(pi->line(), kClass[c.line - 1]);
    }
}

TEST_F(PositionAreaTest, ComponentAndProjectOfTheModule)
{
    auto m = AddModule({"x"}, "Module7", "Alpha");
    auto pi = OnLine(m, 1);
    ASSERT_NE(pi->component(), nullptr);
    EXPECT_EQ(pi->component()->Name(), "Module7");
    ASSERT_NE(pi->project(), nullptr);
    EXPECT_EQ(pi->project()->Name(), "Alpha");
    PositionInfo none;
    // A fresh record has no module, and asking it for its component raises error 91, object not
    // set.
    EXPECT_EQ(ErrorOf([&] { none.component(); }), 91);
}

TEST_F(PositionAreaTest, RelativeTextTakesContextAroundTheRange)
{
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("line %1").arg(i);
    auto m = AddModule(lines);

    // A match on line 3 with 12 lines of context: from line 1, 24 + 1 lines.
    auto pi = OnLine(m, 3);
    pi->mlngX1 = 3;
    pi->mlngX2 = 5;
    EXPECT_EQ(pi->RelativeText(12), m->Lines(1, 25));
    EXPECT_EQ(pi->RelativeMatchStartPos(12), 6 + 2 + 6 + 2 + 3) << "counted from line 1";
    EXPECT_EQ(pi->RelativeMatchEndPos(12), 6 + 2 + 6 + 2 + 5);

    // Lines 20 to 21 with 2 lines of context: lines 18 to 23.
    auto two = OnLine(m, 20);
    two->mlngY2 = 21;
    two->mlngX2 = 3;
    // The count is the range's own two lines plus two on each side, 6 in all.
    EXPECT_EQ(two->RelativeText(2), m->Lines(18, 6));
    EXPECT_EQ(two->RelativeMatchStartPos(2), 7 + 2 + 7 + 2 + 1);
    // Three lines of 7 + 2 characters, 18 to 20, precede the range's last line, so the exclusive
    // end is 27 + 3 = 30.
    EXPECT_EQ(two->RelativeMatchEndPos(2), (7 + 2) * 3 + 3);

    // Without an argument the settings' count is used.
    gobjSetting->mintRelativeLineCount = 1;
    EXPECT_EQ(two->RelativeText(), m->Lines(19, 4));
    EXPECT_EQ(two->RelativeMatchStartPos(), 7 + 2 + 1);

    // The window runs past the module's end: the host gives the lines there are.
    auto last = OnLine(m, 40);
    EXPECT_EQ(last->RelativeText(3), m->Lines(37, 4));
}

TEST_F(PositionAreaTest, RelativeTextNeverFails)
{
    PositionInfo none;
    none.mlngY1 = none.mlngY2 = 1;
    EXPECT_EQ(none.RelativeText(2), "") << "no module";
    // With the settings gone, a call without an argument has no count to read. The text then falls
    // back to the bare line, while the position methods raise the error to their caller.
    gobjSetting.reset();
    auto m = AddModule({"a", "b"});
    auto pi = OnLine(m, 2);
    EXPECT_EQ(pi->RelativeText(), "b") << "no settings: no context";
    EXPECT_EQ(ErrorOf([&] { pi->RelativeMatchStartPos(); }), 91) << "the positions pass errors on";
    auto outside = OnLine(m, 9);
    EXPECT_EQ(outside->RelativeText(1), "");
}

TEST_F(PositionAreaTest, GetSelectionTakesThePanesSelectionInCharacterColumns)
{
    // In code page 936 each Chinese character takes two host columns. The pane's 6 to 10 thus
    // becomes 6 to 8 in characters, and ScreenX2 turns the 8 back into 10.
    AcpScope acp(936);
    auto m = AddModule({"Option Explicit", QString::fromUtf8("s = \"中文\" & x"), "End"});
    auto pane = Select(m, 2, 6, 2, 10);  // host columns of 中文 (two wide characters)
    PositionInfo pi;
    pi.GetSelection(pane);
    EXPECT_EQ(pi.mobjCodeObject, m);
    EXPECT_EQ(pi.mlngY1, 2);
    EXPECT_EQ(pi.mlngX1, 6);
    EXPECT_EQ(pi.mlngY2, 2);
    EXPECT_EQ(pi.mlngX2, 8);
    EXPECT_EQ(pi.MatchStr(), QString::fromUtf8("中文"));
    EXPECT_EQ(pi.ScreenX2(), 10);
}

TEST_F(PositionAreaTest, GetProcedureTakesWholeLinesWhereTheSelectionStarts)
{
    auto m = AddModule(kClass, "Class1");
    PositionInfo pi;

    // The caret in the declarations section.
    pi.GetProcedure(Select(m, 2, 5, 2, 5));
    EXPECT_EQ(pi.mlngY1, 1);
    EXPECT_EQ(pi.mlngX1, 1);
    EXPECT_EQ(pi.mlngY2, m->CountOfDeclarationLines());
    // A whole-line range ends at the line's length + 2, one column beyond the exclusive end of its
    // last character.
    EXPECT_EQ(pi.mlngX2, m->Lines(pi.mlngY2, 1).size() + 2);

    // In the Let procedure, a selection running into the next one: only its start decides.
    pi.GetProcedure(Select(m, 10, 3, 17, 4));
    // The name alone would be ambiguous here, since the Get is called Value too.
    vbide::vbext_ProcKind kind = vbide::vbext_pk_Let;
    EXPECT_EQ(pi.mlngY1, m->ProcStartLine("Value", kind));
    EXPECT_EQ(pi.mlngY2, pi.mlngY1 + m->ProcCountLines("Value", kind) - 1);
    EXPECT_EQ(pi.mlngX1, 1);
    EXPECT_EQ(pi.mlngX2, m->Lines(pi.mlngY2, 1).size() + 2);
    // These are bounds, not exact lines, because a procedure's span can also take in blank or
    // comment lines next to it.
    EXPECT_LE(pi.mlngY1, 9);
    EXPECT_GE(pi.mlngY2, 11);
    EXPECT_TRUE(pi.MatchStr().contains("Public Property Let Value"));
    EXPECT_FALSE(pi.MatchStr().contains("Property Set"));
}

TEST_F(PositionAreaTest, GetSelInfoFillsEachAreaFromTheActivePane)
{
    auto m = AddModule(kClass, "Class1");
    auto other = AddModule({"Sub B()", "End Sub"}, "Module2");
    Select(m, 17, 5, 17, 10);

    PositionInfo pi;
    pi.GetSelInfo(gsCurModule);
    EXPECT_EQ(pi.mobjCodeObject, m);
    EXPECT_EQ(pi.mlngY1, 1);
    EXPECT_EQ(pi.mlngX1, 1);
    EXPECT_EQ(pi.mlngY2, 18);
    // "End Function" has 12 characters, so the end column is 14. As the procedure check further
    // down shows, the extra column adds no line break to the matched text.
    EXPECT_EQ(pi.mlngX2, QString("End Function").size() + 2);

    pi.GetSelInfo(gsSelection);
    EXPECT_EQ(pi.mlngY1, 17);
    EXPECT_EQ(pi.mlngX1, 5);
    EXPECT_EQ(pi.mlngY2, 17);
    EXPECT_EQ(pi.mlngX2, 10);
    EXPECT_EQ(pi.MatchStr(), "Twice");

    pi.GetSelInfo(gsCurProcedure);
    EXPECT_TRUE(pi.MatchStr().contains("Public Function Twice"));
    EXPECT_FALSE(pi.MatchStr().contains("Property"));
    EXPECT_TRUE(pi.MatchStr().endsWith("End Function"));

    // The project areas read nothing and keep the record as it was.
    const int32_t y1 = pi.mlngY1, y2 = pi.mlngY2;
    // Module2's pane becomes the active one, so a project area that did read the pane would
    // replace the record's module and be noticed.
    Select(other, 1, 1, 1, 1);
    for (gsArea a : {gsCurProject, gsAllProjects, static_cast<gsArea>(9)}) {
        pi.GetSelInfo(a);
        EXPECT_EQ(pi.mobjCodeObject, m) << a;
        EXPECT_EQ(pi.mlngY1, y1) << a;
        EXPECT_EQ(pi.mlngY2, y2) << a;
    }
}

TEST_F(PositionAreaTest, GetSelInfoWithoutAnActivePaneFailsAndChangesNothing)
{
    auto m = AddModule({"x = 1"});
    // Adding a module opens no active pane; the failures below depend on that.
    ASSERT_EQ(vbe->ActiveCodePane(), nullptr);
    PositionInfo pi;
    pi.mobjCodeObject = m;
    pi.mlngY1 = pi.mlngY2 = 1;
    pi.mlngX1 = 2;
    pi.mlngX2 = 4;
    // One record goes through all three areas, so a failing call that had already written the
    // module or a column would show up here.
    for (gsArea a : {gsCurModule, gsCurProcedure, gsSelection}) {
        try {
            pi.GetSelInfo(a);
            ADD_FAILURE() << "area " << a << " needs an active code pane";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), SystemErrors::ErrNoActiveCodePane);
            EXPECT_EQ(e.Source(), "VBTrovex");
            EXPECT_EQ(e.Description(), "Cannot find active codepane!");
        }
        EXPECT_EQ(pi.mobjCodeObject, m);
        EXPECT_EQ(pi.mlngX1, 2);
        EXPECT_EQ(pi.mlngX2, 4);
    }
    EXPECT_NO_THROW(pi.GetSelInfo(gsCurProject));
    EXPECT_NO_THROW(pi.GetSelInfo(gsAllProjects));

    // The message is looked up when the error is raised, so a language change takes effect on the
    // next failure.
    gobjLanguage()->Language = lngChinese;
    try {
        pi.CheckActiveCodePane();
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Description(), QString::fromUtf8("找不到活动的代码窗口!"));
    }
}

// The host's windows as the code-window activation finds them: the main frame, its MDI
// client and the code window titled with the pane window's caption.
struct CodeWindowTree {
    // Declaration order matters: main must exist before client, and client before code. As Qt
    // children, both are deleted along with main.
    QWidget main;
    QWidget* client = new QWidget(&main);
    QWidget* code = new QWidget(client);
    std::vector<win32::UINT> messages;

    // Activation looks windows up by class name and title, so all three are registered under the
    // class names from Utilities. The handler captures this object, which therefore has to outlive
    // any message sent to the code window. It records the message and answers 0.
    CodeWindowTree(const QString& mainCaption, const QString& codeCaption)
    {
        main.setWindowTitle(mainCaption);
        code->setWindowTitle(codeCaption);
        win32::RegisterWindow(&main, Utilities::MainWindowClass);
        win32::RegisterWindow(client, Utilities::MDIClientClass);
        const win32::HWND h = win32::RegisterWindow(code, Utilities::CodeWindowClass);
        win32::SetMessageHandler(h, [this](win32::HWND, win32::UINT msg, win32::WPARAM, win32::LPARAM) {
            messages.push_back(msg);
            return win32::LRESULT(0);
        });
    }
};

TEST_F(PositionAreaTest, ShowSelectsTheRangeAndActivatesItsCodeWindow)
{
    AcpScope acp(936);
    auto m = AddModule({"Option Explicit", QString::fromUtf8("x = \"中\" & abc"), "End"});
    auto other = AddModule({"y"}, "Module2");
    // Another module's pane is made active first, so that Show has to switch panes for the check
    // on the active pane to pass.
    Select(other, 1, 1, 1, 1);
    auto pane = PaneOf(m);
    auto window = pane->Window();
    CodeWindowTree tree(vbe->MainWindow()->Caption(), window->Caption());

    auto pi = OnLine(m, 2);
    pi->mlngX1 = 11;
    pi->mlngX2 = 14;  // "abc", after one wide character
    gobjSetting->mblnMaximizeWhenLocate = false;

    bool yielded = false;
    // A zero timer fires only when events are processed, so the flag proves that Show ran the
    // message loop before it returned.
    QTimer::singleShot(0, [&] { yielded = true; });
    pi->Show();
    EXPECT_TRUE(yielded) << "Show yields to the message loop once";

    int32_t y1 = 0, x1 = 0, y2 = 0, x2 = 0;
    pane->GetSelection(y1, x1, y2, x2);
    // The wide character before "abc" takes one extra host column, which moves the character range
    // 11 to 14 to 12 to 15.
    EXPECT_EQ(std::make_tuple(y1, x1, y2, x2), std::make_tuple(2, 12, 2, 15)) << "host columns";
    EXPECT_EQ(vbe->ActiveCodePane(), pane);
    EXPECT_NE(window->WindowState(), vbide::vbext_ws_Maximize);
    ASSERT_EQ(tree.messages.size(), 1u);
    EXPECT_EQ(tree.messages[0], Utilities::WM_ACTIVATECODEWINDOW);

    gobjSetting->mblnMaximizeWhenLocate = true;
    pi->Show();
    EXPECT_EQ(window->WindowState(), vbide::vbext_ws_Maximize);
    // Messages add up over both calls: each Show activates the code window exactly once.
    EXPECT_EQ(tree.messages.size(), 2u);
}

TEST_F(PositionAreaTest, TearDownReleasesModuleAndKeepsNumbers)
{
    auto m = AddModule({"abc"});
    // The count is compared with this starting value, so records alive elsewhere don't matter. The
    // inner block ends the record's life before the last check.
    const int32_t before = ObjStat::Count("PositionInfo");
    {
        auto pi = OnLine(m, 1);
        EXPECT_EQ(ObjStat::Count("PositionInfo"), before + 1);
        pi->mlngID = 4;
        pi->TearDown();
        EXPECT_EQ(pi->mobjCodeObject, nullptr);
        EXPECT_EQ(pi->mobjParent, nullptr);
        EXPECT_EQ(pi->mlngY1, 1);
        EXPECT_EQ(pi->mlngX2, 2);
        EXPECT_EQ(pi->mlngID, 4);
        // A second TearDown must be harmless. The first one drops the module and parent but keeps
        // the range and the ID.
        pi->TearDown();
        EXPECT_EQ(pi->mobjCodeObject, nullptr);
    }
    EXPECT_EQ(ObjStat::Count("PositionInfo"), before);
}

}  // namespace
