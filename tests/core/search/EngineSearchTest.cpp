// Searches through the task engine: every mode over every area of a fixture project, the
// order of the task's events, the region's end, empty and anchored regular-expression
// matches, the comment filter, cancelling and failures.
#include "EngineFixture.h"

#include "core/support/ObjStat.h"
#include "core/support/SystemErrors.h"
#include "vbscript/RegExp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <chrono>
#include <thread>

namespace enginetest {
namespace {

class EngineSearch : public EngineTest {
protected:
    // Project1: Module1, a resource file, an empty module, Class1, a related document;
    // Project2: Module2. "abc" (in any case) lies at the places the tests name.
    void MakeProjects()
    {
        p1 = AddProject("Project1");
        m1 = AddModule(p1, "Module1",
                       {"Option Explicit",             //
                        "Dim abc As Long ' abc here",  // 2:5 2:19
                        "Sub Foo()",                   //
                        "    abc = ABC + 1",           // 4:5 4:11
                        "End Sub"});
        p1->AddComponent("Res", vbide::vbext_ct_ResFile);
        AddModule(p1, "Empty", {});
        AddModule(p1, "Class1",
                  {"Private mabc As String",  // 1:10
                   "Sub Bar()",               //
                   "    mabc = \"abc\"",      // 3:6 3:13
                   "End Sub"},
                  vbide::vbext_ct_ClassModule);
        p1->AddComponent("Doc", vbide::vbext_ct_RelatedDocument);
        p2 = AddProject("Project2");
        AddModule(p2, "Module2", {"Sub Baz()", "  xabc", "End Sub"});  // 2:4
    }

