// The singleton registry's procedures on objects of the tests' own: the class names, the
// duplicate key, and which registered objects Setup and TearDown reach, in which order.
#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "core/support/ILib.h"

#include "scripting/Dictionary.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

// The libraries below write their calls here, one shared list, so that a test can compare the
// order across objects. SetUp empties it before each test.
QStringList gLog;

class LibA : public ILib {
public:
    void Setup() override { gLog << QStringLiteral("setup A"); }
    void TearDown() override { gLog << QStringLiteral("teardown A"); }
};

// Not an ILib, yet registered first: the expected logs begin with LibB, which shows that the
// registry passes over objects without Setup and TearDown.
class PlainService {};

// Each switch makes its method raise error 5 after the log entry is written, so the log shows the
// call even when it fails.
class LibB : public ILib {
public:
    bool failSetup = false;
    bool failTearDown = false;
    void Setup() override
    {
        gLog << QStringLiteral("setup B");
        if (failSetup)
            vb::Err().Raise(5, QStringLiteral("LibB"), QStringLiteral("no setup"));
    }
    void TearDown() override
    {
        gLog << QStringLiteral("teardown B");
        if (failTearDown)
            vb::Err().Raise(5, QStringLiteral("LibB"), QStringLiteral("no tear-down"));
    }
};

class LibC : public LibA {
public:
    void Setup() override { gLog << QStringLiteral("setup C"); }
    void TearDown() override { gLog << QStringLiteral("teardown C"); }
};

class SingletonRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry is global and outlives a test object; a key left in it would make the
        // registrations below fail as duplicates.
        gcolSingletons.RemoveAll();
        gLog.clear();
        // Registration fills the fixture's pointer as well as the registry. The order here (plain,
        // B, A, C) is the order the tests expect from the keys and the logs.
        Globals::RegisterSingleton(plain, std::make_shared<PlainService>());
        Globals::RegisterSingleton(b, std::make_shared<LibB>());
        Globals::RegisterSingleton(a, std::make_shared<LibA>());
        Globals::RegisterSingleton(c, std::make_shared<LibC>());
    }
    void TearDown() override { gcolSingletons.RemoveAll(); }

    std::shared_ptr<PlainService> plain;
    std::shared_ptr<LibB> b;
    std::shared_ptr<LibA> a;
    std::shared_ptr<ILib> c;  // held through an interface, registered under its class
};

}  // namespace

TEST_F(SingletonRegistryTest, RegistersUnderTheClassNameInInsertionOrder)
{
    QStringList keys;
    for (const QVariant& k : gcolSingletons.Keys())
        keys << k.toString();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("PlainService"), QStringLiteral("LibB"), QStringLiteral("LibA"),
                                 QStringLiteral("LibC")}));
    EXPECT_EQ(gcolSingletons.ItemObject<LibB>(QStringLiteral("LibB")), b);
    EXPECT_EQ(gcolSingletons.ItemObject<ILib>(QStringLiteral("LibC")), c);
}

// The target is assigned before the key is added. The failed call therefore leaves `other`
// pointing at the second object, while the registry still holds four entries and the first LibA.
TEST_F(SingletonRegistryTest, ASecondObjectOfARegisteredClassSetsItsTargetThenFailsWith457)
{
    std::shared_ptr<LibA> other;
    auto second = std::make_shared<LibA>();
    try {
        Globals::RegisterSingleton(other, second);
        ADD_FAILURE() << "registered twice";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::rt::DuplicateKey);
    }
    EXPECT_EQ(other, second);
    EXPECT_EQ(gcolSingletons.Count(), 4);
    EXPECT_EQ(gcolSingletons.ItemObject<LibA>(QStringLiteral("LibA")), a);
}

TEST_F(SingletonRegistryTest, SetupReachesTheLibrariesInOrderAndStopsAtTheFirstError)
{
    Globals::SetupSingletons();
    EXPECT_EQ(gLog, (QStringList{QStringLiteral("setup B"), QStringLiteral("setup A"), QStringLiteral("setup C")}));

    gLog.clear();
    // LibB is the first library reached, so its error leaves A and C without a call and the log
    // with one entry.
    b->failSetup = true;
    EXPECT_THROW(Globals::SetupSingletons(), vb::Error);
    EXPECT_EQ(gLog, QStringList{QStringLiteral("setup B")});
}

// Unlike Setup, an error here is swallowed, and A and C still get their call after B has failed.
TEST_F(SingletonRegistryTest, TearDownGoesOnPastAFailingLibrary)
{
    b->failTearDown = true;
    EXPECT_NO_THROW(Globals::TearDownSingletons());
    EXPECT_EQ(gLog,
              (QStringList{QStringLiteral("teardown B"), QStringLiteral("teardown A"), QStringLiteral("teardown C")}));
}

TEST(GlobalsTest, TypeNameIsTheClassNameWithoutItsNamespace)
{
    EXPECT_EQ(Globals::TypeName(typeid(PlainService)), QStringLiteral("PlainService"));
    EXPECT_EQ(Globals::TypeName(typeid(scripting::Dictionary)), QStringLiteral("Dictionary"));
    auto lib = std::make_shared<LibC>();
    // typeid on a reference to a polymorphic class gives the type of the object, so the name is
    // LibC and not ILib. The fixture relies on the same for `c`.
    ILib& asInterface = *lib;
    EXPECT_EQ(Globals::TypeName(typeid(asInterface)), QStringLiteral("LibC"));
}
