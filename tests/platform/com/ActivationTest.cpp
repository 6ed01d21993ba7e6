/*
 * Registers a real loadable test server, creates its objects by ProgID or CLSID, calls them by
 * name and checks when the library is unloaded again. The fixture registers the server before a
 * test, then frees the library and unregisters it afterwards, so that the library's statics and
 * the registry entries do not carry over. Creation goes from the ProgID to the CLSID, from there
 * to the library path, and then to the class inside the library; the error tests break that chain
 * at successive points. The last test covers classes linked into the program, which need neither
 * fixture nor library.
 */
#include "com/Activation.h"
#include "com/CallByName.h"
#include "com/Registration.h"
#include "server/ICounter.h"

#include "scripting/ObjectRef.h"
#include "support/ErrorOf.h"
#include "win32/RegistryStore.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <dlfcn.h>
#include <functional>

using testsupport::CaughtError;

namespace {

const QString kServer = QStringLiteral(TROVEX_TEST_COM_SERVER);
const QString kCounter = QStringLiteral(TEST_COUNTER_PROGID);

// Asks the dynamic loader itself, independently of the list that com::LoadedLibraries keeps.
// RTLD_NOLOAD yields a handle only if the library is already in the process, but that handle still
// adds a reference, so it must be closed or the check itself would keep the library loaded.
bool LoadedBySystem(const QString& path)
{
    void* h = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!h)
        return false;
    dlclose(h);
    return true;
}

class Activation : public ::testing::Test {
protected:
    // A failed ASSERT here makes the test body be skipped, so the tests can rely on the server
    // being registered.
    void SetUp() override
    {
        QString why;
        ASSERT_EQ(com::RegisterServer(kServer, &why), com::S_OK) << why.toStdString();
    }
    // The objects of a test are locals of its body and are gone by now, so the library can be
    // unloaded. The next test then loads it afresh, which the InstancesCreated counts starting at
    // 1 depend on.
    void TearDown() override
    {
        com::FreeUnusedLibraries();
        com::UnregisterServer(kServer);
    }
    // Registration stores the path with symbolic links resolved, and the list of loaded libraries
    // uses the same form, so comparisons must use this one and not kServer.
    const QString canonical = QFileInfo(kServer).canonicalFilePath();
};

}  // namespace

TEST_F(Activation, RegistrationWritesTheClassKeysAndRunsTheHook)
{
    EXPECT_EQ(com::ClsidFromProgId(kCounter), QStringLiteral(TEST_COUNTER_CLSID));
    // Lookup by ProgID ignores case.
    EXPECT_EQ(com::ClsidFromProgId(QStringLiteral("trovextest.counter")), QStringLiteral(TEST_COUNTER_CLSID));
    EXPECT_EQ(com::InprocServerOf(QStringLiteral(TEST_COUNTER_CLSID)), canonical);
    EXPECT_EQ(com::ProgIdFromClsid(QStringLiteral(TEST_COUNTER_CLSID)), kCounter);
    EXPECT_EQ(com::ClsidFromProgId(QStringLiteral(TEST_BROKEN_PROGID)), QStringLiteral(TEST_BROKEN_CLSID));
    auto& reg = win32::RegistryStore::Instance();
    EXPECT_EQ(reg.GetString(win32::HKEY_CLASSES_ROOT, kCounter, {}).value_or(""),
              QStringLiteral("Trovex test counter"));
    EXPECT_EQ(reg.GetString(win32::HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\" TEST_COUNTER_CLSID "\\InprocServer32"),
                            QStringLiteral("ThreadingModel"))
                  .value_or(""),
              QStringLiteral("Apartment"));
    // This value is not part of the class keys. The server's own register hook writes it, which
    // proves that the hook ran and received the canonical path.
    EXPECT_EQ(reg.GetString(win32::HKEY_CURRENT_USER, QStringLiteral("Software\\TrovexTest"), QStringLiteral("Server"))
                  .value_or(""),
              canonical);
    // Registration loads the library only for the call.
    EXPECT_FALSE(com::LoadedLibraries().contains(canonical));

    // TearDown unregisters a second time after this and ignores the result.
    ASSERT_EQ(com::UnregisterServer(kServer), com::S_OK);
    EXPECT_TRUE(com::ClsidFromProgId(kCounter).isEmpty());
    EXPECT_TRUE(com::InprocServerOf(QStringLiteral(TEST_COUNTER_CLSID)).isEmpty());
    // The unregister hook deleted the key tree that the register hook had made.
    EXPECT_FALSE(reg.KeyExists(win32::HKEY_CURRENT_USER, QStringLiteral("Software\\TrovexTest")));
    auto e = CaughtError([] { com::CreateObject(kCounter); });
    EXPECT_EQ(e.Number(), 429);
}