    std::shared_ptr<host::HostVBProject> p1, p2;
    std::shared_ptr<host::HostCodeModule> m1;
};

// Both lists are in scan order. The resource file, the empty module and the related document of
// Project1 never appear in scanned, as they offer no lines to search.
struct AreaCase {
    gsArea area;
    int32_t y1, x1, y2, x2;  // the selection in Module1's pane
    QStringList scanned;
    QStringList matches;
};

// The same places are found in each mode: plain text, the host's wildcard pattern and a
// regular expression, none of them matching case.
TEST_F(EngineSearch, EachModeOverEachAreaFindsTheAreasMatchesInOrderWithTheirEvents)
{
    MakeProjects();
    const QStringList module1{"Module1 2:5-2:8", "Module1 2:19-2:22", "Module1 4:5-4:8", "Module1 4:11-4:14"};
    const QStringList class1{"Class1 1:10-1:13", "Class1 3:6-3:9", "Class1 3:13-3:16"};
    const std::vector<AreaCase> areas{
        {gsCurModule, 3, 2, 3, 2, {"Module1"}, module1},
        // The caret in Foo, lines 3 to 5.
        {gsCurProcedure, 4, 9, 4, 9, {"Module1"}, {"Module1 4:5-4:8", "Module1 4:11-4:14"}},
        // From line 2, column 5 to line 4, column 8: the last match ends right at the end.
        {gsSelection, 2, 5, 4, 8, {"Module1"}, {"Module1 2:5-2:8", "Module1 2:19-2:22", "Module1 4:5-4:8"}},
        {gsCurProject, 1, 1, 1, 1, {"Module1", "Class1"}, module1 + class1},
        {gsAllProjects,
         1,
         1,
         1,
         1,
         {"Module1", "Class1", "Module2"},
         module1 + class1 + QStringList{"Module2 2:4-2:7"}},
    };
    const std::vector<std::pair<gsMode, QString>> modes{{gsCommon, "abc"}, {gsPattern, "a?c"}, {gsRegular, "a.c"}};
    Watch(task);
    WatchResults();
    for (const auto& [mode, text] : modes) {
        for (const AreaCase& c : areas) {
            SCOPED_TRACE(QStringLiteral("mode %1, area %2").arg(mode).arg(c.area).toStdString());
            Select(m1, c.y1, c.x1, c.y2, c.x2);
            Condition(text, mode, c.area);
            log.clear();
            ASSERT_EQ(RunTask(1), 0);
            EXPECT_EQ(Matches(), c.matches);
            QStringList expected{"begin 1", "clear"};
            for (const QString& name : c.scanned) {
                expected << "scan " + name;
                for (const QString& m : c.matches)
                    if (m.startsWith(name + " "))
                        expected << "add " + m << "progress";
            }
            expected << "done 1";
            EXPECT_EQ(log, expected);
            for (const auto& pi : *results)
                EXPECT_EQ(pi->MatchStr().toLower(), "abc");
            EXPECT_EQ(page->mobjTab->Caption(), QStringLiteral("Search '%1'").arg(text));
            EXPECT_FALSE(task->Running());
        }
    }
}

TEST_F(EngineSearch, TaskBeginComesBeforeTheSnapshotAndTheClearingAndAModuleWithoutMatchLeavesNoResults)
{
    MakeProjects();
    Select(m1, 1, 1, 1, 1);
    Condition("abc", gsCommon, gsCurModule);
    ASSERT_EQ(RunTask(1), 0);
    // This first search leaves four results and a snapshot of "abc", which the handler below must
    // still find when the second task begins.
    ASSERT_EQ(results->Count(), 4);

    // The starting values differ from the expected ones, so a handler that is never called makes
    // the test fail.
    int32_t countAtBegin = -1;
    QString textAtBegin;
    bool runningAtBegin = false;
    bool runningAtDone = true;
    auto c1 = task->TaskBegin.Connect([&](int32_t) {
        countAtBegin = results->Count();
        textAtBegin = snap->SearchStr();
        runningAtBegin = task->Running();
    });
    auto c2 = task->TaskDone.Connect([&](int32_t) { runningAtDone = task->Running(); });
    Watch(task);
    WatchResults();
    // The settings already say "zzz" when the task starts, while the snapshot read in TaskBegin
    // must still say "abc".
    Condition("zzz", gsCommon, gsCurModule);
    ASSERT_EQ(RunTask(1), 0);
    EXPECT_EQ(countAtBegin, 4);
    EXPECT_EQ(textAtBegin, "abc");
    EXPECT_TRUE(runningAtBegin);
    // Running is already false when TaskDone is raised, not just after Run has returned.
    EXPECT_FALSE(runningAtDone);
    EXPECT_EQ(log, (QStringList{"begin 1", "clear", "scan Module1", "done 1"}));
    EXPECT_EQ(results->Count(), 0);
}

TEST_F(EngineSearch, TheCurrentProjectWithoutAnActiveProjectScansNothing)
{
    Watch(task);
    WatchResults();
    for (gsMode mode : {gsCommon, gsRegular}) {
        log.clear();
        Condition("abc", mode, gsCurProject);
        ASSERT_EQ(RunTask(1), 0);
        // With no project open the search is not an error: the results are cleared and no module
        // is announced.
        EXPECT_EQ(log, (QStringList{"begin 1", "clear", "done 1"}));
    }
}

TEST_F(EngineSearch, RepeatSearchUsesTheFrozenConditionAndTakesNoNewSnapshot)
{
    MakeProjects();
    Select(m1, 2, 1, 2, 30);
    Condition("abc", gsCommon, gsSelection);
    ASSERT_EQ(RunTask(1), 0);
    const QStringList first = Matches();
    ASSERT_EQ(first, (QStringList{"Module1 2:5-2:8", "Module1 2:19-2:22"}));

    // A caption of its own shows whether the repeated search touches it; task 1 would write the
    // searched text there.
    page->mobjTab->SetCaption("mine");
    // Text, mode, area and caret all change after the snapshot. If task 5 read any of them anew,
    // its matches would differ from the first run's.
    Condition("Sub", gsRegular, gsAllProjects);
    Select(m1, 4, 1, 4, 1);
    Watch(task);
    WatchResults();
    ASSERT_EQ(RunTask(5), 0);
    EXPECT_EQ(Matches(), first);
    EXPECT_EQ(log.first(), "begin 5");
    // The repeat still clears the results and finds the matches again, so equal matches do not
    // come from a list left alone.
    EXPECT_EQ(log.at(1), "clear");
    EXPECT_EQ(page->mobjTab->Caption(), "mine");
}

// A host whose find looks on to the end of the module, whatever end the caller gives: the
// engine itself must keep to the region's end. It counts its calls.
class WideFindModule : public host::HostCodeModule {
public:
    using host::HostCodeModule::HostCodeModule;
    bool Find(const QString& target, int32_t& startLine, int32_t& startColumn, int32_t& endLine, int32_t& endColumn,
              bool wholeWord, bool matchCase, bool patternSearch) override
    {
        ++calls;
        // The caller's end is overwritten before the base class searches, so a match beyond the
        // region can come back.
        endLine = CountOfLines();
        endColumn = 0;
        return host::HostCodeModule::Find(target, startLine, startColumn, endLine, endColumn, wholeWord, matchCase,
                                          patternSearch);
    }
    int calls = 0;
};

// The count of finds shows when the loop stops: a match that ends exactly at the region's end
// needs no further find, while one that ends earlier needs another.
struct RegionEndCase {
    int32_t y2, x2;  // the selection's end, from line 1, column 1
    QStringList matches;
    int calls;  // finds asked of the host
};

TEST_F(EngineSearch, AMatchEndingAtTheRegionsEndIsTakenAndOneBeyondItEndsTheLoop)
{
    const QStringList lines{"abc abc abc", "xyz", "abc"};
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", lines);
    const QStringList three{"Module1 1:1-1:4", "Module1 1:5-1:8", "Module1 1:9-1:12"};
    const std::vector<RegionEndCase> cases{
        {1, 8, {"Module1 1:1-1:4", "Module1 1:5-1:8"}, 2},  // ends right at the end
        {1, 7, {"Module1 1:1-1:4"}, 2},                     // ends past the end
        {1, 12, three, 3},                                  // the line's end
        {2, 4, three, 4},                                   // the next one lies on a later line
        {3, 3, three, 4},                                   // the next one ends past the end
        {3, 4, three + QStringList{"Module1 3:1-3:4"}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("selection to %1:%2").arg(c.y2).arg(c.x2).toStdString());
        // The stand-in's own find keeps to the range it is given.
        Select(m, 1, 1, c.y2, c.x2);
        Condition("abc", gsCommon, gsSelection);
        ASSERT_EQ(RunTask(1), 0);
        EXPECT_EQ(Matches(), c.matches);

        // The same region on a host whose find runs on past it.
        auto wide = std::make_shared<WideFindModule>(vbe, m->Component());
        // The module is built on the component of the real one, so its matches are still written
        // with the name Module1.
        wide->SetLines(lines);
        // The module is swapped inside the snapshot, and the run must therefore be task 5. Task 1
        // would take a new snapshot from the active pane and lose the swap.
        snap->mobjPosInfo->mobjCodeObject = wide;
        ASSERT_EQ(RunTask(5), 0);
        EXPECT_EQ(Matches(), c.matches);
        EXPECT_EQ(wide->calls, c.calls);
    }
}

struct FoundCase {
    gsMode mode;
    QString text;
    bool matchCase, wholeWord;
    QStringList lines;
    QStringList matches;
};

TEST_F(EngineSearch, TheConditionsFlagsAndEveryOccurrenceReachTheResults)
{
    const std::vector<FoundCase> cases{
        // One-character matches side by side: each search starts where the last one ended.
        {gsCommon,
         "a",
         false,
         false,
         {"aaa", "xa"},
         {"Module1 1:1-1:2", "Module1 1:2-1:3", "Module1 1:3-1:4", "Module1 2:2-2:3"}},
        {gsRegular,
         "a",
         false,
         false,
         {"aaa", "xa"},
         {"Module1 1:1-1:2", "Module1 1:2-1:3", "Module1 1:3-1:4", "Module1 2:2-2:3"}},
        {gsCommon, "abc", false, false, {"abc ABC mabc"}, {"Module1 1:1-1:4", "Module1 1:5-1:8", "Module1 1:10-1:13"}},
        {gsCommon, "abc", true, false, {"abc ABC mabc"}, {"Module1 1:1-1:4", "Module1 1:10-1:13"}},
        {gsCommon, "abc", false, true, {"abc ABC mabc"}, {"Module1 1:1-1:4", "Module1 1:5-1:8"}},
        {gsCommon, "abc", true, true, {"abc ABC mabc"}, {"Module1 1:1-1:4"}},
        {gsPattern, "a*c", true, false, {"abc ABC mabc"}, {"Module1 1:1-1:13"}},
        {gsPattern, "[A-B]?C", true, true, {"abc ABC mabc"}, {"Module1 1:5-1:8"}},
        // Whole word plays no part in a regular expression; match case does.
        {gsRegular, "abc", false, true, {"abc ABC mabc"}, {"Module1 1:1-1:4", "Module1 1:5-1:8", "Module1 1:10-1:13"}},
        {gsRegular, "abc", true, true, {"abc ABC mabc"}, {"Module1 1:1-1:4", "Module1 1:10-1:13"}},
        // A match across a line break, placed by its text positions.
        {gsRegular, "c\\r\\nd", false, false, {"abc", "def"}, {"Module1 1:3-2:2"}},
        {gsRegular, "c\\s+", false, false, {"abc", "def"}, {"Module1 1:3-2:1"}},
    };
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + c.lines.join("|").toStdString());
        m->SetLines(c.lines);
        Select(m, 1, 1, 1, 1);
        Condition(c.text, c.mode, gsCurModule, gsIncludeComment, c.matchCase, c.wholeWord);
        ASSERT_EQ(RunTask(1), 0);
        EXPECT_EQ(Matches(), c.matches);
    }
}

