/*
 * Wraps the ANSI registry calls so that errors come back as a result instead of being raised. A
 * public method passes its work as a lambda to Run; inside it, Check turns a failing system call
 * into a raised error, and Run turns that, or an error from a conversion, into false plus number
 * and description. The work follows one order: convert the names to ANSI, open or create the key,
 * act on it, close it. Both delete methods share DeleteIn and differ only in the system function
 * they hand over.
 */
#include "core/support/Registry.h"

#include "core/addin/Globals.h"
#include "core/settings/LanguageManager.h"
#include "core/support/SystemErrors.h"
#include "resources/StringIds.h"
#include "vbrt/Conversions.h"
#include "vbrt/Error.h"
#include "win32/Acp.h"
#include "win32/Registry.h"

#include <QByteArray>

namespace {

constexpr win32::DWORD TextBuffer = 255;

win32::HKEY KeyOf(int32_t mainKey)
{
    // The step through uint32_t keeps the bit pattern: the root 0x80000001 arrives as a negative
    // int32_t and would be sign-extended if the handle type were wider.
    return static_cast<win32::HKEY>(static_cast<uint32_t>(mainKey));
}

// A failing system call: the registry error with the operation's text.
void Check(win32::LONG answer, int32_t textId)
{
    if (answer != win32::ERROR_SUCCESS)
        vb::Err().Raise(SystemErrors::ErrRegistry, QString::fromLatin1(SystemErrors::ErrSource),
                        gobjLanguage()->GetString(textId));
}

// The text of a buffer up to its first NUL; a buffer without one cannot be cut (5).
QString UpToNul(const QByteArray& buffer)
{
    const qsizetype nul = buffer.indexOf('\0');
    if (nul < 0)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    return win32::FromAnsi(buffer.left(nul));
}

// Reduces a variant to the 32-bit number that SetValue stores for types 3 and 4. Integer types
// that fit are taken directly, while texts, Booleans, floating-point and wider integer types go
// through vb::CLng. A type not listed, such as a QDate, raises a type mismatch.
int32_t ToLong(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return vb::CLng(value.toString());
    case QMetaType::Bool: return vb::CLng(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float: return vb::CLng(value.toDouble());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return value.toInt();
    case QMetaType::LongLong: return vb::CLng(value.toLongLong());
    case QMetaType::UInt: return vb::CLng(value.toUInt());
    case QMetaType::ULongLong: return vb::CLng(value.toULongLong());
    case QMetaType::UnknownType: return 0;  // Empty
    default: vb::RaiseRuntime(vb::rt::TypeMismatch);
    }
}

// Opens subKey for writing and deletes the value or subkey keyV in it; every failing call is
// the delete error (text RegistryDeleteFailed).
void DeleteIn(int32_t mainKey, const QString& subKey, const QString& keyV,
              win32::LONG (*remove)(win32::HKEY, const char*))
{
    // The ANSI copies stay in named locals because the system calls receive bare pointers into
    // them.
    const QByteArray sub = win32::ToAnsi(subKey);
    const QByteArray name = win32::ToAnsi(keyV);
    win32::HKEY hKey = 0;
    Check(win32::RegOpenKeyExA(KeyOf(mainKey), sub.constData(), 0, win32::KEY_WRITE, &hKey),
          strings::RegistryDeleteFailed);
    // remove is RegDeleteValueA or RegDeleteKeyA; both take an open key and a name, which is why
    // one routine serves both.
    Check(remove(hKey, name.constData()), strings::RegistryDeleteFailed);
    Check(win32::RegCloseKey(hKey), strings::RegistryDeleteFailed);
}

// Runs the operation, catching every error into the two out-parameters.
bool Run(const std::function<void()>& body, int32_t& rlngErrNum, QString& rstrErrDescr)
{
    if (vb::Try(body)) {
        // Success clears the current error as well, so an error left from earlier work does not
        // outlive a successful call.
        vb::Err().Clear();
        rlngErrNum = 0;
        rstrErrDescr = QString();
        return true;
    }
    // Number and description are copied out; vb::Err() itself is not cleared on this path.
    rlngErrNum = vb::Err().Number;
    rstrErrDescr = vb::Err().Description;
    return false;
}

}  // namespace

