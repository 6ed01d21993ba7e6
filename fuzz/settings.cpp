// Stored settings read back: an INI file of any bytes read and written through the private-
// profile functions, and a registry value of any type and data read through the typed reads.
// Input: flags (bit 0 code page 936 instead of 1252, bits 1-7 the buffer size), the section,
// the key, the value to write, then the INI file's bytes (also the registry value's data).
#include "FuzzSupport.h"

#include "win32/Acp.h"
#include "win32/PrivateProfile.h"
#include "win32/Registry.h"
#include "win32/RegistryStore.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <vector>

using win32::DWORD;
using win32::LONG;

namespace {

bool Plain(const QByteArray& b)
{
    if (b.isEmpty())
        return false;
    for (const char c : b)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

const char* OrNull(const QByteArray& b)
{
    return b == "-" ? nullptr : b.constData();
}

void Ini(const fuzz::Input& in, const QString& dir)
{
    const QByteArray& section = in.parts[0];
    const QByteArray& key = in.parts[1];
    const QByteArray& value = in.parts[2];
    const QByteArray& file = in.parts[3];
    const QString path = dir + "/fuzz.ini";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(file);
    f.close();
    const QByteArray name = path.toLocal8Bit();

    const DWORD size = static_cast<DWORD>(in.flags >> 1);
    std::vector<char> buffer(size + 1, '\x7f');
    const DWORD n =
        win32::GetPrivateProfileStringA(OrNull(section), OrNull(key), "dflt", buffer.data(), size, name.constData());
    // The answer fits the buffer, with its NUL, and nothing is written past it.
    if (size > 0 && (n >= size || buffer[n] != '\0'))
        std::abort();
    if (buffer[size] != '\x7f')
        std::abort();
    char big[4096];
    (void)win32::GetPrivateProfileStringA(nullptr, nullptr, "", big, sizeof big, name.constData());
    (void)win32::GetPrivateProfileStringA(section.constData(), nullptr, "", big, sizeof big, name.constData());

    // A plain value written under plain names reads back as written.
    if (win32::WritePrivateProfileStringA(OrNull(section), OrNull(key), OrNull(value), name.constData()) &&
        Plain(section) && Plain(key) && Plain(value)) {
        const DWORD got = win32::GetPrivateProfileStringA(section.constData(), key.constData(), "", big, sizeof big,
                                                          name.constData());
        if (QByteArray(big, got) != value)
            std::abort();
    }
}

void Registry(const fuzz::Input& in)
{
    auto& store = win32::RegistryStore::Instance();
    win32::HKEY key = 0;
    if (win32::RegCreateKeyExA(win32::HKEY_CURRENT_USER, "Software\\Fuzz", 0, nullptr, 0, win32::KEY_ALL_ACCESS,
                               nullptr, &key, nullptr) != win32::ERROR_SUCCESS)
        std::abort();
    win32::RegistryStore::Value v;
    const QByteArray& data = in.parts[3];
    v.type = data.isEmpty() ? win32::REG_NONE : static_cast<uint8_t>(data[0]) % 9;
    v.bytes = data.mid(1);
    if (v.type == win32::REG_SZ || v.type == win32::REG_EXPAND_SZ)
        v.text = win32::FromAnsi(v.bytes);
    const QString name = win32::FromAnsi(in.parts[1]);
    win32::RegistryStore::KeyId id = 0;
    if (store.Open(win32::RegistryStore::RootId(win32::HKEY_CURRENT_USER), "Software\\Fuzz", id) !=
            win32::ERROR_SUCCESS ||
        store.Set(id, name, v) != win32::ERROR_SUCCESS)
        std::abort();

    (void)store.GetString(win32::HKEY_CURRENT_USER, "Software\\Fuzz", name);
    (void)store.GetDword(win32::HKEY_CURRENT_USER, "Software\\Fuzz", name);
    const QByteArray ansiName = win32::ToAnsi(name);
    const DWORD size = static_cast<DWORD>(in.flags >> 1);
    std::vector<win32::BYTE> buffer(size + 1, 0x7f);
    DWORD type = 0, cb = size;
    const LONG r = win32::RegQueryValueExA(key, ansiName.constData(), nullptr, &type, buffer.data(), &cb);
    // What is copied fits the buffer; what does not fit says how much is needed.
    if (buffer[size] != 0x7f || (r == win32::ERROR_SUCCESS && cb > size) || (r == win32::ERROR_MORE_DATA && cb <= size))
        std::abort();
    char valueName[64];
    DWORD cchName = sizeof valueName, cbData = size;
    (void)win32::RegEnumValueA(key, 0, valueName, &cchName, nullptr, &type, buffer.data(), &cbData);
    if (buffer[size] != 0x7f)
        std::abort();
    win32::RegCloseKey(key);
    store.RemoveValue(id, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString& dir = fuzz::Setup();
    const fuzz::Input in(data, size, 4);
    win32::SetACPForTesting(in.Flag(0) ? 936 : 1252);
    Ini(in, dir);
    Registry(in);
    return 0;
}