struct RegCase {
    QString pattern;
    bool singleLine;
    QStringList matches;
};

TEST_F(EngineSearch, RegularExpressionsFindEmptyMatchesAndAnchorAtLinesOnlyInMultiLineMode)
{
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", {"abc", "abd", "xab"});
    const std::vector<RegCase> cases{
        {"^ab", false, {"Module1 1:1-1:3", "Module1 2:1-2:3"}},
        {"^ab", true, {"Module1 1:1-1:3"}},
        {"\\w$", false, {"Module1 1:3-1:4", "Module1 2:3-2:4", "Module1 3:3-3:4"}},
        {"\\w$", true, {"Module1 3:3-3:4"}},
        {"^", false, {"Module1 1:1-1:1", "Module1 2:1-2:1", "Module1 3:1-3:1"}},
        {"$", true, {"Module1 3:4-3:4"}},
        // Empty matches at every place, none between the CR and the LF of a line break.
        {"z*",
         false,
         {"Module1 1:1-1:1", "Module1 1:2-1:2", "Module1 1:3-1:3", "Module1 1:4-1:4", "Module1 2:1-2:1",
          "Module1 2:2-2:2", "Module1 2:3-2:3", "Module1 2:4-2:4", "Module1 3:1-3:1", "Module1 3:2-3:2",
          "Module1 3:3-3:3", "Module1 3:4-3:4"}},
        {"d*",
         true,
         {"Module1 1:1-1:1", "Module1 1:2-1:2", "Module1 1:3-1:3", "Module1 1:4-1:4", "Module1 2:1-2:1",
          "Module1 2:2-2:2", "Module1 2:3-2:4", "Module1 2:4-2:4", "Module1 3:1-3:1", "Module1 3:2-3:2",
          "Module1 3:3-3:3", "Module1 3:4-3:4"}},
    };
    Watch(task);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString() + (c.singleLine ? " single" : " multi"));
        Select(m, 1, 1, 1, 1);
        Condition(c.pattern, gsRegular, gsCurModule, gsIncludeComment, false, false, c.singleLine);
        log.clear();
        ASSERT_EQ(RunTask(1), 0);
        EXPECT_EQ(Matches(), c.matches);
        EXPECT_EQ(log.count("progress"), c.matches.size());
    }

    // In a selection that starts inside a line the anchors of multi-line mode meet the
    // region's start and every later line start; positions count from the region's column.
    Select(m, 1, 2, 3, 2);
    Condition("^.", gsRegular, gsSelection);
    ASSERT_EQ(RunTask(1), 0);
    EXPECT_EQ(Matches(), (QStringList{"Module1 1:2-1:3", "Module1 2:1-2:2", "Module1 3:1-3:2"}));
    Condition(".$", gsRegular, gsSelection);
    ASSERT_EQ(RunTask(1), 0);
    EXPECT_EQ(Matches(), (QStringList{"Module1 1:3-1:4", "Module1 2:3-2:4", "Module1 3:1-3:2"}));
}

