// The frozen condition of a page: what TakeSnap copies and what it leaves live, the area's
// range, the tab caption and the descriptions in both UI languages.
#include "SearchFixture.h"

#include "core/search/ConditionSnap.h"
#include "core/search/PositionInfo.h"
#include "core/support/ObjStat.h"
#include "core/support/SystemErrors.h"
#include "forms/DTab.h"
#include "host/HostWindow.h"
#include "ui/result_window/Page.h"

using namespace searchtest;

namespace {

class ConditionSnapTest : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        page = std::make_shared<Page>();
        // TakeSnap writes the tab's caption, so the page needs a tab before any test takes a
        // snapshot.
        page->mobjTab = std::make_shared<vb::forms::DTab>("Page1");
        snap = std::make_shared<ConditionSnap>();
        snap->Setup(page);
    }

    void TearDown() override
    {
        snap.reset();
        page.reset();
        SearchTest::TearDown();
    }

    // Sets the live condition that TakeSnap copies. The order differs from that of Condition: here
    // the area comes before the mode, and matchCase before the comment state.
    void Live(const QString& text, gsArea area, gsMode mode, bool matchCase, gsCommentStat comment, bool wholeWord,
              bool singleLine)
    {
        Condition(text, mode, area, comment, matchCase, wholeWord, singleLine);
    }

    std::shared_ptr<Page> page;
    std::shared_ptr<ConditionSnap> snap;
};

TEST_F(ConditionSnapTest, BeforeTheFirstSnapEverythingIsEmpty)
{
    EXPECT_EQ(snap->SearchStr(), "");
    EXPECT_EQ(snap->Area(), gsCurModule);
    EXPECT_EQ(snap->Mode(), gsCommon);
    EXPECT_EQ(snap->IgnoreComment(), gsIncludeComment);
    EXPECT_FALSE(snap->MatchCase());
    EXPECT_FALSE(snap->WholeWord());
    EXPECT_FALSE(snap->RegSingleLine());
    ASSERT_NE(snap->PosInfo(), nullptr);
    EXPECT_EQ(snap->PosInfo(), snap->mobjPosInfo);
    EXPECT_EQ(snap->PosInfo()->mobjCodeObject, nullptr);
    EXPECT_EQ(snap->PosInfo()->mlngY1, 0);
}

TEST_F(ConditionSnapTest, TakeSnapFreezesAllButTheReplaceText)
{
    auto m = AddModule({"Sub A()", "  abc = 1", "End Sub"}, "Module1", "Alpha");
    // Columns 3 to 6 of "  abc = 1" cover "abc", the end column being exclusive. The same four
    // numbers must come back from PosInfo below.
    Select(m, 2, 3, 2, 6);
    Live("abc", gsSelection, gsRegular, true, gsCommentOnly, true, true);
    gobjSetting->mstrReplaceStr = "first";
    snap->TakeSnap();

    // Every value differs from the frozen one, so a getter that read the live setting would show
    // up in the checks that follow. Only the replace text is expected to follow the change.
    Live("other", gsAllProjects, gsPattern, false, gsExcludeComment, false, false);
    gobjSetting->mstrReplaceStr = "second";
    ICondInfo& cond = *snap;
    EXPECT_EQ(cond.SearchStr(), "abc");
    EXPECT_EQ(cond.Area(), gsSelection);
    EXPECT_EQ(cond.Mode(), gsRegular);
    EXPECT_TRUE(cond.MatchCase());
    EXPECT_EQ(cond.IgnoreComment(), gsCommentOnly);
    EXPECT_TRUE(cond.WholeWord());
    EXPECT_TRUE(cond.RegSingleLine());
    EXPECT_EQ(cond.ReplaceStr(), "second") << "the replace text is read live";
    auto pi = cond.PosInfo();
    EXPECT_EQ(pi->mobjCodeObject, m);
    EXPECT_EQ(std::make_tuple(pi->mlngY1, pi->mlngX1, pi->mlngY2, pi->mlngX2), std::make_tuple(2, 3, 2, 6));
    EXPECT_EQ(page->mobjTab->Caption(), "Search 'abc'");
}

TEST_F(ConditionSnapTest, ProjectAreasKeepTheEarlierRange)
{
    auto m = AddModule({"x = 1", "y = 2"});
    Select(m, 2, 1, 2, 2);
    Live("x", gsSelection, gsCommon, false, gsIncludeComment, false, false);
    snap->TakeSnap();
    Select(m, 1, 1, 1, 1);
    Live("y", gsCurProject, gsCommon, false, gsIncludeComment, false, false);
    snap->TakeSnap();
    EXPECT_EQ(snap->mobjPosInfo->mlngY1, 2) << "the current project reads no range";
    EXPECT_EQ(page->mobjTab->Caption(), "Search 'y'");
    EXPECT_EQ(snap->Description(), "current project<Project1>,common,include comment");
}

