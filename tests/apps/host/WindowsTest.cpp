// The IDE's windows as the add-in finds them: classes, titles, parents, and the activation
// of a code window by message.
#include "IdeTestSupport.h"

using namespace idetest;

namespace {

// Looks at the IDE's windows from two sides, the object model and the win32 calls an add-in uses,
// and expects both to name the same windows. Captions are the link: a title read from the model
// must find the widget's handle, also after a rename. A TitleCase gives one host flavour with its
// project name and the frame titles expected before and after renaming. Panes belong to the model
// and stay usable after their window closes, whereas views are looked up again through ViewOf.
// Posted events are delivered by hand where a check depends on them, since no event loop runs.
struct TitleCase {
    host::HostFlavour flavour;
    const char* project;
    const char* frameTitle;
    const char* renamedTitle;
};

// Adds a TitleCase parameter to the common fixture, so the same body runs for both flavours;
// GetParam() is what tells MakeIde which one to build.
class IdeFrameTitles : public IdeTest, public ::testing::WithParamInterface<TitleCase> {};

}  // namespace

TEST_P(IdeFrameTitles, WindowsFoundByClassAndTitle)
{
    const TitleCase& tc = GetParam();
    MakeIde(tc.flavour);
    auto& frame = ide->Frame();
    EXPECT_EQ(frame.windowTitle(), host::MainWindowCaption(tc.flavour)) << "no project open";
    auto project =
        AddProject(tc.project, {{"Module1", vbide::vbext_ct_StdModule, {"Option Explicit", "Sub A()", "End Sub"}},
                                {"Class1", vbide::vbext_ct_ClassModule, {"Option Explicit"}}});
    EXPECT_EQ(frame.windowTitle(), QString::fromUtf8(tc.frameTitle));
    // The caption in the model and the title of the widget have to be the same text, because the
    // searches below may start from either.
    EXPECT_EQ(ide->Vbe()->MainWindow()->Caption(), frame.windowTitle());

    const win32::HWND hFrame = win32::HandleFromWidget(&frame);
    ASSERT_NE(hFrame, 0);
    // The title is searched as bytes, so it goes through Ansi first; the temporary array lives
    // until the call has returned.
    EXPECT_EQ(win32::FindWindowA("wndclass_desked_gsk", Ansi(frame.windowTitle()).constData()), hFrame);
    EXPECT_EQ(win32::FindWindowA("wndclass_desked_gsk", Ansi(ide->Vbe()->MainWindow()->Caption()).constData()), hFrame);
    // The search starts at the first child of the frame. The handle found must map back to the
    // frame's own MDI area.
    const win32::HWND hMdi = win32::FindWindowExA(hFrame, 0, "MDIClient", "");
    ASSERT_NE(hMdi, 0);
    EXPECT_EQ(win32::WidgetFromHandle(hMdi), frame.MdiArea());
    EXPECT_EQ(win32::GetParent(hMdi), hFrame);

    auto pane1 = PaneOf(project, 0);
    auto pane2 = PaneOf(project, 1);
    pane1->Show();
    pane2->Show();
    // Kept as a copy, because the end of the test needs the old title after the project is
    // renamed.
    const QString caption1 = pane1->Window()->Caption();
    EXPECT_EQ(caption1, QString::fromUtf8(tc.project) + " - Module1 (Code)");
    const win32::HWND hCode1 = win32::FindWindowExA(hMdi, 0, "VbaWindow", Ansi(caption1).constData());
    const win32::HWND hCode2 = win32::FindWindowExA(hMdi, 0, "VbaWindow", Ansi(pane2->Window()->Caption()).constData());
    ASSERT_NE(hCode1, 0);
    ASSERT_NE(hCode2, 0);
    EXPECT_EQ(win32::WidgetFromHandle(hCode1), ViewOf(pane1));
    EXPECT_EQ(win32::WidgetFromHandle(hCode2), ViewOf(pane2));
    EXPECT_EQ(win32::GetParent(hCode1), hMdi);
    EXPECT_EQ(ViewOf(pane1)->windowTitle(), caption1);

    // Renaming the project retitles the frame and the code windows.
    project->SetName(QString::fromUtf8(tc.project) + "2");
    EXPECT_EQ(frame.windowTitle(), QString::fromUtf8(tc.renamedTitle));
    EXPECT_EQ(ide->Vbe()->MainWindow()->Caption(), frame.windowTitle());
    EXPECT_EQ(ViewOf(pane1)->windowTitle(), QString::fromUtf8(tc.project) + "2 - Module1 (Code)");
    // The new title must lead to the same handle, which shows that the window was retitled and not
    // replaced. The old title must find nothing.
    EXPECT_EQ(win32::FindWindowExA(hMdi, 0, "VbaWindow", Ansi(pane1->Window()->Caption()).constData()), hCode1);
    EXPECT_EQ(win32::FindWindowExA(hMdi, 0, "VbaWindow", Ansi(caption1).constData()), 0);
}

