// The result page's objects: made by Setup in their order and bound to the page, the tab
// captioned by a new search, the repeat-search flag set when a search begins, and the
// release of everything at TearDown.
#include "SearchFixture.h"

#include "core/search/ConditionSnap.h"
#include "core/search/PositionInfo.h"
#include "core/search/ResultCollection.h"
#include "core/search/TaskManager.h"
#include "core/support/ObjStat.h"
#include "forms/DTab.h"
#include "ui/result_window/Page.h"

using namespace searchtest;

namespace {

class PageTest : public SearchTest {};

TEST_F(PageTest, SetupBindsTheSnapshotTheResultsAndTheTaskToThePage)
{
    auto tab = std::make_shared<vb::forms::DTab>("Page1");
    auto page = std::make_shared<Page>();
    page->Setup(tab);
    EXPECT_EQ(page->mobjTab, tab);
    ASSERT_NE(page->mobjCondSnap, nullptr);
    ASSERT_NE(page->mcolResult, nullptr);
    ASSERT_NE(page->mobjTask, nullptr);
    EXPECT_EQ(page->mcolResult->mobjParent.lock(), page);
    EXPECT_EQ(page->mobjTask->mobjParent.lock(), page);
    EXPECT_FALSE(page->CanRefresh());

    // A search over a module: the snapshot captions the tab, the results fill, and the page
    // may repeat the search from then on.
    auto m = AddModule({"Sub Main()", "  abc = abc + 1", "End Sub"});
    Select(m, 1, 1, 1, 1);
    gobjSetting->mstrSearchStr = "abc";
    gobjSetting->menumArea = gsCurModule;
    gobjSetting->menumMode = gsCommon;
    bool couldRefreshAtBegin = false;
    auto c = page->mobjTask->TaskBegin.Connect([&](int32_t) { couldRefreshAtBegin = page->CanRefresh(); });
    page->mobjTask->Run(1);
    EXPECT_EQ(tab->Caption(), "Search 'abc'");
    EXPECT_EQ(page->mcolResult->Count(), 2);
    EXPECT_TRUE(page->CanRefresh());
    EXPECT_TRUE(couldRefreshAtBegin) << "the page marks itself at TaskBegin, before later subscribers";

    // Type 5 repeats the frozen condition, whatever the live one says now.
    gobjSetting->mstrSearchStr = "Main";
    page->RefreshResult();
    EXPECT_EQ(page->mcolResult->Count(), 2);
    EXPECT_EQ(page->mcolResult->Item(1)->MatchStr(), "abc");
    EXPECT_EQ(tab->Caption(), "Search 'abc'") << "a repeat search takes no new snapshot";
}

TEST_F(PageTest, TearDownReleasesThePagesObjects)
{
    const int32_t snaps = ObjStat::Count("ConditionSnap");
    const int32_t collections = ObjStat::Count("ResultCollection");
    const int32_t tasks = ObjStat::Count("TaskManager");
    auto page = std::make_shared<Page>();
    page->Setup(std::make_shared<vb::forms::DTab>("Page1"));
    EXPECT_EQ(ObjStat::Count("ConditionSnap"), snaps + 1);
    EXPECT_EQ(ObjStat::Count("ResultCollection"), collections + 1);
    EXPECT_EQ(ObjStat::Count("TaskManager"), tasks + 1);

    auto m = AddModule({"x = 1"});
    auto pi = std::make_shared<PositionInfo>();
    pi->mobjCodeObject = m;
    page->mcolResult->Add(pi);
    page->TearDown();
    EXPECT_EQ(pi->mobjCodeObject, nullptr) << "the results were torn down";
    EXPECT_EQ(page->mobjTask, nullptr);
    EXPECT_EQ(page->mcolResult, nullptr);
    EXPECT_EQ(page->mobjCondSnap, nullptr);
    EXPECT_NE(page->mobjTab, nullptr) << "the tab stays until the page goes";
    EXPECT_EQ(ObjStat::Count("ConditionSnap"), snaps);
    EXPECT_EQ(ObjStat::Count("ResultCollection"), collections);
    EXPECT_EQ(ObjStat::Count("TaskManager"), tasks);
    EXPECT_EQ(page.use_count(), 1);
    EXPECT_EQ(ErrorOf([&] { page->RefreshResult(); }), 91);
}

}  // namespace
