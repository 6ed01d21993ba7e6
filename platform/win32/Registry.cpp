/*
 * Puts handle-based registry calls in front of RegistryStore. A call looks its HKEY up in one
 * process-wide table, which gives the store's key id and the rights granted at opening; names and
 * text are converted between ANSI and Unicode, and the store does the reading or writing. Roots
 * bypass the table: they have fixed ids and full rights, and closing them does nothing. The
 * table's mutex is held for the lookup or change itself, not during store calls.
 */
#include "win32/Registry.h"

#include "win32/Acp.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace win32 {
namespace {

constexpr REGSAM GENERIC_READ = 0x80000000u;
constexpr REGSAM GENERIC_WRITE = 0x40000000u;
constexpr REGSAM GENERIC_EXECUTE = 0x20000000u;
constexpr REGSAM GENERIC_ALL = 0x10000000u;

struct Handle {
    RegistryStore::KeyId key = 0;
    REGSAM access = 0;
};

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<HKEY, Handle> open;
    HKEY next = 0x100;
};

// The table is never destroyed, so static destructors that still close keys at exit find it whole.
HandleTable& Handles()
{
    static HandleTable* table = new HandleTable;
    return *table;
}

// The key and rights behind a handle; roots have every right.
bool Lookup(HKEY h, Handle& out)
{
    if (const RegistryStore::KeyId root = RegistryStore::RootId(h)) {
        out = {root, KEY_ALL_ACCESS};
        return true;
    }
    HandleTable& t = Handles();
    std::lock_guard lock(t.mutex);
    auto it = t.open.find(h);
    if (it == t.open.end())
        return false;
    // A copy leaves the lock, so a handle closed meanwhile by another thread does not disturb the
    // running call.
    out = it->second;
    return true;
}