struct CommentCase {
    gsCommentStat stat;
    QStringList matches;
};

TEST_F(EngineSearch, TheCommentFilterDropsMatchesAndTheTaskStillYieldsAfterEach)
{
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1",
                       {"x = 1 ' the x",   // 1:1 code, 1:13 comment
                        "s = \"it's x\"",  // 2:11 in a string literal
                        "Rem x",           // 3:5 comment
                        "' a note _",      //
                        "  x"});           // 5:3 a continued comment
    const std::vector<CommentCase> cases{
        {gsIncludeComment,
         {"Module1 1:1-1:2", "Module1 1:13-1:14", "Module1 2:11-2:12", "Module1 3:5-3:6", "Module1 5:3-5:4"}},
        {gsExcludeComment, {"Module1 1:1-1:2", "Module1 2:11-2:12"}},
        {gsCommentOnly, {"Module1 1:13-1:14", "Module1 3:5-3:6", "Module1 5:3-5:4"}},
        {static_cast<gsCommentStat>(7), {}},
    };
    Watch(task);
    for (gsMode mode : {gsCommon, gsRegular}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("mode %1, comments %2").arg(mode).arg(c.stat).toStdString());
            Select(m, 1, 1, 1, 1);
            Condition("x", mode, gsCurModule, c.stat);
            log.clear();
            ASSERT_EQ(RunTask(1), 0);
            EXPECT_EQ(Matches(), c.matches);
            EXPECT_EQ(log.count("progress"), 5);
        }
    }

    // The yield after a match that the filter dropped can end the search.
    Condition("x", gsCommon, gsCurModule, gsExcludeComment);
    int progress = 0;
    auto c = task->OnProgress.Connect([&](bool& cancel) {
        if (++progress == 2)
            cancel = true;
    });
    EXPECT_EQ(RunTask(1), SystemErrors::ErrUserCancel);
    EXPECT_EQ(Matches(), QStringList{"Module1 1:1-1:2"});
    EXPECT_EQ(progress, 2);
}