// TakeSnap works in three steps: it copies the values, reads the range, then sets the caption. An
// error in the second step leaves a mixed state, here the text "new" beside the range and caption
// of the search for "x".
TEST_F(ConditionSnapTest, NoActiveCodePaneFailsAfterCopyingAndLeavesTheCaption)
{
    auto m = AddModule({"x = 1"});
    Select(m, 1, 1, 1, 2);
    Live("x", gsSelection, gsCommon, false, gsIncludeComment, false, false);
    snap->TakeSnap();
    ASSERT_EQ(page->mobjTab->Caption(), "Search 'x'");

    // With its window closed the module has no active pane, which the current module area needs
    // for its range.
    PaneOf(m)->CodeWindow()->Close();
    ASSERT_EQ(vbe->ActiveCodePane(), nullptr);
    Live("new", gsCurModule, gsPattern, true, gsExcludeComment, false, false);
    EXPECT_EQ(ErrorOf([&] { snap->TakeSnap(); }), SystemErrors::ErrNoActiveCodePane);
    EXPECT_EQ(snap->SearchStr(), "new") << "the values are copied before the range is read";
    EXPECT_EQ(snap->Mode(), gsPattern);
    EXPECT_EQ(snap->mobjPosInfo->mlngX2, 2) << "the range stays";
    EXPECT_EQ(page->mobjTab->Caption(), "Search 'x'") << "the caption stays";

    // The project areas need no pane.
    Live("p", gsAllProjects, gsCommon, false, gsIncludeComment, false, false);
    EXPECT_NO_THROW(snap->TakeSnap());
    EXPECT_EQ(page->mobjTab->Caption(), "Search 'p'");
}

// No module is added here, so the host has no active project. TakeSnap accepts that, and the
// description keeps its angle brackets around nothing.
TEST_F(ConditionSnapTest, NoActiveProjectRecordsAnEmptyName)
{
    Live("q", gsCurProject, gsCommon, false, gsIncludeComment, false, false);
    ASSERT_EQ(vbe->ActiveVBProject(), nullptr);
    snap->TakeSnap();
    EXPECT_EQ(snap->Description(), "current project<>,common,include comment");
}

// Without Setup there is no page to caption. Error 91, the Visual Basic number for an object
// variable that is not set, comes only after the values are copied.
TEST_F(ConditionSnapTest, TakeSnapWithoutAPageFails)
{
    ConditionSnap lone;
    Live("q", gsAllProjects, gsCommon, false, gsIncludeComment, false, false);
    EXPECT_EQ(ErrorOf([&] { lone.TakeSnap(); }), 91);
    EXPECT_EQ(lone.SearchStr(), "q");
}

