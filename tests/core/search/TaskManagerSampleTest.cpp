// The sample project, loaded from its files under the Chinese ANSI code page: a search in
// each mode over the project and a Replace All, through the task of a result page.
#include "EngineFixture.h"
#include "support/SampleProject.h"

#include "host/HostVBComponents.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace enginetest {
namespace {

class TaskManagerSample : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        win32::SetACPForTesting(936);
        const QString vbp = SampleProjectPath();
        project = vbe->LoadProject(vbp);
    }

    std::shared_ptr<host::HostCodeModule> ModuleNamed(const QString& name)
    {
        return std::dynamic_pointer_cast<host::HostVBComponent>(project->VBComponents()->Item(name))->Module();
    }
};

struct SampleCase {
    gsMode mode;
    QString text;
    gsCommentStat comments;
    bool matchCase, wholeWord;
    QStringList matches;
    int found = -1;  // the matches before the comment filter, when it drops some
};

TEST_F(TaskManagerSample, EachModeFindsTheSamplesMatchesInEveryModule)
{
    ASSERT_EQ(project->Name(), "SampleShop");
    const std::vector<SampleCase> cases{
        // The city names are ideographs, read from the files in code page 936.
        {gsCommon,
         "北京",
         gsIncludeComment,
         false,
         false,
         {"modMain 22:25-22:27", "modText 21:15-21:17", "clsCustomer 35:62-35:64"}},
        {gsCommon, "上海", gsExcludeComment, false, false, {"modMain 26:25-26:27", "modText 22:15-22:17"}},
        {gsCommon,
         "mstrName",
         gsIncludeComment,
         true,
         true,
         {"clsCustomer 4:9-4:17", "clsCustomer 10:12-10:20", "clsCustomer 14:5-14:13", "clsCustomer 35:16-35:24"}},
        // Apostrophes inside string literals are no comments.
        {gsCommon, "O'Brien", gsCommentOnly, false, false, {"modMain 17:31-17:38", "clsCustomer 35:53-35:60"}, 3},
        {gsCommon, "O'Brien", gsExcludeComment, false, false, {"modMain 21:25-21:32"}, 3},
        {gsPattern, "Set ??? = *", gsIncludeComment, true, false, {"clsCustomer 27:5-27:22"}},
        {gsPattern,
         "Set obj* = [FN]*",
         gsIncludeComment,
         true,
         false,
         {"frmMain 5:5-5:60", "modMain 20:5-20:38", "modMain 24:5-24:38"}},
        {gsRegular,
         "^Public (Sub|Function) (\\w+)",
         gsIncludeComment,
         true,
         false,
         {"modMain 10:1-10:16", "modMain 30:1-30:30", "modMain 34:1-34:29", "modMain 44:1-44:25", "modText 5:1-5:26",
          "modText 14:1-14:22", "modText 19:1-19:25", "clsCustomer 34:1-34:25"}},
        {gsRegular,
         "rem .*",
         gsCommentOnly,
         false,
         false,
         {"modMain 9:1-9:48", "modText 3:17-3:58", "modText 4:1-4:32"}},
    };
    Watch(task);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Condition(c.text, c.mode, gsCurProject, c.comments, c.matchCase, c.wholeWord);
        log.clear();
        ASSERT_EQ(RunTask(1), 0);
        EXPECT_EQ(Matches(), c.matches);
        EXPECT_EQ(
            log.filter(QRegularExpression("^(begin|scan|done)")),
            (QStringList{"begin 1", "scan frmMain", "scan modMain", "scan modText", "scan clsCustomer", "done 1"}));
        // One yield after every match found, kept or not.
        EXPECT_EQ(log.count("progress"), c.found < 0 ? c.matches.size() : c.found);
        if (c.mode == gsCommon) {
            for (const auto& pi : *results)
                EXPECT_EQ(pi->MatchStr().toLower(), c.text.toLower());
        }
    }
}

TEST_F(TaskManagerSample, AMatchBehindWideCharactersIsSelectedInHostColumns)
{
    auto m = ModuleNamed("modMain");
    Condition("\"Beijing\"|北京", gsRegular, gsAllProjects);
    ASSERT_EQ(RunTask(1), 0);
    ASSERT_GE(results->Count(), 1);
    PositionInfo& first = *results->Item(1);
    ASSERT_EQ(Where(first), "modMain 22:25-22:27");
    // Twenty-three ASCII characters and the opening quote before it: column 25; the two
    // ideographs take four host columns.
    EXPECT_EQ(first.ScreenX1(), 25);
    EXPECT_EQ(first.ScreenX2(), 29);
    first.Show();
    int32_t y1 = 0, x1 = 0, y2 = 0, x2 = 0;
    m->Pane()->GetSelection(y1, x1, y2, x2);
    EXPECT_EQ(QStringList({QString::number(y1), QString::number(x1), QString::number(y2), QString::number(x2)}),
              QStringList({"22", "25", "22", "29"}));
}

TEST_F(TaskManagerSample, ReplaceAllRewritesEveryModuleOfTheProject)
{
    auto main = ModuleNamed("modMain");
    auto text = ModuleNamed("modText");
    auto customer = ModuleNamed("clsCustomer");
    const int32_t mainLines = main->CountOfLines();
    auto form = ModuleNamed("frmMain");
    const QStringList formBefore = LinesOf(form);

    auto replaceTask = std::make_shared<TaskManager>();
    Watch(replaceTask);
    Condition("北京", gsRegular, gsCurProject);
    ReplaceText("Beijing");
    ASSERT_EQ(RunTask(2, replaceTask), 0);
    EXPECT_EQ(log,
              (QStringList{"begin 2", "scan frmMain", "scan modMain", "scan modText", "scan clsCustomer", "done 2"}));
    EXPECT_EQ(main->Lines(22, 1), "    objCustomer.City = \"Beijing\"");
    EXPECT_EQ(text->Lines(21, 1), "        Case \"Beijing\": ToPinyin = \"Beijing\"");
    // Inside comments too.
    EXPECT_EQ(customer->Lines(35, 1), "    ToString = mstrName & \", \" & mstrCity   ' e.g. \"O'Brien, Beijing\"");
    EXPECT_EQ(main->CountOfLines(), mainLines);
    EXPECT_EQ(LinesOf(form), formBefore);

    // A search afterwards finds the new text where the old one was.
    Condition("Beijing", gsCommon, gsCurProject, gsIncludeComment, true, true);
    ASSERT_EQ(RunTask(1), 0);
    EXPECT_EQ(Matches(), (QStringList{"modMain 22:25-22:32", "modText 21:15-21:22", "modText 21:37-21:44",
                                      "clsCustomer 35:62-35:69"}));

    // Single-line, with a selection across two lines of the class.
    customer->Pane()->Show();
    customer->Pane()->SetSelection(9, 21, 10, 9);
    Condition("Name", gsRegular, gsSelection, gsIncludeComment, true, false, true);
    ReplaceText("Title");
    ASSERT_EQ(RunTask(2, replaceTask), 0);
    EXPECT_EQ(customer->Lines(9, 2), QStringLiteral("Public Property Get Title() As String\r\n    Title = mstrName"));
    EXPECT_EQ(customer->Lines(4, 1), "Private mstrName As String");
}

}  // namespace
}  // namespace enginetest
