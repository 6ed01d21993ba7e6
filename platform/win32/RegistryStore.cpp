/*
 * Keeps a registry tree in one SQLite file: a row per key, linked to its parent by id, and a row
 * per value, linked to its key. Calls that read or change it take m_mutex, open the file on first
 * use and find rows by folded name; changes run in a WriteTx that undoes itself unless committed.
 * Together holds one transaction around several calls, whose own transactions become savepoints.
 * The helpers by root and path chain the id-based calls and take the mutex again on the same
 * thread, so it has to be recursive.
 */
#include "win32/RegistryStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <thread>

namespace win32 {
namespace {

// These ids match the rows EnsureOpen inserts. AUTOINCREMENT gives other keys higher ids, so `id
// <= kLocalMachine` means a root, and 0 is no key at all.
constexpr RegistryStore::KeyId kClassesRoot = 1;
constexpr RegistryStore::KeyId kCurrentUser = 2;
constexpr RegistryStore::KeyId kLocalMachine = 3;

// The low byte holds the primary result code and the bits above it the details, so 517 (5 + 2 *
// 256) counts as SQLITE_BUSY, which is 5.
LONG FromSqlite(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return ERROR_SUCCESS;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ERROR_BUSY;
    case SQLITE_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_REGISTRY_IO_FAILED;
    }
}

// Names compare as Windows compares them: unit by unit in upper case (so "ß" stays itself
// and does not become "SS").
QString Fold(const QString& name)
{
    QString folded = name;
    // Folding keeps the length and is what the `fold` columns hold. Changing it would hide rows
    // already stored under the old form.
    for (QChar& c : folded)
        c = c.toUpper();
    return folded;
}

bool IsText(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

int64_t NowFileTime()
{
    // 1601-01-01 to 1970-01-01 in 100-ns units.
    constexpr int64_t epochDiff = 116444736000000000LL;
    return QDateTime::currentMSecsSinceEpoch() * 10000 + epochDiff;
}

FILETIME ToFileTime(int64_t t)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(t) & 0xffffffffu);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(t) >> 32);
    return ft;
}

