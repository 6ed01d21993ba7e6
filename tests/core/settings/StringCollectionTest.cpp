/*
 * Exercises StringCollection through two helpers: Of fills a collection with Add in list order,
 * and Items reads it back by iteration. The tests then compare contents after joining, splitting,
 * removing and filling a list control. Together they pin entry order, case-sensitive matching,
 * positions that start at 1 and the count of live instances.
 */
#include "CoreTest.h"

#include "core/settings/StringCollection.h"
#include "core/support/ObjStat.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>

namespace {

StringCollection Of(const QStringList& items)
{
    StringCollection c;
    for (const QString& s : items)
        c.Add(s);
    return c;
}

QStringList Items(const StringCollection& c)
{
    QStringList r;
    for (const QString& s : c)
        r.push_back(s);
    return r;
}

TEST(StringCollection, JoinTakesTheFirstCountEntries)
{
    const QString crlf = QStringLiteral("\r\n");
    struct Case {
        QStringList items;
        std::optional<int32_t> count;
        QString joined;
    };
    // The count caps how many entries are joined: 50 for three entries, or no count, takes them
    // all, while 0 and -1 give empty text. Empty entries still get their separators, so "", "x",
    // "" joins to CRLF, x, CRLF.
    const Case cases[] = {
        {{"a", "b", "c"}, 50, QStringLiteral("a\r\nb\r\nc")},
        {{"a", "b", "c"}, std::nullopt, QStringLiteral("a\r\nb\r\nc")},
        {{"a", "b", "c"}, 2, QStringLiteral("a\r\nb")},
        {{"a", "b", "c"}, 0, QString()},
        {{"a", "b", "c"}, -1, QString()},
        {{}, 50, QString()},
        {{""}, 50, QString()},
        {{"", "x", ""}, 50, QStringLiteral("\r\nx\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items.join(u',').toStdString());
        EXPECT_EQ(Of(c.items).Join(crlf, c.count), c.joined);
    }
}

TEST(StringCollection, AddSplitAppendsTheNonEmptyPieces)
{
    StringCollection c = Of({QStringLiteral("old")});
    // The leading, doubled and trailing separators produce empty pieces, which are dropped; b and
    // B both stay.
    c.AddSplit(QStringLiteral("\r\na\r\n\r\nb\r\nB\r\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(Items(c), (QStringList{"old", "a", "b", "B"}));
    c.AddSplit(QStringLiteral("xSEPySepz"), QStringLiteral("SEP"));  // the separator matches case
    EXPECT_EQ(Items(c).mid(4), (QStringList{"x", "ySepz"}));
    c.RemoveAll();
    c.AddSplit(QString(), QStringLiteral("\r\n"));
    EXPECT_EQ(c.Count(), 0);
    c.AddSplit(QStringLiteral("whole"), QString());
    EXPECT_EQ(Items(c), QStringList{"whole"});
}

TEST(StringCollection, RemoveExistsAndItem)
{
    StringCollection c = Of({"x", "y", "x", "X"});
    EXPECT_TRUE(c.Exists(QStringLiteral("X")));
    EXPECT_FALSE(c.Exists(QStringLiteral("z")));
    c.Remove(QStringLiteral("x"));
    // Both x entries go, not just the first, while X stays. The remaining entries close up, so y
    // moves to position 1.
    EXPECT_EQ(Items(c), (QStringList{"y", "X"}));
    EXPECT_EQ(c.Item(1), QStringLiteral("y"));
    EXPECT_EQ(c.Item(2), QStringLiteral("X"));
    for (int32_t bad : {0, 3, -1}) {
        try {
            (void)c.Item(bad);
            ADD_FAILURE() << bad;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::rt::SubscriptOutOfRange);
        }
    }
}

struct ListBox {
    // If FillList did not clear first, this entry would still stand before b and a.
    QStringList items{QStringLiteral("stale")};
    void Clear() { items.clear(); }
    void AddItem(const QString& s) { items.push_back(s); }
};

TEST(StringCollection, FillListReplacesTheListAndEachInstanceIsCounted)
{
    // The table is shared by the process, so the checks compare against a starting count.
    const int before = ObjStat::Count(QStringLiteral("StringCollection"));
    {
        StringCollection c = Of({"b", "a"});
        EXPECT_EQ(ObjStat::Count(QStringLiteral("StringCollection")), before + 1);
        ListBox list;
        c.FillList(list);
        EXPECT_EQ(list.items, (QStringList{"b", "a"}));
    }
    EXPECT_EQ(ObjStat::Count(QStringLiteral("StringCollection")), before);
}

}  // namespace
