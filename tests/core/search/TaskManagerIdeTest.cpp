// The engine in the stand-in IDE: the sample project opened as the IDE opens it from its
// command line under the Chinese ANSI code page, a code window made active, and the page's
// task running a search in each mode and a Replace All that the code windows show at once.
#include "EngineFixture.h"
#include "support/SampleProject.h"

#include "apps/host/CodeWindow.h"
#include "apps/host/Ide.h"
#include "apps/host/IdeOptions.h"
#include "apps/host/MainFrame.h"
#include "host/HostVBComponents.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace enginetest {
namespace {

class TaskManagerInIde : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        win32::SetACPForTesting(936);
        ide = std::make_unique<ide::Ide>(host::HostFlavour::VB6);
        ide::IdeOptions options;
        options.paths << SampleProjectPath();
        ide->Start(options);
        vbe = ide->Vbe();
        gobjVBE = vbe;
        project = std::dynamic_pointer_cast<host::HostVBProject>(vbe->ActiveVBProject());
    }

    void TearDown() override
    {
        project.reset();
        EngineTest::TearDown();
        ide.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::shared_ptr<host::HostCodeModule> ModuleNamed(const QString& name)
    {
        return std::dynamic_pointer_cast<host::HostVBComponent>(project->VBComponents()->Item(name))->Module();
    }

    // Opens the module's code window in the IDE and makes it the active one.
    ide::CodeWindow* Activate(const std::shared_ptr<host::HostCodeModule>& m)
    {
        m->Pane()->Show();
        QCoreApplication::processEvents();
        ide::CodeWindow* view = ide->Frame().CodeWindowOf(m->Pane());
        if (view) {
            view->Activate();
            QCoreApplication::processEvents();
        }
        return view;
    }

    std::unique_ptr<ide::Ide> ide;
};

TEST_F(TaskManagerInIde, SearchesInEachModeAndReplacesAllInTheOpenSample)
{
    ASSERT_TRUE(project);
    ASSERT_EQ(project->Name(), "SampleShop");
    auto text = ModuleNamed("modText");
    auto main = ModuleNamed("modMain");
    ide::CodeWindow* textView = Activate(text);
    ASSERT_NE(textView, nullptr);
    ASSERT_EQ(vbe->ActiveCodePane(), text->Pane());

    struct Case {
        gsMode mode;
        gsArea area;
        QString text;
        QStringList matches;
    };
    const std::vector<Case> cases{
        // The active code window's module only.
        {gsCommon, gsCurModule, "北京", {"modText 21:15-21:17"}},
        {gsPattern, gsCurProject, "Set obj* = [FN]*", {"frmMain 5:5-5:60", "modMain 20:5-20:38", "modMain 24:5-24:38"}},
        {gsRegular,
         gsCurModule,
         "^Public (Sub|Function) (\\w+)",
         {"modText 5:1-5:26", "modText 14:1-14:22", "modText 19:1-19:25"}},
    };
    Watch(task);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Condition(c.text, c.mode, c.area, gsIncludeComment, true, false);
        log.clear();
        ASSERT_EQ(RunTask(1), 0);
        EXPECT_EQ(Matches(), c.matches);
        EXPECT_EQ(log.first(), "begin 1");
        EXPECT_EQ(log.last(), "done 1");
        EXPECT_EQ(log.count("progress"), c.matches.size());
    }

    // Replace All in the active module: its lines change, the code window shows them, the
    // other modules keep theirs.
    const QStringList mainBefore = LinesOf(main);
    const int32_t textLines = text->CountOfLines();
    Condition("北京|上海", gsRegular, gsCurModule, gsIncludeComment, true);
    ReplaceText("City($&)");
    ASSERT_EQ(RunTask(2), 0);
    EXPECT_EQ(text->Lines(21, 2), QStringLiteral("        Case \"City(北京)\": ToPinyin = \"Beijing\"\r\n"
                                                 "        Case \"City(上海)\": ToPinyin = \"Shanghai\""));
    EXPECT_EQ(text->CountOfLines(), textLines);
    EXPECT_EQ(textView->ViewLines(), LinesOf(text));
    EXPECT_EQ(LinesOf(main), mainBefore);

    // The searches afterwards find the replaced text, and showing a match of another module
    // brings its code window up in the IDE with the match selected.
    Condition("City(", gsCommon, gsCurModule, gsIncludeComment, true);
    ASSERT_EQ(RunTask(1), 0);
    EXPECT_EQ(Matches(), (QStringList{"modText 21:15-21:20", "modText 22:15-22:20"}));
    Condition("北京", gsCommon, gsCurProject);
    ASSERT_EQ(RunTask(1), 0);
    ASSERT_EQ(Matches(), (QStringList{"modMain 22:25-22:27", "modText 21:20-21:22", "clsCustomer 35:62-35:64"}));
    results->Item(1)->Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(vbe->ActiveCodePane(), main->Pane());
    ASSERT_NE(ide->Frame().CodeWindowOf(main->Pane()), nullptr);
    int32_t y1 = 0, x1 = 0, y2 = 0, x2 = 0;
    main->Pane()->GetSelection(y1, x1, y2, x2);
    EXPECT_EQ(QStringList({QString::number(y1), QString::number(x1), QString::number(y2), QString::number(x2)}),
              QStringList({"22", "25", "22", "29"}));
}

}  // namespace
}  // namespace enginetest
