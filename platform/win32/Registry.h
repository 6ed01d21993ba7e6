#pragma once
// advapi32's registry functions in their ANSI form, over the per-user store (RegistryStore.h).
//
// Names and text data pass through the ANSI code page (Acp.h) as the A functions do; the store
// keeps them as Unicode. Each function answers a Windows error code (ERROR_SUCCESS, 0, when it
// worked). What the store does not keep from Windows: security descriptors, key classes (an
// enumerated key has an empty class), volatile keys (REG_OPTION_VOLATILE keys persist), and
// text values are always read back with their terminating NUL (a REG_SZ written without one
// gains it). REG_MULTI_SZ and the other types are kept as the raw bytes they were given.
#include "win32/RegistryStore.h"
#include "win32/Types.h"

namespace win32 {

using REGSAM = DWORD;

// Access rights of a key handle.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM DELETE = 0x00010000;
constexpr REGSAM READ_CONTROL = 0x00020000;
constexpr REGSAM WRITE_DAC = 0x00040000;
constexpr REGSAM WRITE_OWNER = 0x00080000;
constexpr REGSAM SYNCHRONIZE = 0x00100000;
constexpr REGSAM STANDARD_RIGHTS_READ = READ_CONTROL;
constexpr REGSAM STANDARD_RIGHTS_WRITE = READ_CONTROL;
constexpr REGSAM STANDARD_RIGHTS_ALL = 0x001F0000;
constexpr REGSAM STANDARD_RIGHTS_REQUIRED = 0x000F0000;
constexpr REGSAM MAXIMUM_ALLOWED = 0x02000000;
constexpr REGSAM KEY_READ =
    (STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) & ~SYNCHRONIZE;         // 0x20019
constexpr REGSAM KEY_WRITE = (STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) & ~SYNCHRONIZE;  // 0x20006
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = (STANDARD_RIGHTS_ALL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY |
                                   KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK) &
                                  ~SYNCHRONIZE;  // 0xF003F

// Options and dispositions of RegCreateKeyExA.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

struct SECURITY_ATTRIBUTES;  // accepted and ignored

// Opens `lpSubKey` below `hKey`. A null or empty subkey gives a new handle to `hKey` itself
// (for a root, the root handle). ERROR_FILE_NOT_FOUND when the key does not exist.
LONG RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD ulOptions, REGSAM samDesired, HKEY* phkResult);
// Opens `lpSubKey` below `hKey`, creating every missing key on its path. Creating needs
// KEY_CREATE_SUB_KEY on `hKey`; `lpdwDisposition` tells whether the key was new.
LONG RegCreateKeyExA(HKEY hKey, const char* lpSubKey, DWORD Reserved, char* lpClass, DWORD dwOptions, REGSAM samDesired,
                     const SECURITY_ATTRIBUTES* lpSecurityAttributes, HKEY* phkResult, DWORD* lpdwDisposition);
// The type and data of a value (a null or empty name is the key's default value). Without
// `lpData` only the type and the size in bytes are answered. A text's size counts its NUL.
// A buffer smaller than the data answers ERROR_MORE_DATA with the needed size in *lpcbData.
LONG RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData);
// Writes a value; REG_SZ and REG_EXPAND_SZ data is ANSI text, read up to its first NUL or
// `cbData` bytes. Needs KEY_SET_VALUE.
LONG RegSetValueExA(HKEY hKey, const char* lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
LONG RegDeleteValueA(HKEY hKey, const char* lpValueName);
// Deletes the subkey and its values; ERROR_ACCESS_DENIED when it has subkeys of its own.
LONG RegDeleteKeyA(HKEY hKey, const char* lpSubKey);
// Deletes the subkey with everything below it; a null subkey empties `hKey` of subkeys and values.
LONG RegDeleteTreeA(HKEY hKey, const char* lpSubKey);
// The dwIndex-th subkey in name order. *lpcchName: buffer size in bytes with the NUL in,
// the name's length without it out. ERROR_NO_MORE_ITEMS past the last subkey.
LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, char* lpName, DWORD* lpcchName, DWORD* lpReserved, char* lpClass,
                   DWORD* lpcchClass, FILETIME* lpftLastWriteTime);
// The dwIndex-th value in the order of first writing, with the size rules of RegQueryValueExA.
LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, char* lpValueName, DWORD* lpcchValueName, DWORD* lpReserved, DWORD* lpType,
                   BYTE* lpData, DWORD* lpcbData);
LONG RegCloseKey(HKEY hKey);

// For tests: the number of key handles open now (roots excluded).
int OpenRegistryHandleCountForTesting();

}  // namespace win32
