// Selections in host columns, the active code pane and the windows of the host.
#include "HostTestSupport.h"

#include "host/HostCodePane.h"
#include "host/HostWindow.h"
#include "host/HostWindows.h"

using namespace hosttest;

namespace {

// Checks that a code pane converts selections between host columns and character positions, that
// the active pane and project follow the shown windows, and that bad arguments raise the expected
// error numbers. Sel and Get turn the four output values of GetSelection into one comparable
// value. The tests act on panes, windows and projects and then read the state back through the
// same host object. Handlers connected to the host's signals record the notifications, so their
// order can be checked too.
struct Sel {
    int32_t sl, sc, el, ec;
    bool operator==(const Sel& o) const { return sl == o.sl && sc == o.sc && el == o.el && ec == o.ec; }
};

Sel Get(const std::shared_ptr<host::HostCodePane>& pane)
{
    Sel s{};
    pane->GetSelection(s.sl, s.sc, s.el, s.ec);
    return s;
}

}  // namespace

TEST(CodePane, SelectionIsGivenInHostColumns)
{
    // Under code page 936 the first line takes columns 1-2 and 3-4 for the wide characters, then
    // 5, 6 and 7 for "abc". Under 1252 the same five characters take one column each.
    auto f = MakeModule({"中文abc", "x"});
    auto pane = f.module->Pane();
    {
        AcpScope acp(936);
        pane->SetSelection(1, 5, 1, 6);  // the "a" after two wide characters
        // CharSelection counts characters, so host column 5 is character 3 here.
        EXPECT_EQ(pane->CharSelection().startColumn, 3);
        EXPECT_EQ(pane->CharSelection().endColumn, 4);
        EXPECT_EQ(Get(pane), (Sel{1, 5, 1, 6}));
        // A column on the second half of a wide character goes to the character after it.
        pane->SetSelection(1, 2, 1, 2);
        // Column 2 is the second half of the first character, so both ends move on to column 3,
        // where the second character begins.
        EXPECT_EQ(Get(pane), (Sel{1, 3, 1, 3}));
        // Past the line's end: just after its last character.
        pane->SetSelection(1, 1, 1, 99);
        // Two wide and three narrow characters fill 2 * 2 + 3 = 7 columns, so the end is cut from
        // 99 to 8.
        EXPECT_EQ(Get(pane), (Sel{1, 1, 1, 8}));
    }
    {
        AcpScope acp(1252);
        // Nothing was selected anew since the last block. The same five characters now end at
        // column 6 instead of 8, because the columns are worked out from the code page in force
        // when the selection is read.
        EXPECT_EQ(Get(pane), (Sel{1, 1, 1, 6}));
        pane->SetSelection(1, 3, 2, 2);
        EXPECT_EQ(Get(pane), (Sel{1, 3, 2, 2}));
    }
    {
        AcpScope acp(936);
        EXPECT_EQ(Get(pane), (Sel{1, 5, 2, 2}));
    }
}

TEST(CodePane, SelectionArgumentsAreChecked)
{
    auto f = MakeModule({"abc", "de"});
    auto pane = f.module->Pane();
    EXPECT_EQ(ErrorOf([&] { pane->SetSelection(0, 1, 1, 1); }, "line 0"), 5);
    EXPECT_EQ(ErrorOf([&] { pane->SetSelection(1, 1, 3, 1); }, "line 3"), 5);
    EXPECT_EQ(ErrorOf([&] { pane->SetSelection(1, 0, 1, 1); }), 5);
    // An end before the start is the same selection.
    pane->SetSelection(2, 2, 1, 2);
    // The ends given as 2,2 to 1,2 come back in reading order, so callers may rely on the start
    // not being after the end.
    EXPECT_EQ(Get(pane), (Sel{1, 2, 2, 2}));
    int changes = 0;
    // Connected after the calls above, so their selections are not counted.
    auto c = f.vbe->SelectionChanged.Connect([&](std::shared_ptr<host::HostCodePane> p) {
        EXPECT_EQ(p, pane);
        ++changes;
    });
    pane->SetSelection(1, 1, 1, 3);
    EXPECT_EQ(changes, 1);
}