// The handle's key, when the handle is open with every right in `needed`.
LONG LookupFor(HKEY h, REGSAM needed, Handle& out)
{
    if (!Lookup(h, out))
        return ERROR_INVALID_HANDLE;
    // Every needed bit has to be there: KEY_READ (0x20019) passes for KEY_QUERY_VALUE (0x1) but
    // not for KEY_SET_VALUE (0x2).
    if ((out.access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

HKEY NewHandle(RegistryStore::KeyId key, REGSAM access)
{
    HandleTable& t = Handles();
    std::lock_guard lock(t.mutex);
    // Numbers count up from 0x100 in steps of four (0x100, 0x104, ...) and closing gives none
    // back, so a closed handle's number does not pass to the next key opened.
    const HKEY h = t.next;
    t.next += 4;
    t.open.emplace(h, Handle{key, access});
    return h;
}

// Turns requested rights into the ones a handle is checked for. The WOW64 view bits are dropped,
// since one store serves both views; generic bits are widened to KEY_ rights and then masked off.
// GENERIC_READ | KEY_WOW64_64KEY (0x80000100) becomes 0x20019, and MAXIMUM_ALLOWED becomes
// 0xF003F.
REGSAM EffectiveAccess(REGSAM sam)
{
    REGSAM a = sam & ~(KEY_WOW64_32KEY | KEY_WOW64_64KEY);
    if (a & MAXIMUM_ALLOWED)
        a |= KEY_ALL_ACCESS;
    if (a & GENERIC_READ)
        a |= KEY_READ;
    if (a & GENERIC_WRITE)
        a |= KEY_WRITE;
    if (a & GENERIC_EXECUTE)
        a |= KEY_EXECUTE;
    if (a & GENERIC_ALL)
        a |= KEY_ALL_ACCESS;
    return a & (STANDARD_RIGHTS_ALL | 0xffff);
}

// A null name becomes an empty string, which the store takes as the default value or as the key
// itself.
QString Text(const char* s)
{
    return s ? FromAnsi(QByteArray(s)) : QString();
}

// A value's data as the A functions hand it out.
QByteArray AnsiData(const RegistryStore::Value& v)
{
    // The store keeps text without its NUL, so it is added here and counts in the size: REG_SZ
    // "abc" gives 4 bytes.
    if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
        QByteArray b = ToAnsi(v.text);
        b.append('\0');
        return b;
    }
    return v.bytes;
}

// Copies `data` into the caller's buffer with Windows' size rules.
LONG CopyOut(const QByteArray& data, BYTE* lpData, DWORD* lpcbData)
{
    if (!lpcbData)
        return ERROR_SUCCESS;
    const DWORD size = static_cast<DWORD>(data.size());
    if (lpData) {
        // A short buffer is left untouched: 5 bytes for a buffer of 4 sets *lpcbData to 5 and
        // copies nothing.
        if (*lpcbData < size) {
            *lpcbData = size;
            return ERROR_MORE_DATA;
        }
        if (size)
            std::memcpy(lpData, data.constData(), size);
    }
    *lpcbData = size;
    return ERROR_SUCCESS;
}

// Copies a name into a buffer of *cch bytes (NUL included); *cch becomes its length.
LONG CopyName(const QByteArray& name, char* buffer, DWORD* cch)
{
    if (!buffer || !cch)
        return ERROR_INVALID_PARAMETER;
    const DWORD len = static_cast<DWORD>(name.size());
    // Unlike CopyOut, a short buffer leaves *cch as it was, so the caller does not learn the
    // needed size. A name of 4 bytes needs *cch of at least 5 and sets it to 4.
    if (*cch < len + 1)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.constData(), len);
    buffer[len] = '\0';
    *cch = len;
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired, HKEY* phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = 0;
    Handle h;
    if (!Lookup(hKey, h))
        return ERROR_INVALID_HANDLE;
    const QString path = Text(lpSubKey);
    // A root stands for itself here and gets no table entry, which fits RegCloseKey doing nothing
    // for roots.
    if (path.isEmpty() && RegistryStore::RootId(hKey)) {
        *phkResult = hKey;
        return ERROR_SUCCESS;
    }
    RegistryStore::KeyId id = 0;
    if (LONG e = RegistryStore::Instance().Open(h.key, path, id))
        return e;
    *phkResult = NewHandle(id, EffectiveAccess(samDesired));
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY hKey, const char* lpSubKey, DWORD Reserved, char* /*lpClass*/, DWORD /*dwOptions*/,
                     REGSAM samDesired, const SECURITY_ATTRIBUTES* /*lpSecurityAttributes*/, HKEY* phkResult,
                     DWORD* lpdwDisposition)
{
    if (!phkResult || !lpSubKey || Reserved != 0)
        return ERROR_INVALID_PARAMETER;
    *phkResult = 0;
    Handle h;
    if (!Lookup(hKey, h))
        return ERROR_INVALID_HANDLE;
    RegistryStore& store = RegistryStore::Instance();
    const QString path = Text(lpSubKey);
    RegistryStore::KeyId id = 0;
    bool created = false;
    LONG e = store.Open(h.key, path, id);
    // The creation right counts only when something is missing, so an existing key opens without
    // KEY_CREATE_SUB_KEY. If another process makes the key between the two calls, Create finds it,
    // `created` stays false and the disposition says opened.
    if (e == ERROR_FILE_NOT_FOUND) {
        if (!(h.access & KEY_CREATE_SUB_KEY))
            return ERROR_ACCESS_DENIED;
        e = store.Create(h.key, path, id, &created);
    }
    if (e)
        return e;
    *phkResult = NewHandle(id, EffectiveAccess(samDesired));
    if (lpdwDisposition)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData)
{
    if (lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    Handle h;
    if (LONG e = LookupFor(hKey, KEY_QUERY_VALUE, h))
        return e;
    RegistryStore::Value v;
    if (LONG e = RegistryStore::Instance().Query(h.key, Text(lpValueName), v))
        return e;
    // Written before the copy, so the caller learns the type even when CopyOut answers
    // ERROR_MORE_DATA.
    if (lpType)
        *lpType = v.type;
    return CopyOut(AnsiData(v), lpData, lpcbData);
}

LONG RegSetValueExA(HKEY hKey, const char* lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    if (Reserved != 0 || (!lpData && cbData))
        return ERROR_INVALID_PARAMETER;
    Handle h;
    if (LONG e = LookupFor(hKey, KEY_SET_VALUE, h))
        return e;
    RegistryStore::Value v;
    v.type = dwType;
    const QByteArray raw(reinterpret_cast<const char*>(lpData), static_cast<qsizetype>(lpData ? cbData : 0));
    if (dwType == REG_SZ || dwType == REG_EXPAND_SZ) {
        // Bytes after the first NUL are dropped: "ab\0cd" is stored as "ab" and read back as 3
        // bytes. Data without a NUL is taken whole.
        const qsizetype nul = raw.indexOf('\0');
        v.text = FromAnsi(nul < 0 ? raw : raw.left(nul));
    } else {
        v.bytes = raw;
    }
    return RegistryStore::Instance().Set(h.key, Text(lpValueName), v);
}

LONG RegDeleteValueA(HKEY hKey, const char* lpValueName)
{
    Handle h;
    if (LONG e = LookupFor(hKey, KEY_SET_VALUE, h))
        return e;
    return RegistryStore::Instance().RemoveValue(h.key, Text(lpValueName));
}

LONG RegDeleteKeyA(HKEY hKey, const char* lpSubKey)
{
    if (!lpSubKey)
        return ERROR_INVALID_PARAMETER;
    Handle h;
    if (!Lookup(hKey, h))
        return ERROR_INVALID_HANDLE;
    return RegistryStore::Instance().RemoveKey(h.key, Text(lpSubKey));
}

LONG RegDeleteTreeA(HKEY hKey, const char* lpSubKey)
{
    Handle h;
    if (LONG e = LookupFor(hKey, DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, h))
        return e;
    return RegistryStore::Instance().RemoveTree(h.key, Text(lpSubKey));
}

LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, char* lpName, DWORD* lpcchName, DWORD* lpReserved, char* lpClass,
                   DWORD* lpcchClass, FILETIME* lpftLastWriteTime)
{
    if (lpReserved || !lpName || !lpcchName || (lpClass && !lpcchClass))
        return ERROR_INVALID_PARAMETER;
    Handle h;
    if (LONG e = LookupFor(hKey, KEY_ENUMERATE_SUB_KEYS, h))
        return e;
    QString name;
    FILETIME written;
    if (LONG e = RegistryStore::Instance().EnumKey(h.key, dwIndex, name, &written))
        return e;
    if (LONG e = CopyName(ToAnsi(name), lpName, lpcchName))
        return e;
    if (lpClass) {
        if (*lpcchClass < 1)
            return ERROR_MORE_DATA;
        lpClass[0] = '\0';
        *lpcchClass = 0;
    } else if (lpcchClass) {
        *lpcchClass = 0;
    }
    if (lpftLastWriteTime)
        *lpftLastWriteTime = written;
    return ERROR_SUCCESS;
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, char* lpValueName, DWORD* lpcchValueName, DWORD* lpReserved, DWORD* lpType,
                   BYTE* lpData, DWORD* lpcbData)
{
    if (lpReserved || !lpValueName || !lpcchValueName || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    Handle h;
    if (LONG e = LookupFor(hKey, KEY_QUERY_VALUE, h))
        return e;
    QString name;
    RegistryStore::Value v;
    if (LONG e = RegistryStore::Instance().EnumValue(h.key, dwIndex, name, v))
        return e;
    // On success *lpcchValueName holds the name's length. If the data then does not fit, a caller
    // that tries again has to put the buffer size back first.
    if (LONG e = CopyName(ToAnsi(name), lpValueName, lpcchValueName))
        return e;
    if (lpType)
        *lpType = v.type;
    return CopyOut(AnsiData(v), lpData, lpcbData);
}

LONG RegCloseKey(HKEY hKey)
{
    if (RegistryStore::RootId(hKey))
        return ERROR_SUCCESS;
    HandleTable& t = Handles();
    std::lock_guard lock(t.mutex);
    return t.open.erase(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

int OpenRegistryHandleCountForTesting()
{
    HandleTable& t = Handles();
    std::lock_guard lock(t.mutex);
    return static_cast<int>(t.open.size());
}

}  // namespace win32
