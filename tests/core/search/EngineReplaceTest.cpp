// Replace All through the task engine: multi-line and single-line, over whole modules, a
// procedure and a selection, what the modules hold afterwards line for line, and the
// refusals and failures.
#include "EngineFixture.h"

#include "core/support/SystemErrors.h"

namespace enginetest {
namespace {

class EngineReplace : public EngineTest {
protected:
    // A task of its own, bound to no page, as the search dialog makes one for a Replace All.
    std::shared_ptr<TaskManager> bare = std::make_shared<TaskManager>();

    // Counts the host's line changes of one module (a delete and an insert per rewrite).
    int WatchLines(const std::shared_ptr<host::HostCodeModule>& m)
    {
        // The one member holds the connection, so a new call replaces the earlier handler. The
        // expected counts rest on that: with two handlers alive each change would be counted
        // twice.
        linesWatch = vbe->LinesChanged.Connect(
            [this, m](std::shared_ptr<host::HostCodeModule> changed, int32_t, int32_t, int32_t) {
                if (changed == m)
                    ++lineChanges;
            });
        // Starts the count again from zero, so a test calls this right before the run it wants to
        // measure.
        return lineChanges = 0;
    }
    int lineChanges = 0;
    vb::Connection linesWatch;
};

// The pattern and the replacement reach the engine with their backslashes: "\\r\\n" in a row is
// four characters, which the engine has to read as a line break.
struct ModuleCase {
    QString name;
    QStringList lines;
    QString pattern, replacement;
    bool singleLine, matchCase;
    QStringList expected;
};

TEST_F(EngineReplace, AWholeModuleHoldsTheReplacedLines)
{
    const std::vector<ModuleCase> cases{
        {"words, multi-line",
         {"Dim a As Long", "a = 1", "Debug.Print a"},
         "\\ba\\b",
         "b",
         false,
         false,
         {"Dim b As Long", "b = 1", "Debug.Print b"}},
        {"words, single-line",
         {"Dim a As Long", "a = 1", "Debug.Print a"},
         "\\ba\\b",
         "b",
         true,
         false,
         {"Dim b As Long", "b = 1", "Debug.Print b"}},
        {"escapes decoded in multi-line", {"a1", "a2"}, "a", "\\t\\\\", false, false, {"\t\\1", "\t\\2"}},
        {"escapes kept in single-line", {"a1", "a2"}, "a", "\\t\\\\", true, false, {"\\t\\\\1", "\\t\\\\2"}},
        {"groups, single-line",
         {"John Smith", "Jane Doe"},
         "(\\w+) (\\w+)",
         "$2, $1",
         true,
         false,
         {"Smith, John", "Doe, Jane"}},
        {"match case", {"ABC abc"}, "abc", "x", false, true, {"ABC x"}},
        {"ignore case", {"ABC abc"}, "abc", "x", false, false, {"x x"}},
        {"a line break added", {"a,b", "c"}, ",", "\\r\\n", false, false, {"a", "b", "c"}},
        {"line breaks removed", {"a", "b", "c"}, "\\r\\n", "", false, false, {"abc"}},
        {"a replacement ending with a line break", {"a"}, "a", "b\\r\\n", false, false, {"b", ""}},
        {"anchors at every line in multi-line", {"foo 1", "foo 2"}, "^foo", "bar", false, false, {"bar 1", "bar 2"}},
        {"anchors at the text in single-line", {"foo 1", "foo 2"}, "^foo", "bar", true, false, {"bar 1", "bar 2"}},
        // The whole text must match before any line is looked at.
        {"region does not match as a whole",
         {"Sub A()", "foo = 1", "foo = 2", "End Sub"},
         "^foo",
         "bar",
         true,
         false,
         {"Sub A()", "foo = 1", "foo = 2", "End Sub"}},
        {"the same region in multi-line",
         {"Sub A()", "foo = 1", "foo = 2", "End Sub"},
         "^foo",
         "bar",
         false,
         false,
         {"Sub A()", "bar = 1", "bar = 2", "End Sub"}},
        {"no match", {"abc"}, "z", "y", false, false, {"abc"}},
    };
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", {});
    Watch(bare);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        m->SetLines(c.lines);
        // Shows the module's pane and so makes it the active one, from which the current module
        // area takes its module. The caret's place does not matter here.
        Select(m, 1, 1, 1, 1);
        Condition(c.pattern, gsRegular, gsCurModule, gsIncludeComment, c.matchCase, false, c.singleLine);
        ReplaceText(c.replacement);
        log.clear();
        // Task 2 is the replace. The condition is read from the live setting, as this task has no
        // page.
        ASSERT_EQ(RunTask(2, bare), 0);
        EXPECT_EQ(LinesOf(m), c.expected);
        // The module is announced once in each row, also in the one where nothing matches.
        EXPECT_EQ(log, (QStringList{"begin 2", "scan Module1", "done 2"}));
    }
}

TEST_F(EngineReplace, MultiLineRewritesTheRegionOnceAndSingleLineOnlyTheLinesThatMatch)
{
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", {});
    const QStringList lines{"Sub A()", "foo = 1", "x = 2", "foo = 3", "End Sub"};
    Condition("foo", gsRegular, gsCurModule);
    ReplaceText("foo");

    // A replacement that changes nothing still rewrites the region: one delete, one insert.
    m->SetLines(lines);
    // The pane must be shown before the count starts and before the run, which looks for the
    // active module.
    Select(m, 1, 1, 1, 1);
    WatchLines(m);
    ASSERT_EQ(RunTask(2, bare), 0);
    EXPECT_EQ(LinesOf(m), lines);
    EXPECT_EQ(lineChanges, 2);

    // Changes only the line mode; the pattern, the area and the other values set by Condition stay
    // in force for the second run.
    gobjSetting->mblnRegSingleLine = true;
    ReplaceText("bar");
    WatchLines(m);
    ASSERT_EQ(RunTask(2, bare), 0);
    EXPECT_EQ(LinesOf(m), (QStringList{"Sub A()", "bar = 1", "x = 2", "bar = 3", "End Sub"}));
    // Two lines match, and each is deleted and inserted once: 2 x 2 = 4. The other three lines
    // cause no change in the host.
    EXPECT_EQ(lineChanges, 4);
}

struct SelectionCase {
    bool singleLine;
    QString pattern, replacement;
    QStringList expected;
};

// A selection from column 5 of line 3 to column 8 of line 4: only the text from column 5 of
// line 3 and the first 7 characters of line 4 take part; the rest of both lines stays.
TEST_F(EngineReplace, ASelectionFromMidLineToMidLineKeepsTheTextAroundIt)
{
    const QStringList lines{"xx xx xx", "xx xx xx", "xx xx xx xx", "xx xx xx xx", "xx xx xx"};
    const std::vector<SelectionCase> cases{
        {true, "xx", "Y", {"xx xx xx", "xx xx xx", "xx xx Y Y", "Y Y xx xx", "xx xx xx"}},
        {false, "xx", "Y", {"xx xx xx", "xx xx xx", "xx xx Y Y", "Y Y xx xx", "xx xx xx"}},
        // The selection's own start and end are where the anchors meet in single-line mode.
        {true, "^x", "Y", {"xx xx xx", "xx xx xx", "xx xY xx xx", "Yx xx xx xx", "xx xx xx"}},
        {true, "x$", "Y", {"xx xx xx", "xx xx xx", "xx xx xx xY", "xx xx Yx xx", "xx xx xx"}},
        // Multi-line: the region's text, line break and all, is matched at once.
        {false, "x\\r\\nx", "-", {"xx xx xx", "xx xx xx", "xx xx xx x-x xx xx xx", "xx xx xx"}},
        {false, "^x", "Y", {"xx xx xx", "xx xx xx", "xx xY xx xx", "Yx xx xx xx", "xx xx xx"}},
    };
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString() + (c.singleLine ? " single" : " multi"));
        // The run before has rewritten the module, so each case starts again from the same five
        // lines, and the selection is set after the text it refers to.
        m->SetLines(lines);
        Select(m, 3, 5, 4, 8);
        Condition(c.pattern, gsRegular, gsSelection, gsIncludeComment, false, false, c.singleLine);
        ReplaceText(c.replacement);
        ASSERT_EQ(RunTask(2, bare), 0);
        EXPECT_EQ(LinesOf(m), c.expected);
    }
}