TEST_F(EngineSearch, CancellingThroughTheMessageLoopAfterTheThirdMatchKeepsThreeAndEndsWithTaskDone)
{
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", {"abc", "abc", "abc", "abc", "abc"});
    Select(m, 1, 1, 1, 1);
    Watch(task);
    WatchResults();
    // What a click on Cancel does: it waits in the message loop until the task yields.
    auto c = results->OnAdd.Connect([&](std::shared_ptr<PositionInfo>) {
        if (results->Count() == 3)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this] {
                    task->mblnCancel = true;
                    log << "cancel";
                },
                Qt::QueuedConnection);
    });
    bool cancelledAtDone = false;
    auto d = task->TaskDone.Connect([&](int32_t) { cancelledAtDone = task->mblnCancel && !task->Running(); });
    for (gsMode mode : {gsCommon, gsRegular}) {
        SCOPED_TRACE(mode);
        Condition("abc", mode, gsCurModule);
        log.clear();
        try {
            task->Run(ttSearch);
            ADD_FAILURE() << "the search was not cancelled";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), SystemErrors::ErrUserCancel);
            EXPECT_EQ(e.Description(), "User canceled!");
            EXPECT_EQ(e.Source(), "VBTrovex");
            log << "caught";
        }
        EXPECT_EQ(log, (QStringList{"begin 1", "clear", "scan Module1", "add Module1 1:1-1:4", "progress",
                                    "add Module1 2:1-2:4", "progress", "add Module1 3:1-3:4", "cancel", "progress",
                                    "done 1", "caught"}));
        EXPECT_EQ(results->Count(), 3);
        EXPECT_TRUE(cancelledAtDone);
        EXPECT_TRUE(task->mblnCancel);
    }
    // The next task starts with the request cleared.
    c.Disconnect();
    ASSERT_EQ(RunTask(1), 0);
    EXPECT_EQ(results->Count(), 5);
    EXPECT_FALSE(task->mblnCancel);
}

