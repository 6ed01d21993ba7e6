#pragma once
// Keeps an error across clean-up code that may clear or change the current error, and raises
// it again afterwards:
//
//     ErrBuffer buf;  buf.Save();  EndTask();  buf.Raise();
#include "core/support/ObjStat.h"

#include <QString>

#include <cstdint>

class ErrBuffer {
    ObjStatEntry mobjStat{"ErrBuffer"};

public:
    // Copies the current error: description, help context, help file, number, source and the
    // last system error code.
    void Save();
    // Raises the kept error (the last system error code is only kept).
    [[noreturn]] void Raise();

    const QString& Description() const { return mstrDescription; }
    int32_t HelpContext() const { return mlngHelpContext; }
    const QString& HelpFile() const { return mstrHelpFile; }
    int32_t Number() const { return mlngNumber; }
    const QString& Source() const { return mstrSource; }
    int32_t LastDllError() const { return mlngLastDllError; }

private:
    QString mstrDescription;
    int32_t mlngHelpContext = 0;
    QString mstrHelpFile;
    int32_t mlngNumber = 0;
    QString mstrSource;
    int32_t mlngLastDllError = 0;
};
