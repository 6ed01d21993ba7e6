// The registry's A functions and store: round trips of every value type, Windows' size rules
// and error codes, names without letter case, and two processes writing at once.
#include "win32/Acp.h"
#include "win32/Registry.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace win32;

using testsupport::WaitFor;

namespace {

// Each test gets a database file of its own, opened afresh.
class RegistryTest : public ::testing::Test {
protected:
    // The order matters: old files go first, then the variable names the new path, then the store
    // is reset so that its next use opens that path. The handle count is taken last, as the
    // baseline for TearDown.
    void SetUp() override
    {
        // The running test's name becomes part of the file name, so tests of this fixture with
        // different names do not share a database.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_saved = qgetenv("TROVEX_REGISTRY");
        m_path = qEnvironmentVariable("TROVEX_TEST_DIR", QDir::tempPath()) + "/reg-" + info->name() + ".db";
        // The two suffixes are SQLite's write-ahead log and shared memory files. They go together
        // with the database, so no log of an earlier run is left beside a new file.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(m_path + suffix);
        qputenv("TROVEX_REGISTRY", m_path.toUtf8());
        RegistryStore::ResetForTesting();
        m_handles = OpenRegistryHandleCountForTesting();
    }
    void TearDown() override
    {
        // A failed ASSERT returns from the test body before its RegCloseKey calls, so one early
        // failure can also show up here as a second one.
        EXPECT_EQ(OpenRegistryHandleCountForTesting(), m_handles) << "a key handle was left open";
        // The code page is process-wide state that outlives the fixture object. Without this, the
        // page chosen in TextsPassThroughTheAnsiCodePage would carry over into the next test.
        SetACPForTesting(0);
        RegistryStore::ResetForTesting();
        qputenv("TROVEX_REGISTRY", m_saved);
    }

    // Creates or opens the key and returns its handle, which the caller must close before TearDown
    // counts. The check is an EXPECT because gtest's ASSERT macros return without a value and do
    // not compile in a function that returns one. The disposition is not checked, so an existing
    // key passes too.
    HKEY Create(const char* path, REGSAM sam = KEY_ALL_ACCESS, HKEY root = HKEY_CURRENT_USER)
    {
        HKEY h = 0;
        DWORD disposition = 0;
        EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, &h, &disposition),
                  ERROR_SUCCESS);
        return h;
    }
    // Unlike Create, this expects the key to exist already. The `sam` given here decides which
    // later calls the handle permits, and ErrorCodes builds its restricted handles this way.
    HKEY Open(const char* path, REGSAM sam, HKEY root = HKEY_CURRENT_USER)
    {
        HKEY h = 0;
        EXPECT_EQ(RegOpenKeyExA(root, path, 0, sam, &h), ERROR_SUCCESS) << path;
        return h;
    }

    // Kept as a member because TwoProcessesWritingAtOnceLoseNothing hands the same path to its
    // child processes.
    QString m_path;
    QByteArray m_saved;
    int m_handles = 0;
};

// One value to write and the bytes expected back. The two differ where the text types are
// normalised: "abc" goes in as 3 bytes and comes out as 4, with a NUL added.
struct TypeCase {
    const char* label;
    DWORD type;
    std::string written;   // what RegSetValueExA is given
    std::string readBack;  // what RegQueryValueExA hands out
};

}  // namespace