TEST_F(EngineSearch, ATimerThatFallsDueDuringTheSearchFiresAtTheNextYield)
{
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", {"abc", "abc", "abc", "abc"});
    Select(m, 1, 1, 1, 1);
    Condition("abc", gsCommon, gsCurModule);
    // A timer of the host, started at the first match's progress, whose handler outlasts it.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    int progress = 0, firedAfterProgress = -1;
    QObject::connect(&timer, &QTimer::timeout, [&] { firedAfterProgress = progress; });
    auto c = task->OnProgress.Connect([&](bool&) {
        if (++progress == 1) {
            timer.start(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    ASSERT_EQ(RunTask(1), 0);
    EXPECT_EQ(progress, 4);
    EXPECT_EQ(firedAfterProgress, 1) << "fired by the yield after the second match";
}

// The prepare step runs just before its task, so a case can change both the settings and the
// host's panes.
struct FailureCase {
    QString name;
    std::function<void()> prepare;
    int32_t tt;
    int32_t error;
    QStringList log;
};

TEST_F(EngineSearch, AFailedTaskRaisesTaskDoneAndThenItsError)
{
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", {"abc"});
    auto runaway = AddModule(p, "Module2", {QString(40, u'a') + u'b'});
    auto bare = std::make_shared<TaskManager>();
    const std::vector<FailureCase> cases{
        {"no code pane",
         [&] { Condition("abc", gsCommon, gsCurModule); },
         1,
         SystemErrors::ErrNoActiveCodePane,
         {"begin 1", "done 1"}},
        {"no code pane for the selection",
         [&] { Condition("abc", gsCommon, gsSelection); },
         1,
         SystemErrors::ErrNoActiveCodePane,
         {"begin 1", "done 1"}},
        {"invalid pattern",
         [&] {
             Select(m, 1, 1, 1, 1);
             Condition("a(", gsRegular, gsCurModule);
         },
         1,
         vbscript::rxerr::SyntaxError,
         {"begin 1", "clear", "scan Module1", "done 1"}},
        // A pattern that backtracks without end stops with the regular expression's error
        // instead of hanging the host.
        {"runaway backtracking",
         [&] {
             Select(runaway, 1, 1, 1, 1);
             Condition("(a|aa)+$", gsRegular, gsCurModule);
         },
         1,
         28,
         {"begin 1", "clear", "scan Module2", "done 1"}},
    };
    Watch(task);
    WatchResults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        log.clear();
        c.prepare();
        EXPECT_EQ(RunTask(c.tt), c.error);
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(task->Running());
    }

    // Without a page a search has no snapshot to read.
    Watch(bare);
    for (int32_t tt : {1, 5}) {
        log.clear();
        EXPECT_EQ(RunTask(tt, bare), vb::rt::ObjectNotSet);
        EXPECT_EQ(log, (QStringList{QStringLiteral("begin %1").arg(tt), QStringLiteral("done %1").arg(tt)}));
        EXPECT_FALSE(bare->Running());
    }
}

TEST_F(EngineSearch, TheErrorIsKeptWhileTaskDoneHandlersRaiseAndCatchTheirOwn)
{
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", {"abc"});
    Select(m, 1, 1, 1, 1);
    Condition("a(", gsRegular, gsCurModule);
    auto c = task->TaskDone.Connect([](int32_t) {
        vb::Try([] { vb::Err().Raise(13, "Handler", "its own"); });
        vb::Err().Clear();
    });
    try {
        task->Run(ttSearch);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vbscript::rxerr::SyntaxError);
        EXPECT_TRUE(e.Description().startsWith("Syntax error in regular expression")) << e.Description().toStdString();
    }
}

TEST_F(EngineSearch, ATaskCountsItselfAndLetsGoOfItsPageAtTearDown)
{
    // The fixture's own task is alive too, so the test compares with the count at the start and
    // not with fixed numbers.
    const int32_t live = ObjStat::Count("TaskManager");
    auto other = std::make_shared<TaskManager>();
    EXPECT_EQ(ObjStat::Count("TaskManager"), live + 1);
    other->Setup(page);
    // The task refers to its page weakly, so the pointer has to be locked before it can be
    // compared.
    EXPECT_EQ(other->mobjParent.lock(), page);
    other->TearDown();
    EXPECT_EQ(other->mobjParent.lock(), nullptr);
    // Without its results and snapshot only a Replace All can run.
    EXPECT_EQ(RunTask(1, other), vb::rt::ObjectNotSet);
    // This drops the last reference, and the count falls back to where it started.
    other.reset();
    EXPECT_EQ(ObjStat::Count("TaskManager"), live);
    EXPECT_EQ(task->Setting(), gobjSetting);
}

TEST_F(EngineSearch, AFailingTaskBeginHandlerStillGetsItsTaskDone)
{
    auto p = AddProject("Project1");
    AddModule(p, "Module1", {"abc"});
    Condition("abc", gsCommon, gsCurProject);
    // Watch is connected before the raising handler, so "begin 1" is logged before the error
    // occurs.
    Watch(task);
    auto c = task->TaskBegin.Connect([](int32_t) { vb::Err().Raise(5, "Handler", "refused"); });
    // The handler's error comes out of Run with its number unchanged. The missing "clear" in the
    // log shows that the search itself never started.
    EXPECT_EQ(RunTask(1), 5);
    EXPECT_EQ(log, (QStringList{"begin 1", "done 1"}));
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(EngineSearch, MatchesAtARegionsLastCharacterAndAfterAnEditFollowTheModulesText)
{
    auto p = AddProject("Project1");
    auto m = AddModule(p, "Module1", {"x = ab", "ab ab", "y"});
    // A selection from 1:5 to 2:6 (host columns): its last character is the second "b" of
    // line 2, the end of a match.
    Select(m, 1, 5, 2, 6);
    for (gsMode mode : {gsCommon, gsRegular}) {
        Condition("ab", mode, gsSelection);
        ASSERT_EQ(RunTask(1), 0);
        EXPECT_EQ(Matches(), (QStringList{"Module1 1:5-1:7", "Module1 2:1-2:3", "Module1 2:4-2:6"})) << mode;
    }
    // The whole module searched, edited, searched again: the second search sees the new text.
    Condition("ab", gsRegular, gsCurModule);
    ASSERT_EQ(RunTask(1), 0);
    EXPECT_EQ(Matches().size(), 3);
    m->InsertLines(1, "ab");
    m->ReplaceLine(4, "yab");
    ASSERT_EQ(RunTask(1), 0);
    EXPECT_EQ(Matches(), (QStringList{"Module1 1:1-1:3", "Module1 2:5-2:7", "Module1 3:1-3:3", "Module1 3:4-3:6",
                                      "Module1 4:2-4:4"}));
    Condition("ab", gsCommon, gsCurModule);
    ASSERT_EQ(RunTask(1), 0);
    EXPECT_EQ(Matches().size(), 5);
}

}  // namespace
}  // namespace enginetest
