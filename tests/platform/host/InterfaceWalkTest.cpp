// The add-in's road through its host, through the interface alone: from the IDE object to a
// code module, its find, its pane and its window, and back up through the parents.
#include "vbide/VBIDE.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"

#include <gtest/gtest.h>

TEST(InterfaceWalk, FromTheIdeObjectToAMatchAndBack)
{
    auto model = host::HostVBE::Create(host::HostFlavour::VB6);
    auto project = model->AddProject("Shop");
    project->AddComponent("Res", vbide::vbext_ct_ResFile);
    project->AddComponent("modMain", vbide::vbext_ct_StdModule, "Option Explicit\r\nSub Main()\r\n    Find\r\nEnd Sub");
    // What the add-in is handed: a plain object that is the IDE.
    std::shared_ptr<vbide::HostObject> application = model;
    auto vbe = std::dynamic_pointer_cast<vbide::VBE>(application);
    ASSERT_NE(vbe, nullptr);

    int found = 0;
    auto projects = vbe->VBProjects();
    for (int32_t i = 1; i <= projects->Count(); ++i) {
        auto comps = projects->Item(i)->VBComponents();
        for (int32_t j = 1; j <= comps->Count(); ++j) {
            auto comp = comps->Item(j);
            auto code = comp->CodeModule();
            if (comp->Type() == vbide::vbext_ct_ResFile) {
                EXPECT_EQ(code, nullptr);
                continue;
            }
            ASSERT_NE(code, nullptr);
            int32_t sl = 1, sc = 1, el = code->CountOfLines(), ec = code->Lines(el, 1).size() + 2;
            ASSERT_TRUE(code->Find("find", sl, sc, el, ec, true, false, false));
            ++found;
            EXPECT_EQ(sl, 3);
            EXPECT_EQ(sc, 5);
            EXPECT_EQ(ec, 9);
            vbide::vbext_ProcKind kind;
            EXPECT_EQ(code->ProcOfLine(sl, kind), "Main");
            EXPECT_EQ(code->Parent(), comp);
            EXPECT_EQ(comp->Collection()->Parent(), projects->Item(i));
            auto pane = code->CodePane();
            pane->SetSelection(sl, sc, el, ec);
            pane->Show();
            pane->Window()->SetWindowState(vbide::vbext_ws_Maximize);
            EXPECT_EQ(vbe->ActiveCodePane(), pane);
            EXPECT_EQ(pane->Window()->Caption(), "Shop - modMain (Code)");
        }
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(vbe->ActiveVBProject(), project);
}