TEST_F(RegistryTest, EveryTypeRoundTripsWithWindowsSizeRules)
{
    // The explicit lengths keep embedded NULs, since a std::string built from a bare literal stops
    // at the first one. For "ab\0cd\0" all 6 bytes are written and 3 come back: 'a', 'b' and the
    // NUL. REG_MULTI_SZ and REG_BINARY are not cut this way.
    const std::vector<TypeCase> cases = {
        {"text with its NUL", REG_SZ, std::string("hello\0", 6), std::string("hello\0", 6)},
        {"text without a NUL gains one", REG_SZ, "abc", std::string("abc\0", 4)},
        {"text cut at its first NUL", REG_SZ, std::string("ab\0cd\0", 6), std::string("ab\0", 3)},
        {"empty text", REG_SZ, std::string("\0", 1), std::string("\0", 1)},
        {"unexpanded reference", REG_EXPAND_SZ, std::string("%HOME%\\x\0", 9), std::string("%HOME%\\x\0", 9)},
        {"raw bytes", REG_BINARY, std::string("\x00\x01\xff\x00\x7f", 5), std::string("\x00\x01\xff\x00\x7f", 5)},
        {"no bytes", REG_BINARY, std::string(), std::string()},
        {"number", REG_DWORD, std::string("\x78\x56\x34\x12", 4), std::string("\x78\x56\x34\x12", 4)},
        {"other type kept raw", REG_MULTI_SZ, std::string("a\0b\0\0", 5), std::string("a\0b\0\0", 5)},
    };
    HKEY h = Create("Software\\Types");
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The label doubles as the value name, so all cases stay side by side under one key and
        // the second loop can find them again after the reopen.
        ASSERT_EQ(RegSetValueExA(h, c.label, 0, c.type, reinterpret_cast<const BYTE*>(c.written.data()),
                                 static_cast<DWORD>(c.written.size())),
                  ERROR_SUCCESS);

        // Type and size without the data.
        DWORD type = 99, size = 12345;
        // Type and size start with values that no case expects, so the checks below pass only if
        // the call really fills in both.
        ASSERT_EQ(RegQueryValueExA(h, c.label, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.readBack.size());

        // A buffer one byte short: ERROR_MORE_DATA with the size needed, the type still told.
        if (!c.readBack.empty()) {
            // The vector has the full size although the call is told one byte less. Empty data is
            // left out because 0 - 1 would wrap to a huge DWORD.
            std::vector<BYTE> small(c.readBack.size(), 0xcc);
            type = 99;
            // For "hello" with its NUL the call is offered 5 bytes and must report 6. For the
            // empty text it is offered 0 bytes and must report 1.
            size = static_cast<DWORD>(small.size() - 1);
            EXPECT_EQ(RegQueryValueExA(h, c.label, nullptr, &type, small.data(), &size), ERROR_MORE_DATA);
            EXPECT_EQ(size, c.readBack.size());
            EXPECT_EQ(type, c.type);
        }

        // A larger buffer: the data, and its size.
        std::vector<BYTE> buffer(64, 0xcc);
        // The size is both input and output, and the call before has overwritten it, so the room
        // has to be stated again.
        size = static_cast<DWORD>(buffer.size());
        ASSERT_EQ(RegQueryValueExA(h, c.label, nullptr, &type, buffer.data(), &size), ERROR_SUCCESS);
        // An ASSERT, because the next line builds a string of `size` bytes from the 64-byte buffer
        // and a wrong size could read beyond it.
        ASSERT_EQ(size, c.readBack.size());
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), size), c.readBack);
    }
    EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);

    // Everything is in the file: a fresh open of the database reads the same.
    RegistryStore::ResetForTesting();
    // The handle from before was closed ahead of the reset, so this one is opened against the
    // newly opened database.
    HKEY again = Open("Software\\Types", KEY_READ);
    for (const TypeCase& c : cases) {
        std::vector<BYTE> buffer(64);
        DWORD type = 0, size = static_cast<DWORD>(buffer.size());
        ASSERT_EQ(RegQueryValueExA(again, c.label, nullptr, &type, buffer.data(), &size), ERROR_SUCCESS) << c.label;
        EXPECT_EQ(type, c.type) << c.label;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), size), c.readBack) << c.label;
    }
    RegCloseKey(again);
}

