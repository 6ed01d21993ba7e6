#pragma once
// The error reporter of every handler: shows the current error in the UI language (ShowErr),
// formats it (GetErrStr) and raises the system's own errors with the source "VBTrovex".
#include "core/addin/Globals.h"
#include "core/support/ObjStat.h"

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>

class ErrorManager {
    ObjStatEntry mobjStat{"ErrorManager"};

public:
    // Shows the current error in a modal box (OK only, no icon, the application title):
    // nothing for 0, for the user's cancel (0x80040201) and for the file dialog's cancel
    // (32755). The current error stays as it is. Fails when the texts cannot be read.
    void ShowErr();
    // The three lines: text ErrorLabel and the number, text ErrorDescriptionLabel and the
    // description, text ErrorSourceLabel and the source, joined by CR LF.
    QString GetErrStr();
    // Raises error e with the source "VBTrovex" and msg as its description, where "%0", "%1",
    // ... are replaced, from the first argument to the last, by the arguments' texts.
    [[noreturn]] void Raise(int32_t e, const QString& msg, const QVariantList& args = {});
    template <class A0, class... A>
    [[noreturn]] void Raise(int32_t e, const QString& msg, const A0& a0, const A&... rest)
    {
        Raise(e, msg, QVariantList{Globals::ToVariant(a0), Globals::ToVariant(rest)...});
    }
    // Raises the current error again (number, source, description, help file and context);
    // does nothing when there is none.
    void RaiseAgain();
};

// The handlers that catch every error and show it: runs body; an error is set in Err and shown
// through the global ErrorManager's ShowErr. An error of ShowErr itself goes to the caller.
void ShowingErrors(const std::function<void()>& body);