// The two flavours build the title in opposite order: VB6 puts the project name first, VBA puts it
// last.
INSTANTIATE_TEST_SUITE_P(BothHosts, IdeFrameTitles,
                         ::testing::Values(TitleCase{host::HostFlavour::VB6, "SampleShop",
                                                     "SampleShop - Microsoft Visual Basic [design]",
                                                     "SampleShop2 - Microsoft Visual Basic [design]"},
                                           TitleCase{host::HostFlavour::VBA, "VBAProject",
                                                     "Microsoft Visual Basic for Applications - VBAProject",
                                                     "Microsoft Visual Basic for Applications - VBAProject2"}),
                         [](const ::testing::TestParamInfo<TitleCase>& i) {
                             // Becomes the last part of the test's name. GoogleTest accepts only
                             // letters, digits and underscores here, and the names must differ
                             // within the suite.
                             return std::string(i.param.flavour == host::HostFlavour::VB6 ? "VB6" : "VBA");
                         });

TEST_F(IdeTest, TitleFollowsTheActiveProject)
{
    MakeIde();
    auto a = AddProject("Alpha", {{"ModA", vbide::vbext_ct_StdModule, {"' a"}}});
    auto b = AddProject("Beta", {{"ModB", vbide::vbext_ct_StdModule, {"' b"}}});
    // Adding Beta does not change the title, as Alpha is still the active project; showing one of
    // Beta's panes does.
    EXPECT_EQ(ide->Frame().windowTitle(), "Alpha - Microsoft Visual Basic [design]");
    PaneOf(b, 0)->Show();
    EXPECT_EQ(ide->Frame().windowTitle(), "Beta - Microsoft Visual Basic [design]");
    PaneOf(a, 0)->Show();
    EXPECT_EQ(ide->Frame().windowTitle(), "Alpha - Microsoft Visual Basic [design]");
    EXPECT_EQ(ide->Vbe()->MainWindow()->Caption(), ide->Frame().windowTitle());
}