TEST_F(Activation, CreatedObjectAnswersItsInterfaceAndLateBoundCalls)
{
    auto object = com::CreateObject(kCounter);
    ASSERT_TRUE(object);
    // The cast compares type information from two separately built binaries, the test and a module
    // with hidden symbols. It fails if the two sides do not agree on ICounter's type.
    auto counter = std::dynamic_pointer_cast<ICounter>(object);
    ASSERT_TRUE(counter) << "the interface is reachable across the library boundary";

    com::CallByName(object, QStringLiteral("Increment"));
    com::CallByName(object, QStringLiteral("increment"));  // names ignore case
    EXPECT_EQ(counter->Value(), 2);
    EXPECT_EQ(com::CallByName(object, QStringLiteral("Value"), com::VbGet).toInt(), 2);
    // The two increments gave 2, the assignment replaces that with 40, and Add with the arguments
    // 1 and 1 brings it to 42. The change is then read through the interface as well, since both
    // routes reach the same field.
    com::CallByName(object, QStringLiteral("VALUE"), com::VbLet, {40});
    EXPECT_EQ(com::CallByName(object, QStringLiteral("Add"), com::VbMethod, {1, 1}).toInt(), 42);
    EXPECT_EQ(counter->Value(), 42);

    // By its CLSID too, a separate object.
    auto second = com::CreateObjectFromClsid(QStringLiteral(TEST_COUNTER_CLSID).toLower());
    // The lower-case CLSID is accepted, and the new object starts at 0 while the first one still
    // holds 42.
    EXPECT_EQ(com::CallByName(second, QStringLiteral("Value"), com::VbGet).toInt(), 0);
    EXPECT_NE(second.get(), object.get());
}

TEST_F(Activation, LateBoundCallErrors)
{
    auto object = com::CreateObject(kCounter);
    // Pairs a faulty call with the error number it must raise. 438 covers an unknown member and a
    // known member used in the wrong way, 450 a wrong argument count, and 91 a call on an empty
    // reference. The member's own error, 1001, must come through unchanged.
    struct Case {
        const char* what;
        std::function<void()> f;
        int number;
    } cases[] = {
        {"missing method", [&] { com::CallByName(object, QStringLiteral("ShowSearchDialog")); }, 438},
        {"a method called with arguments it does not take",
         [&] { com::CallByName(object, QStringLiteral("Increment"), com::VbMethod, {1}); }, 450},
        {"a read-only property assigned",
         [&] { com::CallByName(object, QStringLiteral("InstancesCreated"), com::VbLet, {1}); }, 438},
        {"a property called as a method", [&] { com::CallByName(object, QStringLiteral("Value")); }, 438},
        {"the member's own error", [&] { com::CallByName(object, QStringLiteral("Fail")); }, 1001},
        {"Nothing", [&] { com::CallByName(std::shared_ptr<com::IDispatchLike>(), QStringLiteral("Increment")); }, 91},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaughtError(c.f).Number(), c.number) << c.what;
    // The source set where the error was thrown inside the library must survive the trip through
    // CallByName.
    EXPECT_EQ(CaughtError([&] { com::CallByName(object, QStringLiteral("Fail")); }).Source(),
              QStringLiteral("TrovexTest"));
    EXPECT_TRUE(CaughtError([&] { com::CallByName(object, QStringLiteral("Nope")); })
                    .Description()
                    .startsWith(QStringLiteral("Object doesn't support this property or method")));
}