TEST_F(RegistryTest, ErrorCodes)
{
    // One call creates the whole path, parents included, which is why "Software\\Errors" can be
    // opened just below. The value "v" exists on Child, not on Errors.
    HKEY rw = Create("Software\\Errors\\Child");
    const DWORD one = 1;
    ASSERT_EQ(RegSetValueExA(rw, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
    // This handle is on the parent key, which has one subkey and no values. The refusals expected
    // through it therefore concern access rights, whether or not the named value exists there.
    HKEY ro = Open("Software\\Errors", KEY_READ);
    HKEY wo = Open("Software\\Errors\\Child", KEY_WRITE);
    // Asking for no rights still yields a valid handle; it is the later read that gets refused.
    HKEY none = Open("Software\\Errors\\Child", 0);
    HKEY h = 0;
    DWORD size = 4, value = 0, type = 0;
    char name[32];
    DWORD cch = sizeof name;

    // `got` holds a finished result, not a call to make: the registry calls run while the array is
    // being initialised, from top to bottom.
    struct Case {
        const char* what;
        LONG got;
        LONG expected;
    };
    // The rows share h, type, size, name and cch, and their order counts. The last one expects
    // index 1 to be past the end because Child is the sole subkey of Errors, which holds only if
    // creating "New" was refused earlier. "Data without a size" uses the write-only handle and
    // still expects ERROR_INVALID_PARAMETER, so the arguments are checked before the access
    // rights.
    const Case cases[] = {
        {"open a missing key", RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nowhere", 0, KEY_READ, &h),
         ERROR_FILE_NOT_FOUND},
        {"query a missing value", RegQueryValueExA(rw, "missing", nullptr, &type, nullptr, &size),
         ERROR_FILE_NOT_FOUND},
        {"query the unset default value", RegQueryValueExA(rw, "", nullptr, &type, nullptr, &size),
         ERROR_FILE_NOT_FOUND},
        {"delete a missing value", RegDeleteValueA(rw, "missing"), ERROR_FILE_NOT_FOUND},
        {"delete a missing key", RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Nowhere"), ERROR_FILE_NOT_FOUND},
        {"write through a read-only handle",
         RegSetValueExA(ro, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_ACCESS_DENIED},
        {"delete a value through a read-only handle", RegDeleteValueA(ro, "v"), ERROR_ACCESS_DENIED},
        {"create a new subkey through a read-only handle",
         RegCreateKeyExA(ro, "New", 0, nullptr, 0, KEY_READ, nullptr, &h, nullptr), ERROR_ACCESS_DENIED},
        {"read through a write-only handle", RegQueryValueExA(wo, "v", nullptr, &type, nullptr, &size),
         ERROR_ACCESS_DENIED},
        {"enumerate through a write-only handle", RegEnumKeyExA(wo, 0, name, &cch, nullptr, nullptr, nullptr, nullptr),
         ERROR_ACCESS_DENIED},
        {"read through a handle without rights", RegQueryValueExA(none, "v", nullptr, &type, nullptr, &size),
         ERROR_ACCESS_DENIED},
        {"delete a key that has subkeys", RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Errors"), ERROR_ACCESS_DENIED},
        {"delete a root", RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED},
        {"an unknown handle", RegQueryValueExA(0x4242, "v", nullptr, &type, nullptr, &size), ERROR_INVALID_HANDLE},
        {"close an unknown handle", RegCloseKey(0x4242), ERROR_INVALID_HANDLE},
        {"data without a size", RegQueryValueExA(wo, "v", nullptr, &type, reinterpret_cast<BYTE*>(&value), nullptr),
         ERROR_INVALID_PARAMETER},
        {"a path with a leading backslash", RegOpenKeyExA(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &h),
         ERROR_BAD_PATHNAME},
        {"a path with an empty key name", RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\\\Errors", 0, KEY_READ, &h),
         ERROR_BAD_PATHNAME},
        {"enumerate past the last subkey", RegEnumKeyExA(ro, 1, name, &cch, nullptr, nullptr, nullptr, nullptr),
         ERROR_NO_MORE_ITEMS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;

    // The refused operations changed nothing.
    EXPECT_TRUE(RegistryStore::Instance().KeyExists(HKEY_CURRENT_USER, "Software\\Errors\\Child"));
    // The store is asked directly, without the handles and their rights, so these checks see what
    // is stored and not merely what a call returned.
    EXPECT_FALSE(RegistryStore::Instance().KeyExists(HKEY_CURRENT_USER, "Software\\Errors\\New"));
    EXPECT_EQ(RegistryStore::Instance().GetDword(HKEY_CURRENT_USER, "Software\\Errors\\Child", "v"), 1u);
    EXPECT_EQ(RegistryStore::Instance().GetDword(HKEY_CURRENT_USER, "Software\\Errors", "x"), std::nullopt);

    // A read-only handle may still open an existing subkey by "creating" it.
    DWORD disposition = 0;
    // The lower-case "child" must match the existing "Child". If it did not, this would be a new
    // key and the read-only handle would be refused.
    ASSERT_EQ(RegCreateKeyExA(ro, "child", 0, nullptr, 0, KEY_READ, nullptr, &h, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(h);

    for (HKEY k : {rw, ro, wo, none})
        EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    // The variable still holds the old handle value after closing; using it must fail like an
    // unknown handle, not reach the key.
    EXPECT_EQ(RegQueryValueExA(rw, "v", nullptr, &type, nullptr, &size), ERROR_INVALID_HANDLE) << "closed handle";
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirs)
{
    HKEY a = Create("Software\\MyApp\\Sub");
    DWORD disposition = 0;
    HKEY b = 0;
    // One trailing backslash is accepted here, while ErrorCodes expects a leading or doubled one
    // to be refused. Handle b now refers to the same key as a, so what one writes the other must
    // read.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\myapp\\SUB\\", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &b,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    const char first[] = "one";
    // sizeof counts the NUL of the array, so 4 bytes are written for "one".
    ASSERT_EQ(RegSetValueExA(a, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(first), sizeof first), ERROR_SUCCESS);
    char buffer[16];
    DWORD size = sizeof buffer;
    ASSERT_EQ(RegQueryValueExA(b, "NAME", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "one");

    // Writing under another spelling overwrites the same value, which keeps its first name.
    const char second[] = "two";
    ASSERT_EQ(RegSetValueExA(b, "nAmE", 0, REG_SZ, reinterpret_cast<const BYTE*>(second), sizeof second),
              ERROR_SUCCESS);
    // The path is looked up in lower case, but the name comes back as first written: "Name",
    // neither "NAME" nor "nAmE".
    EXPECT_EQ(RegistryStore::Instance().ValueNames(HKEY_CURRENT_USER, "software\\myapp\\sub"), QStringList{"Name"});
    EXPECT_EQ(RegistryStore::Instance().GetString(HKEY_CURRENT_USER, "Software\\MyApp\\Sub", "name"), "two");
    EXPECT_EQ(RegistryStore::Instance().SubKeys(HKEY_CURRENT_USER, "SOFTWARE"), QStringList{"MyApp"});

    // Letters beyond ASCII compare by their upper case, one by one.
    RegistryStore& store = RegistryStore::Instance();
    // Four writes leave three new names. "CAFÉ" lands on "café" because é has É as its upper case.
    // "ß" has no single-letter upper case that equals "SS", so those two stay separate; a
    // comparison that expands ß to SS would merge them.
    ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, "Software\\MyApp\\Sub", QStringLiteral("café"), "1"));
    ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, "Software\\MyApp\\Sub", QStringLiteral("CAFÉ"), "2"));
    ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, "Software\\MyApp\\Sub", QStringLiteral("ß"), "3"));
    ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, "Software\\MyApp\\Sub", QStringLiteral("SS"), "4"));
    EXPECT_EQ(store.ValueNames(HKEY_CURRENT_USER, "Software\\MyApp\\Sub"),
              (QStringList{"Name", QStringLiteral("café"), QStringLiteral("ß"), "SS"}));

    // Open handles do not prevent the deletion. The key still has values, which do not block it
    // either; only subkeys do, as ErrorCodes shows.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "software\\MYAPP\\sub"), ERROR_SUCCESS);
    EXPECT_FALSE(RegistryStore::Instance().KeyExists(HKEY_CURRENT_USER, "Software\\MyApp\\Sub"));
    // The open handles now name a deleted key.
    EXPECT_EQ(RegSetValueExA(a, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>(first), sizeof first), ERROR_KEY_DELETED);
    // Handles to a deleted key still have to be closed, or the count in TearDown would not match.
    RegCloseKey(a);
    RegCloseKey(b);
}

TEST_F(RegistryTest, EnumerationOrderAndBuffers)
{
    HKEY h = Create("Software\\Enum");
    // Creating the subkeys needs rights on h alone, so read access is enough for the handles that
    // come back.
    for (const char* sub : {"beta", "Alpha", "gamma"}) {
        HKEY s = 0;
        ASSERT_EQ(RegCreateKeyExA(h, sub, 0, nullptr, 0, KEY_READ, nullptr, &s, nullptr), ERROR_SUCCESS);
        RegCloseKey(s);
    }
    // Subkeys come in name order, whatever the order of creation.
    std::vector<std::string> keys;
    // The loop has no upper bound of its own. It ends at ERROR_NO_MORE_ITEMS, and the ASSERT
    // leaves the test on any other error instead of going round again.
    for (DWORD i = 0;; ++i) {
        char name[64];
        // Set afresh in each round because the call replaces it: going in it is the room including
        // the NUL, coming out the length without it.
        DWORD cch = sizeof name;
        FILETIME written;
        const LONG e = RegEnumKeyExA(h, i, name, &cch, nullptr, nullptr, nullptr, &written);
        if (e == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(e, ERROR_SUCCESS);
        EXPECT_EQ(cch, std::strlen(name));
        // FILETIME counts 100-nanosecond steps from 1601, and its high half becomes nonzero after
        // about 430 seconds. A present-day time thus cannot have 0 there, while an unfilled one
        // could.
        EXPECT_NE(written.dwHighDateTime, 0u);
        keys.push_back(name);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "beta", "gamma"}));

    // A name buffer must hold the name and its NUL.
    char name[8];
    DWORD cch = 5;  // "Alpha" needs 6
    EXPECT_EQ(RegEnumKeyExA(h, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // Stated again rather than relying on what the failed call left in it. 6 goes in for "Alpha"
    // and its NUL, and 5 comes out.
    cch = 6;
    EXPECT_EQ(RegEnumKeyExA(h, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(cch, 5u);

    // Values come in the order of first writing; an overwrite keeps the place.
    for (const char* v : {"z", "a", "m", "z"}) {
        // "z" is written twice, first and last. If an overwrite moved the value to the end, the
        // order would be a, m, z instead of z, a, m.
        const std::string data = std::string(v) + "-data";
        ASSERT_EQ(RegSetValueExA(h, v, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                 static_cast<DWORD>(data.size() + 1)),
                  ERROR_SUCCESS);
    }
    std::vector<std::string> values;
    for (DWORD i = 0;; ++i) {
        char vname[16];
        DWORD vcch = sizeof vname, type = 0;
        BYTE data[16];
        DWORD size = sizeof data;
        const LONG e = RegEnumValueA(h, i, vname, &vcch, nullptr, &type, data, &size);
        if (e == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(e, ERROR_SUCCESS);
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(size, 7u);  // "x-data" and its NUL
        values.push_back(vname);
    }
    EXPECT_EQ(values, (std::vector<std::string>{"z", "a", "m"}));

    char vname[16];
    DWORD vcch = sizeof vname;
    BYTE data[4];
    DWORD size = sizeof data;
    // Index 1 is "a", whose data takes 7 bytes. The name buffer is large enough, so the 4-byte
    // data buffer alone causes ERROR_MORE_DATA, and the size reports what is needed.
    EXPECT_EQ(RegEnumValueA(h, 1, vname, &vcch, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);
    RegCloseKey(h);
}

TEST_F(RegistryTest, DeletingKeysTreesAndValues)
{
    RegistryStore& store = RegistryStore::Instance();
    // The database starts empty, so the setters must create the missing keys along the path
    // themselves.
    ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, "Software\\Del\\Leaf", "v", "1"));
    ASSERT_TRUE(store.SetDword(HKEY_CURRENT_USER, "Software\\Del\\Tree\\Deep\\Deeper", "n", 7));
    ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, "Software\\Del\\Tree", "top", "t"));
    ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, "Software\\Keep", "k", "kept"));

    // A leaf goes with its values: created again, it is empty.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Del\\Leaf"), ERROR_SUCCESS);
    // Values that outlived their key would reappear once a key of the same path exists again, so
    // the key is recreated before looking.
    ASSERT_TRUE(store.CreateKeyPath(HKEY_CURRENT_USER, "Software\\Del\\Leaf"));
    EXPECT_TRUE(store.ValueNames(HKEY_CURRENT_USER, "Software\\Del\\Leaf").isEmpty());

    // A tree goes whole, its neighbours stay.
    EXPECT_TRUE(store.DeleteKeyTree(HKEY_CURRENT_USER, "Software\\Del\\Tree"));
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, "Software\\Del\\Tree"));
    // A second deletion finds nothing and must return false, which tells "deleted" apart from "was
    // not there".
    EXPECT_FALSE(store.DeleteKeyTree(HKEY_CURRENT_USER, "Software\\Del\\Tree"));
    EXPECT_EQ(store.SubKeys(HKEY_CURRENT_USER, "Software\\Del"), QStringList{"Leaf"});
    EXPECT_EQ(store.GetString(HKEY_CURRENT_USER, "Software\\Keep", "k"), "kept");
    // Recreating the deepest key checks that values go at every level of the tree, not just those
    // of the key named in the call.
    ASSERT_TRUE(store.CreateKeyPath(HKEY_CURRENT_USER, "Software\\Del\\Tree\\Deep\\Deeper"));
    EXPECT_EQ(store.GetDword(HKEY_CURRENT_USER, "Software\\Del\\Tree\\Deep\\Deeper", "n"), std::nullopt);

    // RegDeleteTreeA without a subkey empties the key and keeps it.
    HKEY h = Open("Software\\Del", KEY_ALL_ACCESS);
    // Gives the key a value of its own beside the subkey Leaf, so that the call has both kinds of
    // content to remove.
    ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, "Software\\Del", "own", "x"));
    EXPECT_EQ(RegDeleteTreeA(h, nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, "Software\\Del"));
    EXPECT_TRUE(store.SubKeys(HKEY_CURRENT_USER, "Software\\Del").isEmpty());
    EXPECT_TRUE(store.ValueNames(HKEY_CURRENT_USER, "Software\\Del").isEmpty());
    RegCloseKey(h);

    // Values.
    EXPECT_TRUE(store.DeleteValue(HKEY_CURRENT_USER, "Software\\Keep", "K"));
    // The call before deleted "k" under the name "K", so nothing is left for this one and it
    // returns false.
    EXPECT_FALSE(store.DeleteValue(HKEY_CURRENT_USER, "Software\\Keep", "k"));
    EXPECT_EQ(store.GetString(HKEY_CURRENT_USER, "Software\\Keep", "k"), std::nullopt);
}

