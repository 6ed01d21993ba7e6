#pragma once
// Long arithmetic of the engine's positions and columns: a result outside 32 bits is an
// overflow (error 6), as in VB.
#include "vbrt/Error.h"

#include <cstdint>

namespace longarith {

inline int32_t Add32(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_add_overflow(a, b, &r))
        vb::RaiseRuntime(vb::rt::Overflow);
    return r;
}

inline int32_t Sub32(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r))
        vb::RaiseRuntime(vb::rt::Overflow);
    return r;
}

inline int32_t Mul32(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_mul_overflow(a, b, &r))
        vb::RaiseRuntime(vb::rt::Overflow);
    return r;
}

}  // namespace longarith
