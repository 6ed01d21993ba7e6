// The project list: projects and their components grouped by kind, each with the picture of its
// type; double-click or Enter opens the component's code window.
#include "IdeTestSupport.h"

#include "apps/host/ProjectExplorer.h"

#include <QTreeWidget>

using namespace idetest;

// Reads the project tree back by position, with projects at the top, a folder per kind below them
// and the components inside. The first test drives the tree with synthetic mouse and key input and
// checks the active code pane, then changes the model and checks the tree. The others open a
// project from disk, once with success and once with a missing file. Tree positions differ from
// the component indices PaneOf takes, so a change to the module list means adjusting both.
TEST_F(IdeTest, ProjectListShowsAndOpensComponents)
{
    MakeIde();
    // The mouse clicks and the focus further down need a frame that is shown and laid out.
    ide->Frame().show();
    auto project = AddProject("Shop", {{"modMain", vbide::vbext_ct_StdModule, {"' main"}},
                                       {"frmMain", vbide::vbext_ct_VBForm, {"' form"}},
                                       {"clsCustomer", vbide::vbext_ct_ClassModule, {"' class"}},
                                       {"modText", vbide::vbext_ct_StdModule, {"' text"}}});
    ide::ProjectExplorer* list = ide->Frame().Explorer();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTreeWidgetItem* top = list->topLevelItem(0);
    EXPECT_EQ(top->text(0), "Shop");
    // Four modules of three kinds give three folders. Their order does not follow the order of
    // adding: modMain was added first, yet Forms leads.
    ASSERT_EQ(top->childCount(), 3);
    EXPECT_EQ(top->child(0)->text(0), "Forms");
    EXPECT_EQ(top->child(1)->text(0), "Modules");
    EXPECT_EQ(top->child(2)->text(0), "Class Modules");
    ASSERT_EQ(top->child(1)->childCount(), 2);
    EXPECT_EQ(top->child(1)->child(0)->text(0), "modMain");
    EXPECT_EQ(top->child(1)->child(1)->text(0), "modText");
    // One picture per type: modules alike, a form and a class each their own.
    auto image = [](QTreeWidgetItem* i) { return i->icon(0).pixmap(16, 16).toImage(); };
    EXPECT_FALSE(top->child(0)->child(0)->icon(0).isNull());
    EXPECT_EQ(image(top->child(1)->child(0)), image(top->child(1)->child(1)));
    EXPECT_NE(image(top->child(1)->child(0)), image(top->child(2)->child(0)));
    EXPECT_NE(image(top->child(0)->child(0)), image(top->child(2)->child(0)));

    // Double-click opens a code window.
    QTreeWidgetItem* cls = top->child(2)->child(0);
    list->scrollToItem(cls);
    const QRect r = list->visualItemRect(cls);
    // A click outside the visible part would miss the item and make the later checks fail for the
    // wrong reason. The rectangle is in viewport coordinates, so the clicks go to the viewport as
    // well.
    ASSERT_TRUE(list->viewport()->rect().contains(r.center())) << r.x() << "," << r.y();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    // clsCustomer is the third module passed to AddProject, hence index 2, although it is the
    // first child of its folder.
    auto clsPane = PaneOf(project, 2);
    EXPECT_EQ(ide->Vbe()->ActiveCodePane(), clsPane);
    ASSERT_NE(ViewOf(clsPane), nullptr);
    EXPECT_EQ(ViewOf(clsPane)->Editor()->toPlainText(), "' class");

    // Enter opens the current one.
    list->setCurrentItem(top->child(1)->child(1));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    // modText is the second entry under Modules but component 3 of the project.
    EXPECT_EQ(ide->Vbe()->ActiveCodePane(), PaneOf(project, 3));
    // The active code window's component is the list's current item.
    PaneOf(project, 0)->Show();
    EXPECT_EQ(list->currentItem(), top->child(1)->child(0));

    // Components added and renamed show.
    project->AddComponent("clsOrder", vbide::vbext_ct_ClassModule, "' order");
    // The top item is fetched anew after the project changed, so the test does not depend on old
    // item pointers surviving an update of the tree.
    top = list->topLevelItem(0);
    ASSERT_EQ(top->child(2)->childCount(), 2);
    EXPECT_EQ(top->child(2)->child(1)->text(0), "clsOrder");
    project->Components()->List()[0]->SetName("modStart");
    EXPECT_EQ(list->topLevelItem(0)->child(1)->child(0)->text(0), "modStart");
}

TEST_F(IdeTest, ProjectListShowsTheSampleFromDisk)
{
    // Set before the project is opened, because the code page has to be in force when the sample's
    // files are read.
    AcpScope acp(936);
    MakeIde();
    auto project = ide->OpenProject(TROVEX_SAMPLES_DIR "/Sample.vbp");
    ASSERT_NE(project, nullptr);
    QTreeWidgetItem* top = ide->Frame().Explorer()->topLevelItem(0);
    // A project that has a file shows the file name in brackets, unlike the bare "Shop" of the
    // project made in memory.
    EXPECT_EQ(top->text(0), "SampleShop (Sample.vbp)");
    QStringList kids;
    for (int i = 0; i < top->childCount(); ++i)
        for (int j = 0; j < top->child(i)->childCount(); ++j)
            kids.push_back(top->child(i)->child(j)->text(0));
    // Walking folder by folder gives the form first, then both modules, then the class.
    EXPECT_EQ(kids, (QStringList{"frmMain (frmMain.frm)", "modMain (modMain.bas)", "modText (modText.bas)",
                                 "clsCustomer (clsCustomer.cls)"}));
    EXPECT_EQ(ide->Frame().windowTitle(), "SampleShop - Microsoft Visual Basic [design]");
}

TEST_F(IdeTest, ProjectThatCannotBeReadIsReported)
{
    MakeIde();
    EXPECT_EQ(ide->OpenProject(QDir(qEnvironmentVariable("TROVEX_TEST_DIR")).filePath("none.vbp")), nullptr);
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    EXPECT_TRUE(vb::MsgBoxSeam::Shown()[0].prompt.contains("none.vbp"))
        << vb::MsgBoxSeam::Shown()[0].prompt.toStdString();
    // A failed open must not leave an empty project behind in the list.
    EXPECT_EQ(ide->Frame().Explorer()->topLevelItemCount(), 0);
}