TEST_F(RegistryTest, RootsAreSeparateTreesAndFullPathsSplit)
{
    RegistryStore& store = RegistryStore::Instance();
    ASSERT_TRUE(store.SetString(HKEY_CLASSES_ROOT, "Trovex.Connect\\CLSID", "", "{1234}"));
    // The same path and value name in two roots: a store that did not tell the roots apart would
    // let the second write replace the first.
    ASSERT_TRUE(store.SetString(HKEY_LOCAL_MACHINE, "Software\\Same", "where", "machine"));
    ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, "Software\\Same", "where", "user"));
    EXPECT_EQ(store.GetString(HKEY_LOCAL_MACHINE, "Software\\Same", "where"), "machine");
    EXPECT_EQ(store.GetString(HKEY_CURRENT_USER, "Software\\Same", "where"), "user");
    EXPECT_FALSE(store.KeyExists(HKEY_CURRENT_USER, "Trovex.Connect"));

    // The default value has an empty name, also through the A functions.
    HKEY h = Open("Trovex.Connect\\CLSID", KEY_READ, HKEY_CLASSES_ROOT);
    char buffer[16];
    DWORD size = sizeof buffer;
    // A null value name must reach the value that the store keeps under the empty name.
    ASSERT_EQ(RegQueryValueExA(h, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "{1234}");
    RegCloseKey(h);

    HKEY root = 0;
    QString path;
    ASSERT_TRUE(RegistryStore::SplitFullPath("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings", root, path));
    EXPECT_EQ(root, HKEY_CURRENT_USER);
    EXPECT_EQ(path, "Software\\VB and VBA Program Settings");
    // Short root names are accepted in lower case too. With nothing after the root the path must
    // become empty, replacing the one left by the split above.
    ASSERT_TRUE(RegistryStore::SplitFullPath("hklm", root, path));
    EXPECT_EQ(root, HKEY_LOCAL_MACHINE);
    EXPECT_EQ(path, "");
    EXPECT_FALSE(RegistryStore::SplitFullPath("HKEY_NOWHERE\\x", root, path));

    // A root opened with no subkey is the root itself; closing it is harmless.
    HKEY same = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, nullptr, 0, KEY_READ, &same), ERROR_SUCCESS);
    EXPECT_EQ(same, HKEY_CURRENT_USER);
    EXPECT_EQ(RegCloseKey(same), ERROR_SUCCESS);
}

