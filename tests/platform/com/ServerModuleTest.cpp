/*
 * Tests the module object that a server library uses to hand out class factories and to answer
 * whether it may be unloaded. Factories, objects, weak references and locks are added and dropped
 * one at a time, with CanUnloadNow checked in between, so the order of the steps in the first test
 * matters. The second test covers the registry side: which registrations are refused, and which
 * keys an unregistration may remove.
 */
#include "com/ServerModule.h"

#include "com/Registration.h"
#include "vbrt/Error.h"

#include <gtest/gtest.h>

namespace {

// An object that can hold a strong reference to itself. After Self has run it keeps itself alive
// until kept is emptied from outside.
class Shared : public com::IDispatchLike, public std::enable_shared_from_this<Shared> {
public:
    Shared()
    {
        // shared_from_this works only once a shared pointer owns the object, so the reference is
        // taken in a method and not in the constructor.
        PublishMethod(QStringLiteral("Self"), std::function<void()>([this] { kept = shared_from_this(); }));
    }
    std::shared_ptr<Shared> kept;
};

// Raises from its constructor, so a creation fails after the module has already begun it. The test
// uses this to see that nothing stays counted.
class Failing : public com::IDispatchLike {
public:
    Failing() { vb::RaiseRuntime(vb::rt::OutOfMemory); }
};

}  // namespace

TEST(ServerModule, ClassFactoriesByClsidOrProgIdAndWhatKeepsTheLibraryInUse)
{
    // The second CLSID is given in lower case and without braces, and is later looked up with
    // braces. Both spellings must name the same class.
    com::ServerModule module({
        com::ClassEntry::Of<Shared>(QStringLiteral("Test.Shared"),
                                    QStringLiteral("{0A1B2C3D-0000-4000-8000-000000000001}")),
        com::ClassEntry::Of<Failing>(QStringLiteral("Test.Failing"),
                                     QStringLiteral("0a1b2c3d-0000-4000-8000-000000000002")),
    });
    EXPECT_EQ(module.CanUnloadNow(), com::S_OK);

    std::shared_ptr<com::IClassFactory> factory;
    const QString byProgId = QStringLiteral("test.shared");
    ASSERT_EQ(module.GetClassObject(&byProgId, &factory), com::S_OK);
    EXPECT_EQ(module.CanUnloadNow(), com::S_FALSE) << "a factory counts";
    auto object = factory->CreateInstance();
    // With the factory gone, the remaining count of 1 belongs to the object alone.
    factory.reset();
    EXPECT_EQ(module.LiveObjects(), 1);

    // An object that hands out shared_from_this stays counted through that reference.
    auto* raw = dynamic_cast<Shared*>(object.get());
    ASSERT_TRUE(raw);
    object->Invoke(QStringLiteral("Self"), com::VbMethod, {});
    // The object survives this, because its own kept member still refers to it.
    object.reset();
    EXPECT_EQ(module.CanUnloadNow(), com::S_FALSE);
    // Moving the reference out breaks the cycle without destroying the object yet, so raw stays
    // valid until self is reset.
    auto self = std::move(raw->kept);  // the object now holds no reference to itself
    std::weak_ptr<Shared> weak = self;
    self.reset();
    ASSERT_TRUE(weak.expired());
    EXPECT_EQ(module.CanUnloadNow(), com::S_FALSE) << "a weak reference counts";
    weak.reset();
    EXPECT_EQ(module.CanUnloadNow(), com::S_OK);

    // Locks, through the module and through a factory (a factory's own locks end with it).
    module.Lock();
    EXPECT_EQ(module.CanUnloadNow(), com::S_FALSE);
    module.Unlock();
    const QString byClsid = QStringLiteral("{0a1b2c3d-0000-4000-8000-000000000002}");
    ASSERT_EQ(module.GetClassObject(&byClsid, &factory), com::S_OK);
    // Two locks and one unlock leave a net count of 1, which goes back to 0 when the factory is
    // released below.
    factory->LockServer(true);
    factory->LockServer(true);
    factory->LockServer(false);
    EXPECT_EQ(module.Locks(), 1);
    // A failing creation raises its own error and leaves nothing counted.
    try {
        factory->CreateInstance();
        ADD_FAILURE() << "created";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 7);
    }
    factory.reset();
    EXPECT_EQ(module.Locks(), 0);
    EXPECT_EQ(module.CanUnloadNow(), com::S_OK);

    const QString unknown = QStringLiteral("Test.Unknown");
    EXPECT_EQ(module.GetClassObject(&unknown, &factory), com::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_FALSE(factory);
    EXPECT_EQ(module.GetClassObject(nullptr, &factory), com::E_POINTER);
    try {
        // A failed GetClassObject returns a code, while the same unknown class raises error 429
        // here.
        module.CreateInstance(unknown);
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 429);
    }
    EXPECT_TRUE(module.CreateInstance(QStringLiteral("Test.Shared")));
}

TEST(ServerModule, RegistrationNeedsAProgIdAndAClassIdentifier)
{
    // The entries are refused for different reasons: an empty ProgID, a backslash, which separates
    // keys in the registry, a Z that is no hexadecimal digit, and a CLSID written without its
    // hyphens.
    for (const auto& reg :
         {com::ClassRegistration{QString(), QStringLiteral("{0A1B2C3D-0000-4000-8000-000000000001}"), {}, {}},
          com::ClassRegistration{
              QStringLiteral("A\\B"), QStringLiteral("{0A1B2C3D-0000-4000-8000-000000000001}"), {}, {}},
          com::ClassRegistration{
              QStringLiteral("Test.X"), QStringLiteral("{0A1B2C3D-0000-4000-8000-00000000000Z}"), {}, {}},
          com::ClassRegistration{
              QStringLiteral("Test.X"), QStringLiteral("0A1B2C3D00004000800000000000000"), {}, {}}}) {
        try {
            com::RegisterClass(reg);
            ADD_FAILURE() << reg.ProgID.toStdString() << " " << reg.CLSID.toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), 5);
        }
    }
    // Unregistering a ProgID leaves a CLSID key that another ProgID owns.
    ASSERT_TRUE(
        com::RegisterClass({QStringLiteral("Test.Owner"), QStringLiteral("{0A1B2C3D-0000-4000-8000-0000000000AA}"),
                            QStringLiteral("d"), QStringLiteral("/x.so")}));
    ASSERT_TRUE(
        com::RegisterClass({QStringLiteral("Test.Alias"), QStringLiteral("{0A1B2C3D-0000-4000-8000-0000000000BB}"),
                            QStringLiteral("d"), QStringLiteral("/y.so")}));
    // Test.Alias is passed with the CLSID of Test.Owner on purpose. The alias itself must go, but
    // the CLSID key points back to Test.Owner and has to keep its library path.
    com::UnregisterClass(QStringLiteral("Test.Alias"), QStringLiteral("{0A1B2C3D-0000-4000-8000-0000000000AA}"));
    EXPECT_TRUE(com::ClsidFromProgId(QStringLiteral("Test.Alias")).isEmpty());
    EXPECT_EQ(com::InprocServerOf(QStringLiteral("{0A1B2C3D-0000-4000-8000-0000000000AA}")), QStringLiteral("/x.so"));
    com::UnregisterClass(QStringLiteral("Test.Owner"), QStringLiteral("{0A1B2C3D-0000-4000-8000-0000000000AA}"));
    EXPECT_TRUE(com::InprocServerOf(QStringLiteral("{0A1B2C3D-0000-4000-8000-0000000000AA}")).isEmpty());
}
