#pragma once
// What trovex-regsvr does, like regsvr32: "trovex-regsvr [/u] [/s] <library>" loads the library
// and calls its DllRegisterServer (or, with /u, DllUnregisterServer), then says how it went.
// Exit codes: 0 done, 1 wrong arguments, 3 the library could not be loaded or lacks the entry
// point, 5 the entry point answered a failure.
#include <QString>
#include <QStringList>

namespace ide {

class RegSvr {
public:
    struct Result {
        int exitCode = 0;
        QString message;
        bool silent = false;  // /s: the message is for the log only
    };

    static Result Run(const QStringList& arguments);
    static QString Usage();
};

}  // namespace ide