TEST_F(IdeTest, MessageActivatesTheCodeWindow)
{
    MakeIde();
    ide->Frame().show();
    auto project = AddProject("P", {{"M1", vbide::vbext_ct_StdModule, {"' one"}},
                                    {"M2", vbide::vbext_ct_StdModule, {"' two"}},
                                    {"M3", vbide::vbext_ct_StdModule, {"' three"}}});
    auto p1 = PaneOf(project, 0), p2 = PaneOf(project, 1), p3 = PaneOf(project, 2);
    p1->Show();
    p2->Show();
    p3->Show();
    ASSERT_EQ(ide->Vbe()->ActiveCodePane(), p3);
    EXPECT_EQ(ide->Frame().MdiArea()->activeSubWindow(), ViewOf(p3));

    // p3 is active at the start, and the order p1, p3, p2 targets an inactive window at each step,
    // so no check can pass without a real change. The check after the loop relies on p2 being
    // last.
    for (const auto& pane : {p1, p3, p2}) {
        const win32::HWND hMdi = win32::FindWindowExA(win32::HandleFromWidget(&ide->Frame()), 0, "MDIClient", "");
        // The handle is looked up again by caption for each pane, the way an add-in gets from a
        // pane to its window.
        const win32::HWND h = win32::FindWindowExA(hMdi, 0, "VbaWindow", Ansi(pane->Window()->Caption()).constData());
        ASSERT_NE(h, 0);
        int16_t zero = 0;
        // SendMessageA returns only after the message is handled, so passing the address of a
        // local is valid and the result can be checked on the next line.
        win32::SendMessageA(h, 0x1043, 0, reinterpret_cast<win32::LPARAM>(&zero));
        EXPECT_EQ(ide->Vbe()->ActiveCodePane(), pane) << pane->Window()->Caption().toStdString();
        EXPECT_EQ(ide->Frame().MdiArea()->activeSubWindow(), ViewOf(pane));
    }
    // A message to no window does nothing.
    int16_t zero = 0;
    EXPECT_EQ(win32::SendMessageA(0, 0x1043, 0, reinterpret_cast<win32::LPARAM>(&zero)), 0);
    // p2 is still active from the last step of the loop.
    EXPECT_EQ(ide->Vbe()->ActiveCodePane(), p2);

    // The user bringing a window forward makes it the active code pane too.
    ide->Frame().MdiArea()->setActiveSubWindow(ViewOf(p1));
    // This is the opposite direction: the widget changes first and the model has to follow.
    EXPECT_EQ(ide->Vbe()->ActiveCodePane(), p1);
}

TEST_F(IdeTest, CodeWindowsCloseBothWays)
{
    MakeIde();
    auto project =
        AddProject("P", {{"M1", vbide::vbext_ct_StdModule, {"' one"}}, {"M2", vbide::vbext_ct_StdModule, {"' two"}}});
    auto p1 = PaneOf(project, 0), p2 = PaneOf(project, 1);
    p1->Show();
    p2->Show();
    // The MDI area outlives the code windows, so this handle serves for the whole test.
    const win32::HWND hMdi = win32::HandleFromWidget(ide->Frame().MdiArea());

    // The user closes the active window: the model closes it, the other becomes active.
    ViewOf(p2)->close();
    // Closing only schedules the view's deletion. Without this call the checks below could still
    // meet the old widget.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ViewOf(p2), nullptr);
    EXPECT_FALSE(p2->Window()->Visible());
    EXPECT_EQ(ide->Vbe()->ActiveCodePane(), p1);
    // The closed pane still has its caption in the model, but no window answers to it any more.
    EXPECT_EQ(win32::FindWindowExA(hMdi, 0, "VbaWindow", Ansi(p2->Window()->Caption()).constData()), 0);
    EXPECT_EQ(ide->Frame().MdiArea()->subWindowList().size(), 1);

    // The model closes one: its view goes.
    p1->Window()->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ViewOf(p1), nullptr);
    // With the last code window gone there is no other pane to take over, so the active pane
    // becomes null.
    EXPECT_EQ(ide->Vbe()->ActiveCodePane(), nullptr);
    EXPECT_TRUE(ide->Frame().MdiArea()->subWindowList().isEmpty());

    // Shown again, it comes back with the code.
    p1->Show();
    ASSERT_NE(ViewOf(p1), nullptr);
    // The view is gone by now, so the text has to come from the module, which kept it.
    EXPECT_EQ(ViewOf(p1)->Editor()->toPlainText(), "' one");
}

TEST_F(IdeTest, MaximisedStateFollowsTheModel)
{
    MakeIde();
    ide->Frame().show();
    auto project = AddProject("P", {{"M1", vbide::vbext_ct_StdModule, {"' one"}}});
    auto pane = PaneOf(project, 0);
    pane->Show();
    // The state is set through the model and checked on the widget, then restored through the
    // widget and checked in the model.
    pane->Window()->SetWindowState(vbide::vbext_ws_Maximize);
    EXPECT_TRUE(ViewOf(pane)->isMaximized());
    ViewOf(pane)->showNormal();
    EXPECT_EQ(pane->Window()->WindowState(), vbide::vbext_ws_Normal);
}

