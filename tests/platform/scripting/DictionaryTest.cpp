/*
 * Pins down the observable behaviour of a scripting dictionary: entries come back in insertion
 * order, keys match by kind and compare mode, and failures surface as numbered errors. Each test
 * builds its own Dictionary, so no entries pass from one test to another. Failing calls run inside
 * ErrorOf, whose result is compared with the expected number, while KeyTexts flattens the keys so
 * that their order can be checked in one comparison.
 */
#include "scripting/Dictionary.h"

#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

using testsupport::ErrorOf;

using scripting::Dictionary;

namespace {

QStringList KeyTexts(const Dictionary& d)
{
    QStringList out;
    for (const auto& k : d.Keys())
        out << k.toString();
    return out;
}

}  // namespace

TEST(Dictionary, KeepsInsertionOrderThroughRemoveAndReAdd)
{
    Dictionary d;
    for (const char* k : {"Utilities", "ErrorManager", "GlobalSetting", "PageManager"})
        d.Add(QString::fromLatin1(k), QString::fromLatin1(k).size());
    // Removing gives up the place, so the key added again goes to the end, behind PageManager, and
    // its item is now 0 instead of the length 12.
    d.Remove(QStringLiteral("ErrorManager"));
    d.Add(QStringLiteral("ErrorManager"), 0);
    d.SetItem(QStringLiteral("Utilities"), 99);  // replacing keeps the place
    EXPECT_EQ(KeyTexts(d), (QStringList{"Utilities", "GlobalSetting", "PageManager", "ErrorManager"}));
    EXPECT_EQ(d.Items().front().toInt(), 99);
    QStringList visited;
    for (const auto& e : d)
        visited << e.Key.toString() + u'=' + e.Item.toString();
    EXPECT_EQ(visited, (QStringList{"Utilities=99", "GlobalSetting=13", "PageManager=11", "ErrorManager=0"}));
    EXPECT_EQ(d.Count(), 4);
    d.RemoveAll();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_TRUE(d.Keys().isEmpty());
}

TEST(Dictionary, ErrorsKeepTheirNumbers)
{
    Dictionary d;
    d.Add(QStringLiteral("a"), 1);
    struct Case {
        const char* what;
        // The lambdas capture d by reference and run later in the loop, all against the same
        // one-entry dictionary, so a failing call that changed it would disturb the cases after
        // it.
        std::function<void()> f;
        int number;
    } cases[] = {
        {"duplicate Add", [&] { d.Add(QStringLiteral("a"), 2); }, 457},
        {"Remove of a missing key", [&] { d.Remove(QStringLiteral("zz")); }, 32811},
        {"Key rename of a missing key", [&] { d.SetKey(QStringLiteral("zz"), QStringLiteral("y")); }, 32811},
        {"CompareMode with items", [&] { d.SetCompareMode(scripting::TextCompare); }, 5},
        {"an array as key",
         [&] {
             // Even a lookup rejects an array key with 13 instead of answering false.
             d.Exists(QVariantList{1, 2});
         },
         13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.f), c.number) << c.what;
    // Nothing changed by the failures.
    EXPECT_EQ(KeyTexts(d), QStringList{"a"});
    EXPECT_EQ(d.Item(QStringLiteral("a")).toInt(), 1);
    try {
        d.Remove(QStringLiteral("zz"));
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("Element not found"));
    }
}

TEST(Dictionary, ReadingAMissingKeyAddsItEmpty)
{
    Dictionary d;
    d.Add(QStringLiteral("first"), 1);
    // Item inserts an unknown key with an invalid QVariant, so a read can change both count and
    // order. Use Exists to test for a key without adding it.
    QVariant v = d.Item(QStringLiteral("ghost"));
    EXPECT_FALSE(v.isValid());
    EXPECT_TRUE(d.Exists(QStringLiteral("ghost")));
    EXPECT_EQ(KeyTexts(d), (QStringList{"first", "ghost"}));
    EXPECT_EQ(ErrorOf([&] { d.Add(QStringLiteral("ghost"), 2); }), 457);
}

TEST(Dictionary, KeyIdentityByKindAndCompareMode)
{
    struct Case {
        int mode;
        QVariant a, b;
        bool same;
    } cases[] = {
        {scripting::BinaryCompare, QStringLiteral("Key"), QStringLiteral("key"), false},
        {scripting::TextCompare, QStringLiteral("Key"), QStringLiteral("KEY"), true},
        {scripting::TextCompare, QStringLiteral("Ä"), QStringLiteral("ä"), true},
        {scripting::BinaryCompare, 1, 1.0, true},
        {scripting::BinaryCompare, 1, qint64(1), true},
        {scripting::BinaryCompare, 1, QStringLiteral("1"), false},
        {scripting::BinaryCompare, QVariant(), QStringLiteral(""), false},
        {scripting::BinaryCompare, true, 1, false},
    };
    for (const auto& c : cases) {
        Dictionary d;
        // The mode has to be set while the dictionary is still empty; with an entry present the
        // call fails with 5.
        d.SetCompareMode(c.mode);
        d.Add(c.a, QStringLiteral("first"));
        EXPECT_EQ(d.Exists(c.b), c.same) << c.a.toString().toStdString() << " vs " << c.b.toString().toStdString();
        // Exists and Add must agree on identity. For 1 and 1.0 the second Add is a duplicate and
        // gives 457, while 1 and the text "1" are separate keys and both fit.
        if (c.same)
            EXPECT_EQ(ErrorOf([&] { d.Add(c.b, 2); }), 457);
        else
            EXPECT_NO_THROW(d.Add(c.b, 2));
    }
}

