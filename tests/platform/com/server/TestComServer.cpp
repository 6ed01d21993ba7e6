// A small in-process server for the activation tests: built as a loadable module with hidden
// symbols, like the add-in libraries, exporting only the four entry points.
#include "server/ICounter.h"

#include "com/ServerModule.h"
#include "vbrt/Error.h"
#include "win32/RegistryStore.h"

namespace {

int g_instancesCreated = 0;  // restarts at 0 whenever the library is loaded anew

// Can be reached in two ways, by name through the dispatch base and directly through ICounter.
// Both work on m_value, so a change made one way is visible the other way.
class Counter : public com::IDispatchLike, public ICounter {
public:
    Counter()
    {
        ++g_instancesCreated;
        PublishMethod(QStringLiteral("Increment"), &Counter::Increment);
        PublishMethod(QStringLiteral("Add"), &Counter::Add);
        PublishMethod(QStringLiteral("Fail"), std::function<void()>([] {
                          throw vb::Error(1001, QStringLiteral("TrovexTest"), QStringLiteral("asked to fail"));
                      }));
        // Value gets a reader and a writer. InstancesCreated below gets a reader only, which is
        // why assigning to it raises 438.
        PublishProperty(
            QStringLiteral("Value"), [this] { return QVariant(m_value); },
            [this](const QVariant& v) { m_value = v.toInt(); });
        PublishProperty(QStringLiteral("InstancesCreated"), [] { return QVariant(g_instancesCreated); });
    }
    int32_t Value() const override { return m_value; }
    void Increment() override { ++m_value; }
    // Adds the arguments to the running value and returns the new total, not just their sum: a
    // value of 40 with the arguments 1 and 1 gives 42. An empty list returns the value unchanged,
    // and an argument that does not convert to an integer counts as 0.
    QVariant Add(const QVariantList& args)
    {
        for (const auto& a : args)
            m_value += a.toInt();
        return m_value;
    }

private:
    int32_t m_value = 0;
};

// Fails while it is being constructed, so no object ever results. The error has its own source and
// number, which lets a test tell it from an error raised by the activation code.
class Broken : public com::IDispatchLike {
public:
    Broken() { throw vb::Error(7, QStringLiteral("TrovexTest"), QStringLiteral("Out of memory")); }
};

// Builds the module on the first call and returns the same one afterwards.
com::ServerModule& Module()
{
    static com::ServerModule module({
        com::ClassEntry::Of<Counter>(QStringLiteral(TEST_COUNTER_PROGID), QStringLiteral(TEST_COUNTER_CLSID),
                                     QStringLiteral("Trovex test counter")),
        com::ClassEntry::Of<Broken>(QStringLiteral(TEST_BROKEN_PROGID), QStringLiteral(TEST_BROKEN_CLSID)),
    });
    // A static initialised by a lambda sets the hooks exactly once, after the module it refers to
    // has been constructed.
    static bool hooked = [] {
        module.SetRegisterHook([](const QString& path) {
            return win32::RegistryStore::Instance().SetString(
                win32::HKEY_CURRENT_USER, QStringLiteral("Software\\TrovexTest"), QStringLiteral("Server"), path);
        });
        // Must delete the same key that the register hook writes, otherwise the entry would stay
        // behind after unregistration.
        module.SetUnregisterHook([] {
            win32::RegistryStore::Instance().DeleteKeyTree(win32::HKEY_CURRENT_USER,
                                                           QStringLiteral("Software\\TrovexTest"));
            return true;
        });
        return true;
    }();
    (void)hooked;
    return module;
}

}  // namespace

TROVEX_COM_SERVER_EXPORTS(Module())