TEST_F(EngineReplace, ASelectionWithinOneLineAndWideCharactersCountsHostColumns)
{
    // In this code page an ideograph counts as two host columns; the selections below are written
    // for that width.
    win32::SetACPForTesting(936);
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", {"名字 = \"名字\" ' 名字"});
    // Host columns 9 to 13: the quoted word (each ideograph is two columns wide).
    Select(m, 1, 9, 1, 13);
    Condition("名字", gsRegular, gsSelection, gsIncludeComment, false, false, true);
    ReplaceText("姓名");
    ASSERT_EQ(RunTask(2, bare), 0);
    EXPECT_EQ(LinesOf(m), QStringList{"名字 = \"姓名\" ' 名字"});

    gobjSetting->mblnRegSingleLine = false;
    ReplaceText("x");
    // Host columns 1 to 9 hold the first word, the equals sign and the opening quote: 4 + 3 + 1 =
    // 8 columns, the end being exclusive. The word in the comment matches the pattern too but lies
    // outside, so it stays.
    Select(m, 1, 1, 1, 9);
    ASSERT_EQ(RunTask(2, bare), 0);
    EXPECT_EQ(LinesOf(m), QStringList{"x = \"姓名\" ' 名字"});
}

TEST_F(EngineReplace, TheCurrentProcedureIsTakenFromTheActivePaneAtTheMomentOfTheTask)
{
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1",
                       {"Dim n As Long", "Sub A()", "    n = 1", "End Sub", "Sub B()", "    n = 2", "End Sub"});
    Select(m, 6, 5, 6, 5);
    Condition("\\bn\\b", gsRegular, gsCurProcedure);
    ReplaceText("m");
    ASSERT_EQ(RunTask(2, bare), 0);
    EXPECT_EQ(LinesOf(m),
              (QStringList{"Dim n As Long", "Sub A()", "    n = 1", "End Sub", "Sub B()", "    m = 2", "End Sub"}));
    // The same task runs again with the same condition, and only the caret has moved. The region
    // is now the declaration line alone, which shows that a task keeps no region from its last
    // run.
    Select(m, 1, 1, 1, 1);  // the declarations section
    ASSERT_EQ(RunTask(2, bare), 0);
    EXPECT_EQ(LinesOf(m),
              (QStringList{"Dim m As Long", "Sub A()", "    n = 1", "End Sub", "Sub B()", "    m = 2", "End Sub"}));
}