TEST(CodePane, ActivePaneFollowsShownCodeWindowsNotTheFocus)
{
    auto f = MakeModule({"a"});
    auto second = f.project->AddComponent("Module2", vbide::vbext_ct_StdModule, "b")->Module();
    // Having modules is not enough: until a code window is shown there is no active pane.
    EXPECT_EQ(f.vbe->ActiveCodePane(), nullptr);
    std::vector<std::shared_ptr<host::HostCodePane>> changes;
    auto c = f.vbe->ActiveCodePaneChanged.Connect([&](std::shared_ptr<host::HostCodePane> p) { changes.push_back(p); });

    f.module->CodePane()->Show();
    EXPECT_EQ(f.vbe->ActiveCodePane(), f.module->CodePane());
    auto window = f.module->CodePane()->Window();
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Caption(), "Proj - Module1 (Code)");
    EXPECT_EQ(window->Type(), vbide::vbext_wt_CodeWindow);
    second->CodePane()->Show();
    EXPECT_EQ(f.vbe->ActiveCodePane(), second->CodePane());
    // The count is that of the two shown code windows; the main window is not in it.
    EXPECT_EQ(f.vbe->Windows()->Count(), 2);

    // Another window taking the focus leaves the active code pane as it is.
    f.vbe->Main()->SetFocus();
    EXPECT_EQ(f.vbe->FocusedWindow(), f.vbe->Main());
    EXPECT_EQ(f.vbe->ActiveCodePane(), second->CodePane());

    // Closing the active code window makes the one before it active; closing all leaves none.
    second->CodePane()->Window()->Close();
    EXPECT_FALSE(second->CodePane()->Window()->Visible());
    EXPECT_EQ(f.vbe->ActiveCodePane(), f.module->CodePane());
    window->Close();
    EXPECT_EQ(f.vbe->ActiveCodePane(), nullptr);
    EXPECT_EQ(f.vbe->Windows()->Count(), 0);
    // The four entries come from showing the first pane, showing the second, closing the second
    // and closing the first. Giving the focus to the main window adds none, since the active pane
    // did not change.
    const std::vector<std::shared_ptr<host::HostCodePane>> expected = {f.module->Pane(), second->Pane(),
                                                                       f.module->Pane(), nullptr};
    EXPECT_EQ(changes, expected);

    // Visible = True opens the window again.
    window->SetVisible(true);
    // The window object outlives its closing and can be shown again, which makes its pane active
    // as Show does.
    EXPECT_EQ(f.vbe->ActiveCodePane(), f.module->CodePane());
}

TEST(CodePane, WindowStateCaptionAndProjectRename)
{
    auto f = MakeModule({"a"});
    auto window = f.module->CodePane()->Window();
    std::vector<host::WindowChange> changes;
    auto c = f.vbe->WindowChanged.Connect(
        [&](std::shared_ptr<host::HostWindow>, host::WindowChange what) { changes.push_back(what); });
    window->SetWindowState(vbide::vbext_ws_Maximize);
    EXPECT_EQ(window->WindowState(), 2);
    // The cast makes a value the host does not accept as a window state. It must raise 380 and
    // send no notification, because the second recorded change below is already the caption.
    EXPECT_EQ(ErrorOf([&] { window->SetWindowState(static_cast<vbide::vbext_WindowState>(7)); }), 380);
    f.project->SetName("Shop");
    f.component->SetName("modMain");
    EXPECT_EQ(window->Caption(), "Shop - modMain (Code)");
    // One state change and two renames give at least three entries. Asserting the size first keeps
    // the indexing below within the vector.
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0], host::WindowChange::State);
    EXPECT_EQ(changes[1], host::WindowChange::Caption);
}