TEST_F(Activation, LibraryIsUnloadedOnlyWhenNothingOfItIsAlive)
{
    auto object = com::CreateObject(kCounter);
    // A count of 1 shows that the library was freshly loaded for this test.
    EXPECT_EQ(com::CallByName(object, QStringLiteral("InstancesCreated"), com::VbGet).toInt(), 1);
    ASSERT_TRUE(com::LoadedLibraries().contains(canonical));

    com::FreeUnusedLibraries();
    EXPECT_TRUE(com::LoadedLibraries().contains(canonical)) << "an object is alive";

    // A reference through an interface and a weak reference keep it too.
    std::shared_ptr<ICounter> asInterface = std::dynamic_pointer_cast<ICounter>(object);
    std::weak_ptr<com::IDispatchLike> weak = object;
    QVariant inVariant = scripting::ObjectVariant(object);
    // Two strong references remain after this, one typed as the interface and one inside the
    // QVariant. Both must keep the library loaded although neither is the pointer that
    // CreateObject returned.
    object.reset();
    com::FreeUnusedLibraries();
    EXPECT_TRUE(com::LoadedLibraries().contains(canonical));
    asInterface.reset();
    inVariant = QVariant();
    // The object is destroyed at this point, but the shared pointer's control block lives on for
    // the weak reference. Its clean-up code belongs to the library, so unloading now would leave
    // the later weak.reset() calling code that is gone.
    ASSERT_TRUE(weak.expired());
    com::FreeUnusedLibraries();
    EXPECT_TRUE(com::LoadedLibraries().contains(canonical)) << "a weak reference still needs the library's code";
    weak.reset();

    com::FreeUnusedLibraries();
    EXPECT_FALSE(com::LoadedLibraries().contains(canonical));
    EXPECT_FALSE(LoadedBySystem(canonical)) << "the library is really gone from the process";

    // Loaded afresh on the next creation: its statics start over.
    auto again = com::CreateObject(kCounter);
    // Had the library stayed in memory, its counter would have gone on to 2.
    EXPECT_EQ(com::CallByName(again, QStringLiteral("InstancesCreated"), com::VbGet).toInt(), 1);
}

TEST_F(Activation, FailedCreationRaisesAndLeavesNothingAlive)
{
    // The constructor of the broken class throws, and the caller must see that error, number 7,
    // instead of the general 429.
    auto e = CaughtError([] { com::CreateObject(QStringLiteral(TEST_BROKEN_PROGID)); });
    EXPECT_EQ(e.Number(), 7);
    EXPECT_EQ(e.Source(), QStringLiteral("TrovexTest"));
    com::FreeUnusedLibraries();
    EXPECT_FALSE(com::LoadedLibraries().contains(canonical)) << "the failed object was counted out";
}

