#pragma once
// The VB error number that `body` raises, 0 when it raises none.
#include "vbrt/Error.h"

#include <functional>

inline int32_t ErrorNumberOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}