TEST(CodePane, TopLineAndSelectionScrollIntoView)
{
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    auto f = MakeModule(lines);
    auto pane = f.module->Pane();
    // A fixed height makes the scrolling checks independent of any real window size.
    pane->SetCountOfVisibleLines(20);
    EXPECT_EQ(pane->TopLine(), 1);
    pane->SetSelection(150, 1, 150, 5);
    EXPECT_LE(pane->TopLine(), 150);
    EXPECT_GT(pane->TopLine() + pane->CountOfVisibleLines(), 150);
    EXPECT_EQ(ErrorOf([&] { pane->SetTopLine(0); }), 5);
    // 200 is the last line that can be at the top; 201 is one past the module.
    EXPECT_EQ(ErrorOf([&] { pane->SetTopLine(201); }), 5);
    pane->SetTopLine(10);
    EXPECT_EQ(pane->TopLine(), 10);
}

TEST(HostIde, FlavoursKnowTheirAddinKeysAndMainWindow)
{
    auto vb6 = host::HostVBE::Create(host::HostFlavour::VB6);
    auto vba = host::HostVBE::Create(host::HostFlavour::VBA);
    EXPECT_EQ(vb6->AddinKeyRoot(), "HKEY_CURRENT_USER\\Software\\Microsoft\\Visual Basic\\6.0");
    EXPECT_EQ(vb6->AddinsKey(), "HKEY_CURRENT_USER\\Software\\Microsoft\\Visual Basic\\6.0\\Addins");
    EXPECT_EQ(vba->AddinKeyRoot(), "HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\VBE\\6.0");
    EXPECT_EQ(vba->AddinsKey(), "HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\VBE\\6.0\\Addins");
    EXPECT_NE(vb6->MainWindow()->Caption(), vba->MainWindow()->Caption());
    EXPECT_EQ(vb6->MainWindow()->Type(), vbide::vbext_wt_MainWindow);
    // The main window is a window like the others in its caption and type, but closing it raises
    // error 5.
    EXPECT_EQ(ErrorOf([&] { vb6->MainWindow()->Close(); }), 5);
    vb6->Main()->SetCaption("Shop - Microsoft Visual Basic [design]");
    EXPECT_EQ(vb6->MainWindow()->Caption(), "Shop - Microsoft Visual Basic [design]");

    // Projects in order; the active project is the first until another is chosen or shown.
    EXPECT_EQ(vba->ActiveVBProject(), nullptr);
    auto p1 = vba->AddProject({});
    auto p2 = vba->AddProject("Second");
    // An empty name makes the VBA host choose its default project name.
    EXPECT_EQ(p1->Name(), "VBAProject");
    ASSERT_EQ(vba->VBProjects()->Count(), 2);
    EXPECT_EQ(vba->VBProjects()->Item(2), p2);
    EXPECT_EQ(vba->VBProjects()->Item("second"), p2);
    EXPECT_EQ(ErrorOf([&] { vba->VBProjects()->Item(3); }), 9);
    EXPECT_EQ(vba->ActiveVBProject(), p1);
    auto m = p2->AddComponent("M", vbide::vbext_ct_StdModule, "x")->Module();
    m->CodePane()->Show();
    // Showing a code window of the second project makes that project active without a call to
    // SetActiveVBProject.
    EXPECT_EQ(vba->ActiveVBProject(), p2);
    vba->SetActiveVBProject(p1);
    EXPECT_EQ(vba->ActiveVBProject(), p1);
    // The project belongs to the other host, so this host refuses it with error 5.
    EXPECT_EQ(ErrorOf([&] { vba->SetActiveVBProject(vb6->AddProject("Other")); }), 5);
    vba->RemoveProject(p2);
    EXPECT_EQ(vba->VBProjects()->Count(), 1);
    // The pane shown for the removed project must not stay behind as the active one.
    EXPECT_EQ(vba->ActiveCodePane(), nullptr);
}