TEST_F(Activation, MissingPiecesRaise429WithWhatWasMissing)
{
    const QString dir = qEnvironmentVariable("TROVEX_TEST_DIR");
    // These registrations succeed although the libraries are missing or unsuitable, because
    // registering a class only writes keys. The fault comes to light at creation.
    ASSERT_TRUE(com::RegisterClass({QStringLiteral("TrovexTest.NoLibrary"),
                                    QStringLiteral("{11111111-2222-3333-4444-555555555555}"), QString(),
                                    dir + QStringLiteral("/missing.so")}));
    ASSERT_TRUE(com::RegisterClass({QStringLiteral("TrovexTest.NotALibrary"),
                                    QStringLiteral("{11111111-2222-3333-4444-666666666666}"), QString(),
                                    dir + QStringLiteral("/registry.db")}));
    ASSERT_TRUE(com::RegisterClass({QStringLiteral("TrovexTest.NoEntry"),
                                    QStringLiteral("{11111111-2222-3333-4444-777777777777}"), QString(),
                                    QStringLiteral(TROVEX_TEST_PLAIN_LIBRARY)}));
    ASSERT_TRUE(com::RegisterClass({QStringLiteral("TrovexTest.NotServed"),
                                    QStringLiteral("{11111111-2222-3333-4444-888888888888}"), QString(), kServer}));
    // Written straight into the registry so that the ProgID leads to a CLSID that has no key of
    // its own, and therefore no library path.
    win32::RegistryStore::Instance().SetString(win32::HKEY_CLASSES_ROOT, QStringLiteral("TrovexTest.NoClsid\\CLSID"),
                                               {}, QStringLiteral("{11111111-2222-3333-4444-999999999999}"));
    // The detail is the part of the description that names the failing step. For example,
    // TrovexTest.NoLibrary resolves to a CLSID and a path, and fails because missing.so does not
    // exist.
    struct Case {
        const char* progId;
        const char* detail;
    } cases[] = {
        {"TrovexTest.NotRegistered", "the class TrovexTest.NotRegistered is not registered"},
        {"", "no class name"},
        {"TrovexTest.NoClsid", "names no library"},
        {"TrovexTest.NoLibrary", "missing.so does not exist"},
        {"TrovexTest.NotALibrary", "cannot be loaded"},
        {"TrovexTest.NoEntry", "has no DllGetClassObject"},
        {"TrovexTest.NotServed", "does not serve TrovexTest.NotServed"},
    };
    for (const auto& c : cases) {
        auto e = CaughtError([&] { com::CreateObject(QString::fromUtf8(c.progId)); });
        EXPECT_EQ(e.Number(), 429) << c.progId;
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("ActiveX component can't create object"))) << c.progId;
        EXPECT_TRUE(e.Description().contains(QString::fromUtf8(c.detail)))
            << c.progId << ": " << e.Description().toStdString();
    }
    EXPECT_EQ(CaughtError([] { com::CreateObjectFromClsid(QStringLiteral("not-a-guid")); }).Number(), 429);

    QString why;
    // Registering a server reports failure through its result and the text in why, whereas
    // creating an object raises an error.
    EXPECT_EQ(com::RegisterServer(dir + QStringLiteral("/missing.so"), &why), com::E_FAIL);
    EXPECT_TRUE(why.contains(QStringLiteral("does not exist")));
    EXPECT_EQ(com::RegisterServer(QStringLiteral(TROVEX_TEST_PLAIN_LIBRARY), &why), com::E_FAIL);
    EXPECT_TRUE(why.contains(QStringLiteral("has no DllRegisterServer")));
}

TEST(ActivationBuiltin, LinkedClassesAreFoundWithoutTheRegistry)
{
    // A class of the test program itself. Ping is published as a lambda over this, so a call by
    // name changes the counter of the very object it was made on.
    class Local : public com::IDispatchLike {
    public:
        Local()
        {
            PublishMethod(QStringLiteral("Ping"), std::function<void()>([this] { ++pings; }));
        }
        int pings = 0;
    };
    com::RegisterBuiltinClass(QStringLiteral("TrovexTest.Local"), [] { return std::make_shared<Local>(); });
    auto o = com::CreateObject(QStringLiteral("trovextest.local"));
    com::CallByName(o, QStringLiteral("Ping"));
    EXPECT_EQ(std::dynamic_pointer_cast<Local>(o)->pings, 1);
    // The table of built-in classes outlives the test, so the entry is taken out again. The 429
    // that follows also shows that the registry has no entry to fall back on.
    com::UnregisterBuiltinClass(QStringLiteral("TrovexTest.Local"));
    EXPECT_EQ(CaughtError([] { com::CreateObject(QStringLiteral("TrovexTest.Local")); }).Number(), 429);
}
