// The window lookups against the stand-in IDE's own frame, MDI client and code windows.
#include "CoreTest.h"

#include "apps/host/CodeWindow.h"
#include "apps/host/Ide.h"
#include "apps/host/IdeOptions.h"
#include "apps/host/MainFrame.h"
#include "core/addin/Globals.h"
#include "core/support/Utilities.h"
#include "vbide/CodePane.h"
#include "vbide/Window.h"
#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostVBComponent.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "win32/WindowTable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

TEST(UtilitiesInTheIde, FindsTheIdesWindowsAndActivatesACodeWindow)
{
    ide::Ide ide(host::HostFlavour::VB6);
    ide.Start(ide::IdeOptions{});
    auto project = ide.Vbe()->AddProject(QStringLiteral("Project1"));
    auto module1 = project->AddComponent(QStringLiteral("Module1"), vbide::vbext_ct_StdModule,
                                         QStringLiteral("Sub A()\r\nEnd Sub"));
    auto module2 = project->AddComponent(QStringLiteral("Module2"), vbide::vbext_ct_StdModule,
                                         QStringLiteral("Sub B()\r\nEnd Sub"));
    // The cast gives null if the pane is of another type, and the ASSERT after it stops the test
    // before a null pane is used.
    auto pane1 = std::dynamic_pointer_cast<host::HostCodePane>(module1->CodeModule()->CodePane());
    auto pane2 = std::dynamic_pointer_cast<host::HostCodePane>(module2->CodeModule()->CodePane());
    ASSERT_TRUE(pane1 && pane2);
    // Module2's pane is shown last so that it is the active one. The later switch to pane1 is then
    // a real change and not a state that already held.
    pane1->Show();
    pane2->Show();
    QCoreApplication::processEvents();
    ASSERT_EQ(ide.Vbe()->ActiveCodePane(), pane2);

    // GetMDIClientWindowHandle takes no IDE argument, so the global is set before the lookups run.
    gobjVBE = ide.Vbe();
    Utilities u;
    const int32_t main = u.VBHandle(gobjVBE);
    EXPECT_NE(main, 0);
    EXPECT_EQ(win32::WindowClassName(main), QStringLiteral("wndclass_desked_gsk"));
    const int32_t mdi = u.GetMDIClientWindowHandle();
    EXPECT_NE(mdi, 0);
    EXPECT_EQ(win32::WindowClassName(mdi), QStringLiteral("MDIClient"));
    ide::CodeWindow* view1 = ide.Frame().CodeWindowOf(pane1);
    ASSERT_NE(view1, nullptr);
    // Compared with the handle of the view that shows pane1, so finding Module2's window instead
    // would fail here.
    EXPECT_EQ(u.GetCodeWindowHandle(pane1->Window()), view1->Handle());

    u.ActivateCodeWindow(pane1->Window());
    QCoreApplication::processEvents();
    EXPECT_EQ(ide.Vbe()->ActiveCodePane(), pane1);
    // The global shares ownership of an object that came from the local ide, so it is released
    // before ide goes out of scope.
    gobjVBE.reset();
}

}  // namespace