TEST_F(EngineReplace, TheProjectsModulesAreRewrittenWithoutYieldingOrLookingAtCancel)
{
    auto p = AddProject("Project1");
    auto m1 = AddModule(p, "Module1", {"' note", "x = 1"});
    // Neither this component nor the empty module appears in the expected log: a component without
    // code lines is passed over before it is announced.
    p->AddComponent("Res", vbide::vbext_ct_ResFile);
    auto empty = AddModule(p, "Empty", {});
    auto c1 = AddModule(p, "Class1", {"x = 2"}, vbide::vbext_ct_ClassModule);
    auto other = AddModule(AddProject("Project2"), "Module2", {"x = 3"});
    Watch(bare);
    WatchResults();
    // Asks for a cancel as soon as the task begins. Both modules are rewritten all the same and no
    // "progress" is logged, so a replace neither yields nor stops halfway.
    auto cancel = bare->TaskBegin.Connect([this](int32_t) { bare->mblnCancel = true; });
    // The page's results are not the task's business.
    Select(m1, 1, 1, 1, 1);
    Condition("x", gsCommon, gsCurModule);
    // Task 1 is the search, run by the page's own task, and leaves one match in the page's
    // results. The replace below must neither add to them nor clear them, so the count stays 1 and
    // the log has no "add" or "clear".
    ASSERT_EQ(RunTask(1), 0);
    ASSERT_EQ(results->Count(), 1);
    log.clear();

    Condition("note|x", gsRegular, gsCurProject);
    ReplaceText("y");
    ASSERT_EQ(RunTask(2, bare), 0);
    EXPECT_EQ(log, (QStringList{"begin 2", "scan Module1", "scan Class1", "done 2"}));
    EXPECT_EQ(LinesOf(m1), (QStringList{"' y", "y = 1"}));
    EXPECT_EQ(LinesOf(c1), QStringList{"y = 2"});
    EXPECT_EQ(LinesOf(empty), QStringList{});
    EXPECT_EQ(LinesOf(other), QStringList{"x = 3"});
    EXPECT_EQ(results->Count(), 1);

    // Over all projects Module2 is announced as well, but its only line, "x = 3", has no y and
    // stays as it is.
    Condition("y", gsRegular, gsAllProjects);
    ReplaceText("z");
    log.clear();
    ASSERT_EQ(RunTask(2, bare), 0);
    EXPECT_EQ(log, (QStringList{"begin 2", "scan Module1", "scan Class1", "scan Module2", "done 2"}));
    EXPECT_EQ(LinesOf(m1), (QStringList{"' z", "z = 1"}));
    EXPECT_EQ(LinesOf(other), QStringList{"x = 3"});
}

