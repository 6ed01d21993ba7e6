// Numbering, the module count, clearing with its tear-down of the matches, and the events.
#include "SearchFixture.h"

#include "core/search/PositionInfo.h"
#include "core/search/ResultCollection.h"
#include "core/support/ObjStat.h"
#include "ui/result_window/Page.h"

#include <vector>

using namespace searchtest;

namespace {

// Matches on two small modules are added to a collection, which numbers them from 1, counts the
// distinct modules among them and raises an event for each addition and each clearing. The
// handlers read the collection while the event runs, which pins down whether it fires before or
// after the change. The later tests follow ownership: what a match keeps when its collection is
// cleared, torn down or destroyed while somebody still holds the match.
class ResultCollectionTest : public SearchTest {
protected:
    void SetUp() override
    {
        // The base set-up must run first, since AddModule needs the host it creates. Both modules
        // go into one project because the project name is left at its default.
        SearchTest::SetUp();
        m1 = AddModule({"a = 1", "b = 2", "c = 3"}, "Module1");
        m2 = AddModule({"d = 4"}, "Module2");
    }

    // The range covers one character: the end column is one past the start. The match has no
    // number or parent from here; the collection gives it both on Add.
    static std::shared_ptr<PositionInfo> Match(const std::shared_ptr<host::HostCodeModule>& m, int32_t y, int32_t x)
    {
        auto pi = std::make_shared<PositionInfo>();
        pi->mobjCodeObject = m;
        pi->mlngY1 = pi->mlngY2 = y;
        pi->mlngX1 = x;
        pi->mlngX2 = x + 1;
        return pi;
    }

    std::shared_ptr<host::HostCodeModule> m1, m2;
};

TEST_F(ResultCollectionTest, AddNumbersMatchesAndCountsModulesByIdentity)
{
    ResultCollection rc;
    std::vector<std::shared_ptr<PositionInfo>> seen;
    std::vector<int32_t> countsSeen;
    auto c = rc.OnAdd.Connect([&](std::shared_ptr<PositionInfo> pi) {
        seen.push_back(pi);
        countsSeen.push_back(rc.Count());
    });

    // The match in m2 stands between those of m1, so counting changes of module from one match to
    // the next would give 3 instead of the expected 2.
    const std::shared_ptr<PositionInfo> matches[] = {Match(m1, 1, 1), Match(m1, 2, 1), Match(m2, 1, 1),
                                                     Match(m1, 3, 1)};
    for (const auto& pi : matches)
        rc.Add(pi);

    EXPECT_EQ(rc.Count(), 4);
    EXPECT_EQ(rc.ModuleCount(), 2);
    for (int32_t i = 1; i <= 4; ++i) {
        // Item counts from 1 and the array from 0, hence the shift by one.
        EXPECT_EQ(rc.Item(i), matches[i - 1]);
        EXPECT_EQ(matches[i - 1]->mlngID, i);
        EXPECT_EQ(matches[i - 1]->mobjParent, &rc);
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2], matches[2]);
    EXPECT_EQ(countsSeen, (std::vector<int32_t>{1, 2, 3, 4})) << "OnAdd comes after the match is in";

    // Two modules of the same name in different projects are still two modules.
    auto same = AddModule({"e"}, "Module1", "Project2");
    rc.Add(Match(same, 1, 1));
    // Counting by module name would leave this at 2, since "Module1" is already there.
    EXPECT_EQ(rc.ModuleCount(), 3);

    int32_t n = 0;
    for (const auto& pi : rc) {
        ++n;
        EXPECT_EQ(pi->mlngID, n);
    }
    EXPECT_EQ(n, 5);
}