TEST_F(RegistryTest, TextsPassThroughTheAnsiCodePage)
{
    // Must come before the ToAnsi calls, as the bytes they produce depend on the page in force.
    // Code page 936 uses two bytes for each of these Chinese characters.
    SetACPForTesting(936);
    const QByteArray keyName = ToAnsi(QStringLiteral("Software\\设置"));
    const QByteArray text = ToAnsi(QStringLiteral("中文ab"));
    // Two characters of 2 bytes each plus "ab" make 6. An ASSERT, since a wrong conversion here
    // would make the later checks meaningless.
    ASSERT_EQ(text.size(), 6);
    HKEY h = Create(keyName.constData());
    // The temporary from ToAnsi lives until the end of the full statement, so its pointer stays
    // valid for the whole call. The + 1 passes on the NUL that QByteArray keeps after its data.
    ASSERT_EQ(RegSetValueExA(h, ToAnsi(QStringLiteral("名")).constData(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(text.constData()), static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(h);

    // The store holds Unicode.
    RegistryStore& store = RegistryStore::Instance();
    EXPECT_EQ(store.SubKeys(HKEY_CURRENT_USER, "Software"), QStringList{QStringLiteral("设置")});
    EXPECT_EQ(store.GetString(HKEY_CURRENT_USER, QStringLiteral("Software\\设置"), QStringLiteral("名")),
              QStringLiteral("中文ab"));

    // Written as Unicode, read in ANSI: the size is that of the code page's bytes.
    ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, QStringLiteral("Software\\设置"), "u", QStringLiteral("汉字")));
    // The bytes in keyName are in page 936, so they name the key only while that page is still
    // set.
    h = Open(keyName.constData(), KEY_READ);
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueExA(h, "u", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    // Two characters of 2 bytes and a NUL: 2 * 2 + 1 = 5.
    EXPECT_EQ(size, 5u);
    RegCloseKey(h);

    // Under 1252 the same text has no characters: one '?' each.
    SetACPForTesting(1252);
    // "Software" is plain ASCII and has the same bytes in both pages, so the parent can be opened
    // under 1252 and its subkey's name read from there.
    h = Open("Software", KEY_READ);
    char name[16];
    DWORD cch = sizeof name;
    ASSERT_EQ(RegEnumKeyExA(h, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "??");
    RegCloseKey(h);
}

// --- Two processes writing at once.

namespace {

constexpr int kWritesPerProcess = 120;
// Shared by all the writers and by the ready/go handshake, so each process must use the same path.
const char* const kRaceKey = "Software\\Race";

// Writes kWritesPerProcess values and as many subkeys under the shared key, tagged `who`.
void WriteMany(const QString& who)
{
    // Each round writes one value through the store and one subkey through the A functions, so
    // both routes compete with the other processes. A failed ASSERT ends this function but not its
    // caller; the test is still marked as failed.
    RegistryStore& store = RegistryStore::Instance();
    for (int i = 0; i < kWritesPerProcess; ++i) {
        const QString tag = who + "_" + QString::number(i);
        ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, kRaceKey, tag, tag + "-value")) << tag.toStdString();
        HKEY h = 0;
        const QByteArray sub = QByteArray(kRaceKey) + "\\" + tag.toUtf8();
        // Creating the subkey and writing its value are separate calls, so writes of other
        // processes can fall between them.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, sub.constData(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        const DWORD n = static_cast<DWORD>(i);
        ASSERT_EQ(RegSetValueExA(h, "n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4), ERROR_SUCCESS);
        RegCloseKey(h);
    }
}

}  // namespace

// The second process's half of TwoProcessesWritingAtOnceLoseNothing; run only by it.
TEST(RegistryWriterProcess, DISABLED_Writer)
{
    // A plain TEST without the fixture, because RegistryTest::SetUp would point the store at a
    // database named after this test. The path comes from TROVEX_REGISTRY, set by the parent
    // process.
    const QString who = qEnvironmentVariable("TROVEX_REGISTRY_WRITER");
    ASSERT_FALSE(who.isEmpty());
    RegistryStore& store = RegistryStore::Instance();
    // Readiness is announced before waiting. The other way round, the parent would wait for
    // "ready" and this process for "go", and neither would proceed.
    ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, kRaceKey, "ready_" + who, "1"));
    ASSERT_TRUE(WaitFor([&] { return store.GetString(HKEY_CURRENT_USER, kRaceKey, "go").has_value(); }));
    WriteMany(who);
}

// The parent starts two copies of the test program, waits until both have reported through the
// database, writes "go" and then joins in as the third writer. Only when both have ended does it
// count the results.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing)
{
    // The database does not exist yet: all three processes create it at about the same time.
    ASSERT_FALSE(QFile::exists(m_path));
    // A failed ASSERT below destroys the vector, and QProcess kills a process that is still
    // running when it is destroyed, so no writer is left behind.
    std::vector<std::unique_ptr<QProcess>> writers;
    const QStringList names = {"p1", "p2"};
    for (const QString& who : names) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TROVEX_REGISTRY", m_path);
        env.insert("TROVEX_REGISTRY_WRITER", who);
        p->setProcessEnvironment(env);
        // Both output streams arrive in one, so the text attached to a failure below is complete.
        p->setProcessChannelMode(QProcess::MergedChannels);
        // Runs this same executable with a filter that picks the writer test alone. The second
        // flag is needed because gtest skips names starting with DISABLED_.
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=RegistryWriterProcess.DISABLED_Writer", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(p->waitForStarted());
        writers.push_back(std::move(p));
    }
    RegistryStore& store = RegistryStore::Instance();
    ASSERT_TRUE(store.CreateKeyPath(HKEY_CURRENT_USER, kRaceKey));
    // Everyone starts writing at the same moment.
    ASSERT_TRUE(WaitFor([&] {
        // Both writers must be ready. Otherwise the first could finish its writes while the second
        // is still starting, and there would be little overlap to test.
        for (const QString& who : names)
            if (!store.GetString(HKEY_CURRENT_USER, kRaceKey, "ready_" + who))
                return false;
        return true;
    }));
    ASSERT_TRUE(store.SetString(HKEY_CURRENT_USER, kRaceKey, "go", "1"));
    WriteMany("p0");

    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QByteArray out = p->readAll();
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString();
        // The exit code alone is not enough: gtest can also return 0 when the filter matches no
        // test. This text shows that one test really ran.
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    }

    // Every value and every subkey of every process is there, read from a fresh connection.
    RegistryStore::ResetForTesting();
    // The reference obtained before the reset is still used here, so ResetForTesting has to keep
    // the same store object and renew only what it holds.
    const QStringList values = store.ValueNames(HKEY_CURRENT_USER, kRaceKey);
    const QStringList subkeys = store.SubKeys(HKEY_CURRENT_USER, kRaceKey);
    // 3 * 120 written values plus ready_p1, ready_p2 and go make 363. The handshake creates no
    // subkeys, so the next count is 360.
    EXPECT_EQ(values.size(), 3 * kWritesPerProcess + 3);  // plus two "ready" and "go"
    EXPECT_EQ(subkeys.size(), 3 * kWritesPerProcess);
    // Right totals could still hide mixed-up contents, so each entry is read back: p1_7 must hold
    // "p1_7-value", and its subkey must have n equal to 7.
    for (const char* who : {"p0", "p1", "p2"}) {
        for (int i = 0; i < kWritesPerProcess; ++i) {
            const QString tag = QString(who) + "_" + QString::number(i);
            EXPECT_EQ(store.GetString(HKEY_CURRENT_USER, kRaceKey, tag), tag + "-value");
            EXPECT_EQ(store.GetDword(HKEY_CURRENT_USER, QString(kRaceKey) + "\\" + tag, "n"), DWORD(i));
        }
    }
}