TEST_F(IdeTest, MaximisedCodeWindowTitlesTheFrameAndTheModelFollows)
{
    MakeIde();
    auto& frame = ide->Frame();
    frame.show();
    auto project = AddProject("Project1", {{"Module1", vbide::vbext_ct_StdModule, {"' one"}}});
    auto pane = PaneOf(project, 0);
    pane->Show();
    pane->Window()->SetWindowState(vbide::vbext_ws_Maximize);
    // Lets pending window-state events reach the frame before its title is read.
    QCoreApplication::processEvents();
    // The maximised title is the frame's own title followed by the code window's caption in
    // brackets.
    EXPECT_EQ(frame.windowTitle(), "Project1 - Microsoft Visual Basic [design] - [Project1 - Module1 (Code)]");
    EXPECT_EQ(ide->Vbe()->MainWindow()->Caption(), frame.windowTitle());
    // An add-in finds the main window by the model's caption, so the caption must include the
    // bracketed part as well.
    EXPECT_EQ(win32::FindWindowA("wndclass_desked_gsk", Ansi(ide->Vbe()->MainWindow()->Caption()).constData()),
              win32::HandleFromWidget(&frame));
    // A new title while the code window stays maximised (another project opens, or the model
    // is given a caption) keeps one "- [...]" and the model still follows the frame.
    AddProject("Project2", {{"Module2", vbide::vbext_ct_StdModule, {"' two"}}});
    ide->Vbe()->Main()->SetCaption("Renamed");
    QCoreApplication::processEvents();
    // The new caption replaces the whole part before the brackets, and the bracketed part is added
    // once.
    EXPECT_EQ(frame.windowTitle(), "Renamed - [Project1 - Module1 (Code)]");
    EXPECT_EQ(ide->Vbe()->MainWindow()->Caption(), frame.windowTitle());
    pane->Window()->SetWindowState(vbide::vbext_ws_Normal);
    QCoreApplication::processEvents();
    // Leaving the maximised state drops the brackets and leaves the caption set above, not the
    // earlier project title.
    EXPECT_EQ(frame.windowTitle(), "Renamed");
    EXPECT_EQ(ide->Vbe()->MainWindow()->Caption(), frame.windowTitle());
}

TEST_F(IdeTest, WindowMenuListsAndActivatesTheCodeWindows)
{
    MakeIde();
    ide->Frame().show();
    auto project =
        AddProject("P", {{"M1", vbide::vbext_ct_StdModule, {"' one"}}, {"M2", vbide::vbext_ct_StdModule, {"' two"}}});
    PaneOf(project, 0)->Show();
    PaneOf(project, 1)->Show();
    // The menu is found by its Qt object name, so that name must stay as it is.
    auto* menu = ide->Frame().findChild<QMenu*>("WindowMenu");
    ASSERT_NE(menu, nullptr);
    // The menu is never opened here; emitting the signal by hand gives it the chance to refresh
    // its list as if it were.
    emit menu->aboutToShow();
    QAction* first = nullptr;
    QStringList listed;
    for (QAction* a : menu->actions()) {
        // The space after the digit matters: "&1 " does not match an entry that starts with "&10
        // ".
        if (a->text().startsWith("&1 "))
            first = a;
        // Being checkable sets the window entries apart from ordinary commands whose text also
        // starts with a mnemonic.
        if (a->text().startsWith('&') && a->isCheckable())
            listed.push_back(a->text());
    }
    EXPECT_EQ(listed, (QStringList{"&1 P - M1 (Code)", "&2 P - M2 (Code)"}));
    ASSERT_NE(first, nullptr);
    // M2 was shown last and is active, so the entry of M1 must be unchecked; triggering it then
    // makes a visible change.
    EXPECT_FALSE(first->isChecked());
    first->trigger();
    EXPECT_EQ(ide->Vbe()->ActiveCodePane(), PaneOf(project, 0));

    // Close All closes them in the model too.
    ide->Frame().Command("WindowCloseAll")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ide->Vbe()->ActiveCodePane(), nullptr);
    // The module and its pane remain after Close All; only the window is no longer visible.
    EXPECT_FALSE(PaneOf(project, 0)->Window()->Visible());
}