TEST_F(ResultCollectionTest, ItemOutsideTheNumbersFails)
{
    ResultCollection rc;
    // Error 9 is Visual Basic's "Subscript out of range"; the error 91 expected below for a null
    // match is "Object variable not set".
    EXPECT_EQ(ErrorOf([&] { rc.Item(1); }), 9);
    rc.Add(Match(m1, 1, 1));
    EXPECT_EQ(ErrorOf([&] { rc.Item(0); }), 9);
    EXPECT_EQ(ErrorOf([&] { rc.Item(2); }), 9);
    EXPECT_EQ(ErrorOf([&] { rc.Item(-1); }), 9);
    EXPECT_NO_THROW(rc.Item(1));
    EXPECT_EQ(ErrorOf([&] { rc.Add(nullptr); }), 91);
}

TEST_F(ResultCollectionTest, ClearTearsMatchesDownAndNumberingStartsAgain)
{
    ResultCollection rc;
    int clears = 0;
    // Starts at -1 so that an event that never came cannot pass for a count of 0.
    int32_t countAtClear = -1;
    auto c = rc.OnClear.Connect([&] {
        ++clears;
        countAtClear = rc.Count();
    });

    auto kept = Match(m1, 2, 3);
    rc.Add(Match(m1, 1, 1));
    rc.Add(kept);
    rc.Add(Match(m2, 1, 1));
    // Taken after all three matches are in. Only kept has a second holder, so clearing must
    // destroy the other two and bring the count down by 2.
    const int32_t live = ObjStat::Count("PositionInfo");
    rc.Clear();

    EXPECT_EQ(clears, 1);
    EXPECT_EQ(countAtClear, 0);
    EXPECT_EQ(rc.Count(), 0);
    EXPECT_EQ(rc.ModuleCount(), 0);
    EXPECT_EQ(kept->mobjCodeObject, nullptr);
    EXPECT_EQ(kept->mobjParent, nullptr);
    EXPECT_EQ(kept->mlngY1, 2) << "a holder still reads the lines and columns";
    EXPECT_EQ(kept->mlngX1, 3);
    EXPECT_EQ(ObjStat::Count("PositionInfo"), live - 2) << "the matches nobody else holds are gone";

    auto next = Match(m2, 1, 1);
    rc.Add(next);
    // A number is unique only between two clearings: this match gets 1 again, as the first one did
    // before.
    EXPECT_EQ(next->mlngID, 1);
    EXPECT_EQ(rc.ModuleCount(), 1);

    ResultCollection empty;
    int emptyClears = 0;
    auto c2 = empty.OnClear.Connect([&] { ++emptyClears; });
    empty.Clear();
    EXPECT_EQ(emptyClears, 1) << "an empty collection still announces its clearing";
}

TEST_F(ResultCollectionTest, TearDownClearsAndReleasesThePage)
{
    auto page = std::make_shared<Page>();
    auto rc = std::make_shared<ResultCollection>();
    rc->Setup(page);
    EXPECT_EQ(rc->mobjParent.lock(), page);
    auto pi = Match(m1, 1, 1);
    rc->Add(pi);
    int clears = 0;
    // Connected before the tear-down, because the single clear event is raised during that call.
    auto c = rc->OnClear.Connect([&] { ++clears; });
    rc->TearDown();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(rc->Count(), 0);
    EXPECT_EQ(pi->mobjCodeObject, nullptr);
    EXPECT_EQ(rc->mobjParent.lock(), nullptr);
    EXPECT_EQ(page.use_count(), 1) << "the collection holds no strong reference to its page";
}

TEST_F(ResultCollectionTest, MatchesOutlivingTheirCollectionLoseTheirParent)
{
    auto pi = Match(m1, 1, 1);
    // The count is compared with this starting value, so collections alive elsewhere do not
    // disturb the test.
    const int32_t before = ObjStat::Count("ResultCollection");
    {
        ResultCollection rc;
        EXPECT_EQ(ObjStat::Count("ResultCollection"), before + 1);
        rc.Add(pi);
        EXPECT_EQ(pi->mobjParent, &rc);
    }
    EXPECT_EQ(ObjStat::Count("ResultCollection"), before);
    // The collection was a local of the inner block, so a parent left in place would point to a
    // destroyed object. The number is not reset.
    EXPECT_EQ(pi->mobjParent, nullptr);
    EXPECT_EQ(pi->mlngID, 1);
}

}  // namespace
