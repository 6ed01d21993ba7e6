/*
 * Checks a table of counts by name, shared by the process: an ObjStatEntry member counts its owner
 * for as long as it lives, and an entry disappears when its count reaches zero.
 */
#include "core/support/ObjStat.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

struct Counted {
    ObjStatEntry mobjStat{"ObjStatTestThing"};
};

TEST(ObjStat, CountsLiveInstancesAndDropsTheEntryAtZero)
{
    const QString name = QStringLiteral("ObjStatTestThing");
    ASSERT_EQ(ObjStat::Count(name), 0);
    {
        auto first = std::make_unique<Counted>();
        std::optional<Counted> second;
        second.emplace();
        EXPECT_EQ(ObjStat::Count(name), 2);
        second.reset();
        EXPECT_EQ(ObjStat::Count(name), 1);
        EXPECT_EQ(ObjStat::Table().count(name), 1u);
        // If copying were not counted, destroying both objects would subtract two from a count of
        // one.
        Counted copy = *first;  // a copy is an instance of its own
        EXPECT_EQ(ObjStat::Count(name), 2);
    }
    EXPECT_EQ(ObjStat::Count(name), 0);
    EXPECT_EQ(ObjStat::Table().count(name), 0u);
}

TEST(ObjStat, CountObjectAddsAnyDeltaAndAnEntryMayGoNegative)
{
    const QString name = QStringLiteral("ObjStatDelta");
    ObjStat::CountObject(name, 5);
    EXPECT_EQ(ObjStat::Count(name), 5);
    ObjStat::CountObject(name, -7);
    EXPECT_EQ(ObjStat::Count(name), -2);
    ObjStat::UnregisterObject(name);
    EXPECT_EQ(ObjStat::Count(name), -3);
    ObjStat::CountObject(name, 3);
    // -3 plus 3 is zero, so an entry is also dropped when it is reached from below.
    EXPECT_EQ(ObjStat::Table().count(name), 0u);
}

}  // namespace