TEST(Dictionary, RenamingAKeyKeepsItsPlaceAndItem)
{
    Dictionary d;
    d.Add(QStringLiteral("a"), 1);
    d.Add(QStringLiteral("b"), 2);
    d.Add(QStringLiteral("c"), 3);
    // Renaming onto another entry's key is refused, and the key list below shows that "a" and "c"
    // both survive the attempt.
    EXPECT_EQ(ErrorOf([&] { d.SetKey(QStringLiteral("a"), QStringLiteral("c")); }), 457);
    d.SetKey(QStringLiteral("b"), QStringLiteral("B"));
    EXPECT_EQ(KeyTexts(d), (QStringList{"a", "B", "c"}));
    EXPECT_FALSE(d.Exists(QStringLiteral("b")));
    EXPECT_EQ(d.Item(QStringLiteral("B")).toInt(), 2);
}

namespace {
struct ILibLike {
    virtual ~ILibLike() = default;
    virtual int Setup() = 0;
};
struct Other {
    virtual ~Other() = default;
};
// ILibLike is the second base, so reaching it from an Other pointer takes a real cast with pointer
// adjustment; reinterpreting the stored address would not do.
struct WithLib : Other, ILibLike {
    int Setup() override { return 7; }
};
struct Plain : Other {};
}  // namespace

TEST(Dictionary, ObjectItemsKeepTheirObjectsAndInterfaces)
{
    Dictionary d;
    auto lib = std::make_shared<WithLib>();
    // Observes the object's lifetime without extending it, so the expiry checks below depend on
    // the remaining owners alone.
    std::weak_ptr<WithLib> watch = lib;
    d.AddObject(QStringLiteral("PageManager"), lib);
    d.AddObject(QStringLiteral("Utilities"), std::make_shared<Plain>());
    d.AddObject(QStringLiteral("Nothing"), std::shared_ptr<Plain>());
    d.Add(QStringLiteral("Number"), 5);
    lib.reset();
    ASSERT_FALSE(watch.expired());  // the dictionary holds the object

    // "Implements the interface" through the stored reference.
    auto asLib = d.ItemObject<ILibLike>(QStringLiteral("PageManager"));
    ASSERT_TRUE(asLib);
    EXPECT_EQ(asLib->Setup(), 7);
    EXPECT_EQ(d.ItemObject<Other>(QStringLiteral("PageManager")).get(), static_cast<Other*>(watch.lock().get()));
    EXPECT_EQ(ErrorOf([&] { d.ItemObject<ILibLike>(QStringLiteral("Utilities")); }), 13);
    // A stored null object comes back as null without an error. That differs from an object
    // lacking the requested type, which gives 13, and from a number or a missing key, which give
    // 424.
    EXPECT_EQ(d.ItemObject<Plain>(QStringLiteral("Nothing")), nullptr);
    EXPECT_EQ(ErrorOf([&] { d.ItemObject<Plain>(QStringLiteral("Number")); }), 424);
    EXPECT_EQ(ErrorOf([&] { d.ItemObject<Plain>(QStringLiteral("missing")); }), 424);
    EXPECT_TRUE(d.Exists(QStringLiteral("missing")));

    auto ref = d.Item(QStringLiteral("Utilities")).value<scripting::ObjectRef>();
    EXPECT_FALSE(ref.As<ILibLike>());
    EXPECT_TRUE(ref.As<Other>());

    // asLib shares ownership of the object, so it must be let go before RemoveAll for the expiry
    // check to hold.
    asLib.reset();
    d.RemoveAll();
    EXPECT_TRUE(watch.expired());  // released with the entry
}

TEST(Dictionary, ObjectsAsKeysCompareByIdentity)
{
    Dictionary d;
    auto a = std::make_shared<Plain>();
    auto b = std::make_shared<Plain>();
    // ObjectVariant wraps the pointer so that it can serve as a key. Both objects are of the same
    // type and have no data of their own, so only identity can tell them apart.
    d.Add(scripting::ObjectVariant(a), 1);
    EXPECT_TRUE(d.Exists(scripting::ObjectVariant(a)));
    EXPECT_FALSE(d.Exists(scripting::ObjectVariant(b)));
}