// The refusal comes when the first region is reached, not when the task starts: Module1 is
// announced, Module2 is not. The task still announces its end, so a listener that waits for "done
// 2" is not left hanging.
TEST_F(EngineReplace, CommonAndPatternModeAreRefusedAtTheFirstRegionWithoutRewritingAnything)
{
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", {"abc"});
    AddModule(p, "Module2", {"abc"});
    Watch(bare);
    for (gsMode mode : {gsCommon, gsPattern}) {
        for (gsArea area : {gsCurModule, gsCurProject}) {
            SCOPED_TRACE(QStringLiteral("mode %1, area %2").arg(mode).arg(area).toStdString());
            Select(m, 1, 1, 1, 1);
            Condition("abc", mode, area);
            ReplaceText("x");
            WatchLines(m);
            log.clear();
            // RunTask would return only the number; the description and the source are checked
            // here too.
            try {
                bare->Run(2);
                ADD_FAILURE() << "no error";
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.Number(), SystemErrors::ErrCommonReplace);
                EXPECT_EQ(e.Description(), "Common/Pattern replace");
                EXPECT_EQ(e.Source(), "VBTrovex");
            }
            EXPECT_EQ(log, (QStringList{"begin 2", "scan Module1", "done 2"}));
            EXPECT_EQ(LinesOf(m), QStringList{"abc"});
            EXPECT_EQ(lineChanges, 0);
        }
    }
}

TEST_F(EngineReplace, WithoutAProjectNothingIsRefusedAndWithoutACodePaneTheAreaFails)
{
    Watch(bare);
    // Common mode is refused only at a region. With no project there is none, so the task begins,
    // ends and reports no error.
    Condition("abc", gsCommon, gsCurProject);
    EXPECT_EQ(RunTask(2, bare), 0);
    EXPECT_EQ(log, (QStringList{"begin 2", "done 2"}));

    auto p = AddProject("Project1");
    AddModule(p, "Module1", {"abc"});
    // AddModule does not show a pane, so these three areas have nothing to start from. The error
    // comes before any module is announced, and the mode is regexp so that the refusal of the
    // other modes cannot be the cause.
    for (gsArea area : {gsCurModule, gsCurProcedure, gsSelection}) {
        log.clear();
        Condition("abc", gsRegular, area);
        EXPECT_EQ(RunTask(2, bare), SystemErrors::ErrNoActiveCodePane);
        EXPECT_EQ(log, (QStringList{"begin 2", "done 2"}));
        // After a failed run the task is free again, and the next pass of the loop uses the same
        // object.
        EXPECT_FALSE(bare->Running());
    }
}

}  // namespace
}  // namespace enginetest
