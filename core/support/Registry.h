#pragma once
// Reads, writes and deletes registry values and keys through the ANSI registry functions.
// No operation raises: each answers true on success (and clears the current error), or false
// with the error's number and description in rlngErrNum and rstrErrDescr. A failing system call
// is the error 0x80040001 with text RegistryReadFailed (GetValue), RegistryWriteFailed
// (SetValue), RegistryTypeUnsupported (a type SetValue cannot write) or RegistryDeleteFailed
// (DeleteValue, DeleteKey) of the current language.
#include "core/support/ObjStat.h"

#include <QString>
#include <QVariant>

#include <cstdint>

class Registry {
    ObjStatEntry mobjStat{"Registry"};

public:
    // Value types.
    static constexpr int32_t REG_SZ = 1;
    static constexpr int32_t REG_EXPAND_SZ = 2;
    static constexpr int32_t REG_BINARY = 3;
    static constexpr int32_t REG_DWORD = 4;

    // mainKey: an open key or a root (HKEY_CURRENT_USER is 0x80000001, as a 32-bit value).
    // Text values come back as QString (at most 254 characters for type 1), types 3 and 4 as
    // a 32-bit integer; other types leave sValue as it was.
    bool GetValue(int32_t mainKey, const QString& subKey, const QString& keyV, QVariant& sValue, int32_t& rlngErrNum,
                  QString& rstrErrDescr);
    // Creates the key when needed and writes the value: types 1 and 2 as text, 3 and 4 as the
    // value converted to a 32-bit integer.
    bool SetValue(int32_t mainKey, const QString& subKey, const QString& keyV, int32_t lType, const QVariant& sValue,
                  int32_t& rlngErrNum, QString& rstrErrDescr);
    bool DeleteValue(int32_t mainKey, const QString& subKey, const QString& keyV, int32_t& rlngErrNum,
                     QString& rstrErrDescr);
    // Deletes the subkey keyV of subKey.
    bool DeleteKey(int32_t mainKey, const QString& subKey, const QString& keyV, int32_t& rlngErrNum,
                   QString& rstrErrDescr);
};