bool Registry::GetValue(int32_t mainKey, const QString& subKey, const QString& keyV, QVariant& sValue,
                        int32_t& rlngErrNum, QString& rstrErrDescr)
{
    return Run(
        [&] {
            const QByteArray sub = win32::ToAnsi(subKey);
            const QByteArray name = win32::ToAnsi(keyV);
            win32::HKEY hKey = 0;
            Check(win32::RegOpenKeyExA(KeyOf(mainKey), sub.constData(), 0, win32::KEY_READ, &hKey),
                  strings::RegistryReadFailed);
            win32::DWORD type = 0;
            win32::DWORD size = 0;
            // With no data buffer this call only asks for the type and the size in bytes, which
            // choose the branch below. A value that does not exist already fails here with the
            // read error.
            Check(win32::RegQueryValueExA(hKey, name.constData(), nullptr, &type, nullptr, &size),
                  strings::RegistryReadFailed);
            switch (type) {
            case REG_SZ: {
                // A stored text of 254 bytes plus its NUL just fills this buffer; a longer one
                // makes the query fail with the read error. The zero fill also ends a shorter text
                // that was stored without a NUL.
                QByteArray buffer(TextBuffer, '\0');
                win32::DWORD cb = TextBuffer;
                Check(win32::RegQueryValueExA(hKey, name.constData(), nullptr, nullptr,
                                              reinterpret_cast<win32::BYTE*>(buffer.data()), &cb),
                      strings::RegistryReadFailed);
                sValue = UpToNul(buffer);
                break;
            }
            case REG_EXPAND_SZ: {
                // Sized by the first query, so the length is not limited to TextBuffer. There is
                // no spare byte here: a text stored without a NUL raises error 5 in UpToNul.
                // Environment variables such as %PATH% stay unexpanded in the result.
                QByteArray buffer(static_cast<qsizetype>(size), '\0');
                win32::DWORD cb = size;
                Check(win32::RegQueryValueExA(hKey, name.constData(), nullptr, nullptr,
                                              reinterpret_cast<win32::BYTE*>(buffer.data()), &cb),
                      strings::RegistryReadFailed);
                sValue = UpToNul(buffer);
                break;
            }
            case REG_BINARY:
            case REG_DWORD: {
                // Starting from 0 matters for a binary value shorter than four bytes, which fills
                // only the low bytes: 05 01 gives 0x0105, which is 261. A value longer than four
                // bytes fails with the read error.
                int32_t number = 0;
                win32::DWORD cb = sizeof(number);
                Check(win32::RegQueryValueExA(hKey, name.constData(), nullptr, nullptr,
                                              reinterpret_cast<win32::BYTE*>(&number), &cb),
                      strings::RegistryReadFailed);
                sValue = number;
                break;
            }
            default: break;
            }
            // sValue is already assigned at this point, so a failing close answers false with the
            // new value in place.
            Check(win32::RegCloseKey(hKey), strings::RegistryReadFailed);
        },
        rlngErrNum, rstrErrDescr);
}

bool Registry::SetValue(int32_t mainKey, const QString& subKey, const QString& keyV, int32_t lType,
                        const QVariant& sValue, int32_t& rlngErrNum, QString& rstrErrDescr)
{
    return Run(
        [&] {
            const QByteArray sub = win32::ToAnsi(subKey);
            const QByteArray name = win32::ToAnsi(keyV);
            win32::HKEY hKey = 0;
            win32::DWORD disposition = 0;
            // Opens the key if it exists, otherwise creates it together with missing parent keys.
            // The key therefore exists even when the type or the value is refused further down.
            Check(win32::RegCreateKeyExA(KeyOf(mainKey), sub.constData(), 0, nullptr, win32::REG_OPTION_NON_VOLATILE,
                                         win32::KEY_WRITE, nullptr, &hKey, &disposition),
                  strings::RegistryWriteFailed);
            switch (lType) {
            case REG_SZ:
            case REG_EXPAND_SZ: {
                // A QByteArray keeps a NUL behind its data, so reading size() + 1 bytes below
                // stays inside the buffer; an empty text is written as one byte.
                const QByteArray text = win32::ToAnsi(Globals::ArgText(sValue));
                // The text with its terminating NUL.
                Check(win32::RegSetValueExA(hKey, name.constData(), 0, static_cast<win32::DWORD>(lType),
                                            reinterpret_cast<const win32::BYTE*>(text.constData()),
                                            static_cast<win32::DWORD>(text.size() + 1)),
                      strings::RegistryWriteFailed);
                break;
            }
            case REG_BINARY:
            case REG_DWORD: {
                const int32_t number = ToLong(sValue);
                Check(win32::RegSetValueExA(hKey, name.constData(), 0, static_cast<win32::DWORD>(lType),
                                            reinterpret_cast<const win32::BYTE*>(&number), sizeof(number)),
                      strings::RegistryWriteFailed);
                break;
            }
            // No system call is made here: -1 merely differs from ERROR_SUCCESS, so Check raises
            // with the text for an unsupported type.
            default: Check(-1, strings::RegistryTypeUnsupported); break;
            }
            Check(win32::RegCloseKey(hKey), strings::RegistryWriteFailed);
        },
        rlngErrNum, rstrErrDescr);
}

bool Registry::DeleteValue(int32_t mainKey, const QString& subKey, const QString& keyV, int32_t& rlngErrNum,
                           QString& rstrErrDescr)
{
    return Run([&] { DeleteIn(mainKey, subKey, keyV, win32::RegDeleteValueA); }, rlngErrNum, rstrErrDescr);
}

bool Registry::DeleteKey(int32_t mainKey, const QString& subKey, const QString& keyV, int32_t& rlngErrNum,
                         QString& rstrErrDescr)
{
    // RegDeleteKeyA refuses a key that still has subkeys, so a tree must be deleted from its
    // leaves upwards.
    return Run([&] { DeleteIn(mainKey, subKey, keyV, win32::RegDeleteKeyA); }, rlngErrNum, rstrErrDescr);
}
