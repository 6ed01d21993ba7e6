#pragma once
// The registry's storage: one SQLite database per user, shared by every process of that user.
//
// The file is $TROVEX_REGISTRY when that is set, otherwise registry.db in the "trovex" folder
// of the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config). It is opened on first
// use, in WAL mode with a busy timeout; every write is its own transaction (or joins the
// one Together runs), committed with a full sync before the call returns, so that two
// processes writing at once lose nothing.
//
// Keys form one tree per root (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, each
// its own tree: the classes root is not a merged view of the other two). Key and value names
// are compared without regard to letter case and keep the case they were created with. Paths
// separate keys with backslashes; a trailing backslash is allowed, a leading one or an empty
// key name inside a path is ERROR_BAD_PATHNAME. Subkeys enumerate in name order, values in
// the order they were first written.
//
// Texts here are Unicode (QString). The ANSI "A" functions (Registry.h) convert on top of this;
// the helpers at the end are what the rest of the platform uses directly.
#include "win32/Types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

struct sqlite3;

namespace win32 {

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// Error codes of the registry beyond those of Types.h.
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_BUSY = 170;
constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016;
constexpr LONG ERROR_KEY_DELETED = 1018;

class RegistryStore {
public:
    using KeyId = int64_t;

    // A stored value: REG_SZ and REG_EXPAND_SZ hold `text` (without a terminating NUL), every
    // other type holds its raw `bytes`.
    struct Value {
        DWORD type = REG_NONE;
        QString text;
        QByteArray bytes;
    };

    static RegistryStore& Instance();
    // Closes the database; the next call opens it again, at the path the environment names then.
    static void ResetForTesting();
    // The database file the next open uses.
    static QString DatabasePath();
    // The key of a predefined root, 0 for a handle that is no root.
    static KeyId RootId(HKEY root);
    // "HKEY_CURRENT_USER\Software\X" (or HKCU, HKCR, HKLM) → the root and "Software\X".
    static bool SplitFullPath(const QString& full, HKEY& root, QString& path);

    // --- Keys by id (what the A functions build on). Each answers a Windows error code.
    LONG Open(KeyId parent, const QString& path, KeyId& result);
    LONG Create(KeyId parent, const QString& path, KeyId& result, bool* created = nullptr);
    LONG Exists(KeyId key);
    LONG Query(KeyId key, const QString& name, Value& value);
    LONG Set(KeyId key, const QString& name, const Value& value);
    LONG RemoveValue(KeyId key, const QString& name);
    // Deletes the key at `path` below `parent` with its values; fails with ERROR_ACCESS_DENIED
    // when it has subkeys or is a root. An empty path deletes `parent` itself.
    LONG RemoveKey(KeyId parent, const QString& path);
    // Deletes the key at `path` with everything below it; an empty path deletes what is below
    // `parent` (subkeys and values) and keeps `parent`.
    LONG RemoveTree(KeyId parent, const QString& path);
    // The index-th subkey in name order; ERROR_NO_MORE_ITEMS past the last.
    LONG EnumKey(KeyId key, DWORD index, QString& name, FILETIME* lastWrite = nullptr);
    // The index-th value in the order of first writing; ERROR_NO_MORE_ITEMS past the last.
    LONG EnumValue(KeyId key, DWORD index, QString& name, Value& value);

    // --- Helpers by root and path below it, for the platform's own code.
    bool CreateKeyPath(HKEY root, const QString& path);
    bool KeyExists(HKEY root, const QString& path);
    // A REG_SZ or REG_EXPAND_SZ value; nothing when the key or value is missing or of another type.
    std::optional<QString> GetString(HKEY root, const QString& path, const QString& name);
    // Writes a text value, REG_SZ or REG_EXPAND_SZ (any other type fails), creating the key
    // path as needed.
    bool SetString(HKEY root, const QString& path, const QString& name, const QString& value, DWORD type = REG_SZ);
    // A REG_DWORD value; nothing when missing or of another type.
    std::optional<DWORD> GetDword(HKEY root, const QString& path, const QString& name);
    bool SetDword(HKEY root, const QString& path, const QString& name, DWORD value);
    // False when the key or the value does not exist.
    bool DeleteValue(HKEY root, const QString& path, const QString& name);
    // Deletes the key with all its subkeys and values; false when it does not exist.
    bool DeleteKeyTree(HKEY root, const QString& path);
    // Names of the subkeys, in name order; empty when the key does not exist.
    QStringList SubKeys(HKEY root, const QString& path);
    // Names of the values, in the order of first writing.
    QStringList ValueNames(HKEY root, const QString& path);

    // Runs `body` as one write transaction: other processes see all of its writes or none,
    // and wait to write until it ends. Writes inside it join it; a failed one is undone alone.
    // An exception out of `body` undoes it all and goes on. False when it could not begin or
    // commit (its writes are then undone).
    bool Together(const std::function<void()>& body);

    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

private:
    RegistryStore() = default;
    ~RegistryStore();

    LONG EnsureOpen();
    LONG InWriteTx(const std::function<LONG()>& body);
    void Close();
    LONG Resolve(KeyId parent, const QString& path, KeyId& result, bool mustExist = true);
    // The first column of what `sql` selects for the key at `path` (empty when it is missing).
    QStringList NamesBelow(HKEY root, const QString& path, const char* sql);

    std::recursive_mutex m_mutex;
    sqlite3* m_db = nullptr;
    int m_together = 0;  // depth of Together on this connection
};

}  // namespace win32
