#pragma once
// Errors of the host's object model: the runtime's numbers and texts, with a detail that
// says what was wrong, and the source "VBIDE".
#include "vbrt/Error.h"

namespace host {

[[noreturn]] inline void RaiseHostError(int32_t number, const QString& detail)
{
    vb::RaiseRuntime(number, detail, QStringLiteral("VBIDE"));
}

}  // namespace host