struct DescriptionCase {
    gsArea area;
    gsMode mode;
    bool matchCase;
    gsCommentStat comment;
    bool wholeWord;
    bool singleLine;
    const char* english;
    const char* chinese;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its English text
// instead of dumping its bytes.
void PrintTo(const DescriptionCase& c, std::ostream* os)
{
    *os << c.english;
}

// The base already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface and not through TestWithParam.
class ConditionSnapDescriptionTable : public ConditionSnapTest,
                                      public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(ConditionSnapDescriptionTable, DescribesTheFrozenCondition)
{
    const DescriptionCase& c = GetParam();
    // In code page 936 the ideograph takes two host columns. In "  中 = abc" it fills columns 3 and
    // 4, so "abc" runs from 8 to 11 (end exclusive), where a count of characters would give 7 to
    // 10.
    AcpScope acp(936);
    auto m = AddModule({"Option Explicit", "", "Sub Main()", QString::fromUtf8("  中 = abc"), "End Sub"}, "Module1",
                       "Alpha");
    Select(m, 4, 8, 4, 11);  // host columns of "abc", after one wide character
    Live("abc", c.area, c.mode, c.matchCase, c.comment, c.wholeWord, c.singleLine);
    snap->TakeSnap();
    EXPECT_EQ(snap->Description(), QString::fromUtf8(c.english));
    // The description is put together at each call and follows the language at once. The caption
    // is written only by TakeSnap, so it stays English until the second snapshot.
    gobjLanguage()->Language = lngChinese;
    EXPECT_EQ(snap->Description(), QString::fromUtf8(c.chinese));
    EXPECT_EQ(page->mobjTab->Caption(), "Search 'abc'") << "a change of language leaves the caption";
    snap->TakeSnap();
    EXPECT_EQ(page->mobjTab->Caption(), QString::fromUtf8("搜索'abc'"));
}

// The rows also pin which parts are left out. Whole word is not mentioned in regexp mode (second
// row), and the line mode only there: the third row sets singleLine in pattern mode and shows
// nothing of it. Match case appears only when it is on.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, ConditionSnapDescriptionTable,
    ::testing::Values(DescriptionCase{gsCurModule, gsCommon, true, gsExcludeComment, false, false,
                                      "current module<Module1>,common,match case,ignore comment",
                                      "当前模块<Module1>,普通,区分大小写,忽略注释"},
                      DescriptionCase{gsAllProjects, gsRegular, false, gsIncludeComment, true, false,
                                      "project group,regexp,include comment,multi line",
                                      "工程组,正则,包含注释,多行模式"},
                      DescriptionCase{gsCurProject, gsPattern, false, gsCommentOnly, true, true,
                                      "current project<Alpha>,pattern,comment only,whole word",
                                      "当前工程<Alpha>,模式,只搜索注释,全字匹配"},
                      DescriptionCase{gsCurProcedure, gsRegular, true, gsCommentOnly, false, true,
                                      "current procedure<Main>,regexp,match case,comment only,single line",
                                      "当前过程<Main>,正则,区分大小写,只搜索注释,单行模式"},
                      // Lines and host columns of the selection.
                      DescriptionCase{gsSelection, gsCommon, false, gsIncludeComment, true, false,
                                      "selection<Module1[4,8,4,11]>,common,include comment,whole word",
                                      "选定区域<Module1[4,8,4,11]>,普通,包含注释,全字匹配"}));

// Each part brings its own trailing comma, as "multi line," shows, and Description cuts the last
// one. With an unknown area, mode and comment state all the parts it uses are empty; the line mode
// does not count outside regexp mode. The cut then fails with error 5.
TEST_F(ConditionSnapTest, DescriptionPartsOfValuesOutsideTheEnumerations)
{
    Live("x", static_cast<gsArea>(7), static_cast<gsMode>(5), false, static_cast<gsCommentStat>(4), false, false);
    snap->TakeSnap();
    EXPECT_EQ(snap->ModeDescription(), "");
    EXPECT_EQ(snap->IgnoreCommentDescription(), "");
    EXPECT_EQ(snap->MatchCaseDescription(), "");
    EXPECT_EQ(snap->WholeWordDescription(), "");
    EXPECT_EQ(snap->RegSingleLineDescription(), "multi line,");
    EXPECT_EQ(ErrorOf([&] { snap->Description(); }), 5) << "nothing to describe, no comma to cut";
}

// The snapshot keeps the module as an object and asks for its name when described, so a rename
// shows. Of the project it keeps only the name: after the change to "Beta" the description still
// says "Alpha".
TEST_F(ConditionSnapTest, DescriptionReadsTheModuleNowAndTheProjectAsFrozen)
{
    auto m = AddModule({"Sub Main()", "End Sub"}, "Module1", "Alpha");
    Select(m, 1, 1, 1, 1);
    Live("x", gsCurModule, gsCommon, false, gsIncludeComment, false, false);
    snap->TakeSnap();
    m->Parent()->SetName("Renamed");
    EXPECT_EQ(snap->Description(), "current module<Renamed>,common,include comment");

    Live("x", gsCurProject, gsCommon, false, gsIncludeComment, false, false);
    snap->TakeSnap();
    project->SetName("Beta");
    EXPECT_EQ(snap->Description(), "current project<Alpha>,common,include comment");
}

TEST_F(ConditionSnapTest, CountsItselfAndReleasesItsPage)
{
    // The fixture's own snapshot is counted already, so the test compares with this number and not
    // with zero.
    const int32_t before = ObjStat::Count("ConditionSnap");
    auto other = std::make_shared<ConditionSnap>();
    EXPECT_EQ(ObjStat::Count("ConditionSnap"), before + 1);
    other->Setup(page);
    // Two snapshots have been set up with this page by now, the fixture's and this one, and the
    // fixture's pointer is still its only owner.
    EXPECT_EQ(page.use_count(), 1) << "the snapshot keeps its page weakly";
    other->TearDown();
    Live("x", gsAllProjects, gsCommon, false, gsIncludeComment, false, false);
    EXPECT_EQ(ErrorOf([&] { other->TakeSnap(); }), 91) << "no page after TearDown";
    other.reset();
    EXPECT_EQ(ObjStat::Count("ConditionSnap"), before);
}

}  // namespace