// One prepared statement, finalized when it goes out of scope.
class Stmt {
public:
    // A failed prepare leaves m_s null. Binding then has no effect and step() answers the prepare
    // error, so callers check the result of step() alone.
    Stmt(sqlite3* db, const char* sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr); }
    ~Stmt() { sqlite3_finalize(m_s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    int prepared() const { return m_rc; }
    Stmt& bind(int i, int64_t v)
    {
        sqlite3_bind_int64(m_s, i, v);
        return *this;
    }
    Stmt& bind(int i, const QString& v)
    {
        // The UTF-8 bytes die with this call, so SQLITE_TRANSIENT makes SQLite copy them. A null
        // QString is bound as empty text, not as NULL, which the NOT NULL name columns need for a
        // key's default value.
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(m_s, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& bindBlob(int i, const QByteArray& v)
    {
        if (v.isEmpty())
            sqlite3_bind_zeroblob(m_s, i, 0);
        else
            sqlite3_bind_blob(m_s, i, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return m_rc == SQLITE_OK ? sqlite3_step(m_s) : m_rc; }
    int64_t i64(int c) const { return sqlite3_column_int64(m_s, c); }
    QString text(int c) const
    {
        // The text is fetched before its length, since fetching may convert it and change the byte
        // count. The copy is needed because the pointer dies with the next step or with the
        // statement.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_s, c));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_s, c)) : QString();
    }
    QByteArray blob(int c) const
    {
        const void* p = sqlite3_column_blob(m_s, c);
        const int n = sqlite3_column_bytes(m_s, c);
        return p ? QByteArray(static_cast<const char*>(p), n) : QByteArray();
    }

private:
    sqlite3_stmt* m_s = nullptr;
    int m_rc = SQLITE_OK;
};

// A read of several statements from one state of the file: a key found by its path is still
// the key whose values are read, though another process deletes and makes it again meanwhile.
class ReadTx {
public:
    explicit ReadTx(sqlite3* db) : m_db(db)
    {
        // Inside a running transaction BEGIN would fail; the reads then belong to that one, and
        // m_own stays false so that the destructor does not end it.
        m_own = sqlite3_get_autocommit(db) != 0 && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ReadTx()
    {
        if (m_own)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ReadTx(const ReadTx&) = delete;
    ReadTx& operator=(const ReadTx&) = delete;

private:
    sqlite3* m_db;
    bool m_own = false;
};

// A write transaction: takes the write lock at once (waiting for other writers within the
// busy timeout) and rolls back unless committed. Inside a transaction already begun (see
// RegistryStore::Together) it is a savepoint of that one instead: undone alone, committed
// with it.
class WriteTx {
public:
    explicit WriteTx(sqlite3* db) : m_db(db), m_nested(sqlite3_get_autocommit(db) == 0)
    {
        m_rc = sqlite3_exec(db, m_nested ? "SAVEPOINT one_write" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteTx()
    {
        // Nothing began or all is committed. A commit that failed leaves m_done false and is
        // rolled back below.
        if (m_rc != SQLITE_OK || m_done)
            return;
        if (m_nested) {
            // ROLLBACK TO undoes the changes but leaves the savepoint in place; RELEASE then
            // removes it, and the outer transaction goes on.
            sqlite3_exec(m_db, "ROLLBACK TO one_write", nullptr, nullptr, nullptr);
            sqlite3_exec(m_db, "RELEASE one_write", nullptr, nullptr, nullptr);
        } else {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    WriteTx(const WriteTx&) = delete;
    WriteTx& operator=(const WriteTx&) = delete;

    LONG began() const { return FromSqlite(m_rc); }
    LONG commit()
    {
        const int rc = sqlite3_exec(m_db, m_nested ? "RELEASE one_write" : "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            m_done = true;
        return FromSqlite(rc);
    }

private:
    sqlite3* m_db;
    bool m_nested;
    int m_rc = SQLITE_OK;
    bool m_done = false;
};

// Splits a path into key names. An empty path gives no parts and so means the starting key. One
// trailing backslash is dropped: "A\B\" gives A and B, while "\A", "A\\B" and "A\\" answer
// ERROR_BAD_PATHNAME.
LONG SplitPath(const QString& path, QStringList& parts)
{
    parts.clear();
    if (path.isEmpty())
        return ERROR_SUCCESS;
    QString p = path;
    if (p.startsWith(u'\\'))
        return ERROR_BAD_PATHNAME;
    if (p.endsWith(u'\\'))
        p.chop(1);
    parts = p.split(u'\\');
    for (const QString& part : parts)
        if (part.isEmpty())
            return ERROR_BAD_PATHNAME;
    return ERROR_SUCCESS;
}

int Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

LONG KeyRowExists(sqlite3* db, RegistryStore::KeyId key)
{
    Stmt s(db, "SELECT 1 FROM keys WHERE id = ?");
    s.bind(1, key);
    const int rc = s.step();
    if (rc == SQLITE_ROW)
        return ERROR_SUCCESS;
    if (rc == SQLITE_DONE)
        return ERROR_KEY_DELETED;
    return FromSqlite(rc);
}

LONG Touch(sqlite3* db, RegistryStore::KeyId key)
{
    Stmt s(db, "UPDATE keys SET mtime = ? WHERE id = ?");
    s.bind(1, NowFileTime()).bind(2, key);
    return FromSqlite(s.step());
}

LONG HasSubKeys(sqlite3* db, RegistryStore::KeyId key, bool& has)
{
    Stmt s(db, "SELECT 1 FROM keys WHERE parent = ? LIMIT 1");
    s.bind(1, key);
    const int rc = s.step();
    has = rc == SQLITE_ROW;
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? ERROR_SUCCESS : FromSqlite(rc);
}

// The step of a statement that reads one row about `key`: success on a row; `missing` when
// there is none and the key exists (ERROR_KEY_DELETED when it is gone); else the failure.
LONG RowOf(sqlite3* db, int rc, RegistryStore::KeyId key, LONG missing)
{
    if (rc == SQLITE_DONE) {
        const LONG e = KeyRowExists(db, key);
        return e ? e : missing;
    }
    return rc == SQLITE_ROW ? ERROR_SUCCESS : FromSqlite(rc);
}

// A value from the row of a statement: its type in column `typeColumn`, its data in the next.
void ReadValue(const Stmt& s, int typeColumn, RegistryStore::Value& value)
{
    value.type = static_cast<DWORD>(s.i64(typeColumn));
    // Both fields are emptied first, so a reused Value keeps nothing from an earlier read. Which
    // one is filled follows the type, as in Set.
    value.text.clear();
    value.bytes.clear();
    if (IsText(value.type))
        value.text = s.text(typeColumn + 1);
    else
        value.bytes = s.blob(typeColumn + 1);
}

// The subkey of `parent` named `part` (in any case): SQLITE_ROW with its id in `child`,
// SQLITE_DONE when there is none, else the failure.
int FindChild(sqlite3* db, RegistryStore::KeyId parent, const QString& part, RegistryStore::KeyId& child)
{
    // UNIQUE(parent, fold) allows one match at most. `parent` is passed by value, so callers may
    // give the same variable as `parent` and `child` to walk down a path.
    Stmt s(db, "SELECT id FROM keys WHERE parent = ? AND fold = ?");
    s.bind(1, parent).bind(2, Fold(part));
    const int rc = s.step();
    if (rc == SQLITE_ROW)
        child = s.i64(0);
    return rc;
}

// The first column of every row that `sql` selects for `key` (bound to its one parameter).
QStringList Texts(sqlite3* db, const char* sql, RegistryStore::KeyId key)
{
    QStringList texts;
    Stmt s(db, sql);
    s.bind(1, key);
    while (s.step() == SQLITE_ROW)
        texts.append(s.text(0));
    return texts;
}

// Writes a value, creating the key path as needed. Another process may delete the key between
// its creation and the write: then it tries once more.
bool CreateAndSet(RegistryStore& store, RegistryStore::KeyId root, const QString& path, const QString& name,
                  const RegistryStore::Value& value)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        RegistryStore::KeyId id = 0;
        if (store.Create(root, path, id) != ERROR_SUCCESS)
            return false;
        const LONG e = store.Set(id, name, value);
        if (e != ERROR_KEY_DELETED)
            return e == ERROR_SUCCESS;
    }
    return false;
}

// Deletes every key below `key` and every value of `key` and below; with `self`, the key too.
LONG DeleteBelow(sqlite3* db, RegistryStore::KeyId key, bool self)
{
    {
        // Values go first, because finding them needs the parent links that the second statement
        // deletes. With key 10, child 11 and grandchild 12, `sub` is 10, 11, 12. The caller's
        // transaction holds both deletions together.
        Stmt s(db,
               "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL "
               " SELECT k.id FROM keys k JOIN sub ON k.parent = sub.id) "
               "DELETE FROM vals WHERE key IN sub");
        s.bind(1, key);
        if (const int rc = s.step(); rc != SQLITE_DONE)
            return FromSqlite(rc);
    }
    // With `self` 0 the starting key stays: of 10, 11 and 12, the last two go.
    Stmt s(db,
           "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL "
           " SELECT k.id FROM keys k JOIN sub ON k.parent = sub.id) "
           "DELETE FROM keys WHERE id IN (SELECT id FROM sub WHERE ?2 OR id <> ?1)");
    s.bind(1, key).bind(2, int64_t{self ? 1 : 0});
    if (const int rc = s.step(); rc != SQLITE_DONE)
        return FromSqlite(rc);
    return ERROR_SUCCESS;
}

}  // namespace

RegistryStore& RegistryStore::Instance()
{
    static RegistryStore* store = new RegistryStore;  // lives until the process ends
    return *store;
}

RegistryStore::~RegistryStore()
{
    Close();
}

void RegistryStore::ResetForTesting()
{
    // The next call opens the file again and reads the path from the environment anew, so a test
    // can switch stores.
    Instance().Close();
}

QString RegistryStore::DatabasePath()
{
    // This variable names the whole file, while XDG_CONFIG_HOME names a folder: /tmp/c gives
    // /tmp/c/trovex/registry.db. A variable that is set but empty counts as unset.
    const QString env = qEnvironmentVariable("TROVEX_REGISTRY");
    if (!env.isEmpty())
        return env;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/trovex/registry.db");
}

RegistryStore::KeyId RegistryStore::RootId(HKEY root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return kClassesRoot;
    case HKEY_CURRENT_USER: return kCurrentUser;
    case HKEY_LOCAL_MACHINE: return kLocalMachine;
    default: return 0;
    }
}

// Splits at the first backslash and takes the root's name in any letter case: "hkcu\Software\X"
// gives HKEY_CURRENT_USER and "Software\X", and a root alone gives an empty path. With an unknown
// root it answers false and leaves both outputs as they were.
bool RegistryStore::SplitFullPath(const QString& full, HKEY& root, QString& path)
{
    const qsizetype slash = full.indexOf(u'\\');
    const QString head = (slash < 0 ? full : full.left(slash)).toUpper();
    if (head == u"HKEY_CURRENT_USER" || head == u"HKCU")
        root = HKEY_CURRENT_USER;
    else if (head == u"HKEY_CLASSES_ROOT" || head == u"HKCR")
        root = HKEY_CLASSES_ROOT;
    else if (head == u"HKEY_LOCAL_MACHINE" || head == u"HKLM")
        root = HKEY_LOCAL_MACHINE;
    else
        return false;
    path = slash < 0 ? QString() : full.mid(slash + 1);
    return true;
}

void RegistryStore::Close()
{
    std::lock_guard lock(m_mutex);
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// The caller holds m_mutex. m_db is set at the very end, so a failed attempt leaves it null and
// the next call starts over.
LONG RegistryStore::EnsureOpen()
{
    if (m_db)
        return ERROR_SUCCESS;
    const QString path = DatabasePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return ERROR_REGISTRY_IO_FAILED;
    }
    sqlite3_busy_timeout(db, 30000);
    // Switching to WAL needs a moment alone with the file; another process opening it at the
    // same time makes us wait and try again.
    for (int attempt = 0;; ++attempt) {
        rc = Exec(db, "PRAGMA journal_mode = WAL");
        // At most 51 tries with 50 pauses of 20 ms, so one second of sleep besides SQLite's own
        // waiting.
        if (rc != SQLITE_BUSY || attempt == 50)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // In WAL mode FULL syncs the log at each commit, so a committed change survives a power
    // failure.
    if (rc == SQLITE_OK)
        rc = Exec(db, "PRAGMA synchronous = FULL");
    if (rc == SQLITE_OK) {
        WriteTx tx(db);
        rc = tx.began() == ERROR_SUCCESS ? SQLITE_OK : SQLITE_BUSY;
        // Runs at each opening and leaves existing tables and root rows alone. AUTOINCREMENT does
        // not hand out a deleted key's id again, so an id still held for one cannot come to mean a
        // newer key.
        if (rc == SQLITE_OK)
            rc = Exec(db,
                      "CREATE TABLE IF NOT EXISTS keys("
                      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                      " parent INTEGER NOT NULL,"
                      " name TEXT NOT NULL,"
                      " fold TEXT NOT NULL,"
                      " mtime INTEGER NOT NULL DEFAULT 0,"
                      " UNIQUE(parent, fold));"
                      "CREATE TABLE IF NOT EXISTS vals("
                      " key INTEGER NOT NULL,"
                      " name TEXT NOT NULL,"
                      " fold TEXT NOT NULL,"
                      " type INTEGER NOT NULL,"
                      " data BLOB,"
                      " UNIQUE(key, fold));"
                      "INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES"
                      " (1, 0, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),"
                      " (2, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),"
                      " (3, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE');");
        if (rc == SQLITE_OK)
            rc = tx.commit() == ERROR_SUCCESS ? SQLITE_OK : SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return FromSqlite(rc) == ERROR_SUCCESS ? ERROR_REGISTRY_IO_FAILED : FromSqlite(rc);
    }
    m_db = db;
    return ERROR_SUCCESS;
}

// Walks down from `parent` one name at a time, with m_mutex held and the file open. With
// `mustExist` a deleted parent answers ERROR_KEY_DELETED, which tells it from a missing subkey.
// `result` is written on success alone.
LONG RegistryStore::Resolve(KeyId parent, const QString& path, KeyId& result, bool mustExist)
{
    QStringList parts;
    if (LONG e = SplitPath(path, parts))
        return e;
    if (mustExist)
        if (LONG e = KeyRowExists(m_db, parent))
            return e;
    KeyId id = parent;
    for (const QString& part : parts) {
        const int rc = FindChild(m_db, id, part, id);
        if (rc == SQLITE_DONE)
            return ERROR_FILE_NOT_FOUND;
        if (rc != SQLITE_ROW)
            return FromSqlite(rc);
    }
    result = id;
    return ERROR_SUCCESS;
}

LONG RegistryStore::Open(KeyId parent, const QString& path, KeyId& result)
{
    std::lock_guard lock(m_mutex);
    if (LONG e = EnsureOpen())
        return e;
    return Resolve(parent, path, result);
}

LONG RegistryStore::Create(KeyId parent, const QString& path, KeyId& result, bool* created)
{
    std::lock_guard lock(m_mutex);
    if (created)
        *created = false;
    if (LONG e = EnsureOpen())
        return e;
    QStringList parts;
    if (LONG e = SplitPath(path, parts))
        return e;
    // The write lock is taken before looking, so no other process can add the same key between
    // FindChild and the INSERT.
    WriteTx tx(m_db);
    if (LONG e = tx.began())
        return e;
    if (LONG e = KeyRowExists(m_db, parent))
        return e;
    KeyId id = parent;
    bool made = false;
    for (const QString& part : parts) {
        // A found name moves `id` down; a missing one leaves it at the parent for the INSERT. For
        // "A\B" with A stored as 10, B is added with parent 10.
        const int rc = FindChild(m_db, id, part, id);
        if (rc == SQLITE_ROW)
            continue;
        if (rc != SQLITE_DONE)
            return FromSqlite(rc);
        Stmt add(m_db, "INSERT INTO keys(parent, name, fold, mtime) VALUES(?, ?, ?, ?)");
        add.bind(1, id).bind(2, part).bind(3, Fold(part)).bind(4, NowFileTime());
        if (const int arc = add.step(); arc != SQLITE_DONE)
            return FromSqlite(arc);
        // The parent gained a subkey, so its time changes. This comes before `id` moves on to the
        // new key; the UPDATE does not alter the last inserted rowid read next.
        if (LONG e = Touch(m_db, id))
            return e;
        id = sqlite3_last_insert_rowid(m_db);
        made = true;
    }
    if (made)
        if (LONG e = tx.commit())
            return e;
    if (created)
        *created = made;
    result = id;
    return ERROR_SUCCESS;
}

LONG RegistryStore::Exists(KeyId key)
{
    std::lock_guard lock(m_mutex);
    if (LONG e = EnsureOpen())
        return e;
    return KeyRowExists(m_db, key);
}

LONG RegistryStore::Query(KeyId key, const QString& name, Value& value)
{
    std::lock_guard lock(m_mutex);
    if (LONG e = EnsureOpen())
        return e;
    Stmt s(m_db, "SELECT type, data FROM vals WHERE key = ? AND fold = ?");
    s.bind(1, key).bind(2, Fold(name));
    if (LONG e = RowOf(m_db, s.step(), key, ERROR_FILE_NOT_FOUND))
        return e;
    ReadValue(s, 0, value);
    return ERROR_SUCCESS;
}

// Runs `body` in one write transaction of the open store, committed when it answers success.
LONG RegistryStore::InWriteTx(const std::function<LONG()>& body)
{
    std::lock_guard lock(m_mutex);
    if (LONG e = EnsureOpen())
        return e;
    WriteTx tx(m_db);
    if (LONG e = tx.began())
        return e;
    // A failure returned here leaves the commit out, so the destructor undoes what `body` did.
    // Statements made in `body` are finalized by then.
    if (LONG e = body())
        return e;
    return tx.commit();
}

// Runs `body` with its writes in one transaction. A write that fails inside is undone alone and
// the others are still committed, as `body` gives no result. Other threads and other writing
// processes wait until it ends.
bool RegistryStore::Together(const std::function<void()>& body)
{
    std::lock_guard lock(m_mutex);
    // An inner call joins the outer transaction. Its true says that `body` ran; whether the writes
    // last is settled by the outer commit.
    if (m_together > 0) {
        body();
        return true;
    }
    if (EnsureOpen())
        return false;
    WriteTx tx(m_db);
    if (tx.began())
        return false;
    // Counts down on every way out, an exception included, so later calls do not take themselves
    // for inner ones.
    struct Depth {
        int& n;
        explicit Depth(int& d) : n(d) { ++n; }
        ~Depth() { --n; }
    } depth(m_together);
    body();
    return tx.commit() == ERROR_SUCCESS;
}

LONG RegistryStore::Set(KeyId key, const QString& name, const Value& value)
{
    return InWriteTx([&]() -> LONG {
        // The table has no foreign key to enforce this; without the check a value could be written
        // for a deleted key.
        if (LONG e = KeyRowExists(m_db, key))
            return e;
        // An existing row is changed in place and keeps its rowid and the first spelling of its
        // name: writing "PATH" after "Path" leaves one row named "Path". EnumValue relies on the
        // rowid for its order.
        Stmt s(m_db,
               "INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?) "
               "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
        s.bind(1, key).bind(2, name).bind(3, Fold(name)).bind(4, int64_t{value.type});
        if (IsText(value.type))
            s.bind(5, value.text);
        else
            s.bindBlob(5, value.bytes);
        if (const int rc = s.step(); rc != SQLITE_DONE)
            return FromSqlite(rc);
        if (LONG e = Touch(m_db, key))
            return e;
        return ERROR_SUCCESS;
    });
}

LONG RegistryStore::RemoveValue(KeyId key, const QString& name)
{
    return InWriteTx([&]() -> LONG {
        if (LONG e = KeyRowExists(m_db, key))
            return e;
        Stmt s(m_db, "DELETE FROM vals WHERE key = ? AND fold = ?");
        s.bind(1, key).bind(2, Fold(name));
        if (const int rc = s.step(); rc != SQLITE_DONE)
            return FromSqlite(rc);
        // Deleting no row also ends in SQLITE_DONE, so the count tells whether the value was
        // there.
        if (sqlite3_changes(m_db) == 0)
            return ERROR_FILE_NOT_FOUND;
        if (LONG e = Touch(m_db, key))
            return e;
        return ERROR_SUCCESS;
    });
}

LONG RegistryStore::RemoveKey(KeyId parent, const QString& path)
{
    return InWriteTx([&]() -> LONG {
        KeyId id = 0;
        if (LONG e = Resolve(parent, path, id))
            return e;
        if (id <= kLocalMachine)
            return ERROR_ACCESS_DENIED;
        bool has = false;
        if (LONG e = HasSubKeys(m_db, id, has))
            return e;
        if (has)
            return ERROR_ACCESS_DENIED;
        // Read before the deletion, while the row still holds its parent. For "A\B" the key
        // touched afterwards is A, not the key the path started from.
        Stmt parentOf(m_db, "SELECT parent FROM keys WHERE id = ?");
        parentOf.bind(1, id);
        const KeyId above = parentOf.step() == SQLITE_ROW ? parentOf.i64(0) : 0;
        if (LONG e = DeleteBelow(m_db, id, true))
            return e;
        if (above)
            if (LONG e = Touch(m_db, above))
                return e;
        return ERROR_SUCCESS;
    });
}

LONG RegistryStore::RemoveTree(KeyId parent, const QString& path)
{
    return InWriteTx([&]() -> LONG {
        KeyId id = 0;
        if (LONG e = Resolve(parent, path, id))
            return e;
        // An empty path clears the key and keeps it, which is allowed for a root too.
        const bool self = !path.isEmpty();
        if (self && id <= kLocalMachine)
            return ERROR_ACCESS_DENIED;
        if (LONG e = DeleteBelow(m_db, id, self))
            return e;
        if (LONG e = Touch(m_db, self ? parent : id))
            return e;
        return ERROR_SUCCESS;
    });
}

// Each call is a query of its own, so the index counts the keys as they are now: after deleting
// the one at index 0, the next one is at index 0.
LONG RegistryStore::EnumKey(KeyId key, DWORD index, QString& name, FILETIME* lastWrite)
{
    std::lock_guard lock(m_mutex);
    if (LONG e = EnsureOpen())
        return e;
    Stmt s(m_db, "SELECT name, mtime FROM keys WHERE parent = ? ORDER BY fold LIMIT 1 OFFSET ?");
    s.bind(1, key).bind(2, int64_t{index});
    if (LONG e = RowOf(m_db, s.step(), key, ERROR_NO_MORE_ITEMS))
        return e;
    name = s.text(0);
    if (lastWrite)
        *lastWrite = ToFileTime(s.i64(1));
    return ERROR_SUCCESS;
}

LONG RegistryStore::EnumValue(KeyId key, DWORD index, QString& name, Value& value)
{
    std::lock_guard lock(m_mutex);
    if (LONG e = EnsureOpen())
        return e;
    Stmt s(m_db, "SELECT name, type, data FROM vals WHERE key = ? ORDER BY rowid LIMIT 1 OFFSET ?");
    s.bind(1, key).bind(2, int64_t{index});
    if (LONG e = RowOf(m_db, s.step(), key, ERROR_NO_MORE_ITEMS))
        return e;
    name = s.text(0);
    ReadValue(s, 1, value);
    return ERROR_SUCCESS;
}

// --- Helpers by root and path.

bool RegistryStore::CreateKeyPath(HKEY root, const QString& path)
{
    const KeyId r = RootId(root);
    KeyId id = 0;
    return r && Create(r, path, id) == ERROR_SUCCESS;
}

bool RegistryStore::KeyExists(HKEY root, const QString& path)
{
    const KeyId r = RootId(root);
    KeyId id = 0;
    return r && Open(r, path, id) == ERROR_SUCCESS;
}

std::optional<QString> RegistryStore::GetString(HKEY root, const QString& path, const QString& name)
{
    const KeyId r = RootId(root);
    std::lock_guard lock(m_mutex);
    if (!r || EnsureOpen() != ERROR_SUCCESS)
        return std::nullopt;
    // Open and Query then read the same state. Declared after the lock, the snapshot ends before
    // the mutex is released.
    ReadTx snapshot(m_db);
    KeyId id = 0;
    Value v;
    // A missing key, a missing value and a value of another type all give nullopt. REG_EXPAND_SZ
    // text comes back as stored, its variables not expanded.
    if (Open(r, path, id) != ERROR_SUCCESS || Query(id, name, v) != ERROR_SUCCESS || !IsText(v.type))
        return std::nullopt;
    return v.text;
}

bool RegistryStore::SetString(HKEY root, const QString& path, const QString& name, const QString& value, DWORD type)
{
    const KeyId r = RootId(root);
    if (!r || !IsText(type))
        return false;
    Value v;
    v.type = type;
    v.text = value;
    return CreateAndSet(*this, r, path, name, v);
}

std::optional<DWORD> RegistryStore::GetDword(HKEY root, const QString& path, const QString& name)
{
    const KeyId r = RootId(root);
    KeyId id = 0;
    Value v;
    // Set takes bytes of any length for any type, so the size is checked before four bytes are
    // read.
    if (!r || Open(r, path, id) != ERROR_SUCCESS || Query(id, name, v) != ERROR_SUCCESS || v.type != REG_DWORD ||
        v.bytes.size() != 4)
        return std::nullopt;
    // Unsigned bytes matter: a signed 0x80 would extend its sign over the higher bits. The bytes
    // 78 56 34 12 (hex) give 0x12345678.
    const auto* b = reinterpret_cast<const unsigned char*>(v.bytes.constData());
    return DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
}

bool RegistryStore::SetDword(HKEY root, const QString& path, const QString& name, DWORD value)
{
    const KeyId r = RootId(root);
    if (!r)
        return false;
    Value v;
    v.type = REG_DWORD;
    const char b[4] = {char(value & 0xff), char(value >> 8 & 0xff), char(value >> 16 & 0xff), char(value >> 24 & 0xff)};
    v.bytes = QByteArray(b, 4);
    return CreateAndSet(*this, r, path, name, v);
}

bool RegistryStore::DeleteValue(HKEY root, const QString& path, const QString& name)
{
    const KeyId r = RootId(root);
    KeyId id = 0;
    return r && Open(r, path, id) == ERROR_SUCCESS && RemoveValue(id, name) == ERROR_SUCCESS;
}

bool RegistryStore::DeleteKeyTree(HKEY root, const QString& path)
{
    const KeyId r = RootId(root);
    // RemoveTree would empty the whole root on an empty path, so that is refused.
    return r && !path.isEmpty() && RemoveTree(r, path) == ERROR_SUCCESS;
}

// Open also makes sure m_db is set for Texts, and the lock held over both keeps out a Close from
// another thread. A missing key and a key without names both give an empty list.
QStringList RegistryStore::NamesBelow(HKEY root, const QString& path, const char* sql)
{
    std::lock_guard lock(m_mutex);
    const KeyId r = RootId(root);
    KeyId id = 0;
    if (!r || Open(r, path, id) != ERROR_SUCCESS)
        return {};
    return Texts(m_db, sql, id);
}

QStringList RegistryStore::SubKeys(HKEY root, const QString& path)
{
    return NamesBelow(root, path, "SELECT name FROM keys WHERE parent = ? ORDER BY fold");
}

QStringList RegistryStore::ValueNames(HKEY root, const QString& path)
{
    return NamesBelow(root, path, "SELECT name FROM vals WHERE key = ? ORDER BY rowid");
}

}  // namespace win32
