#pragma once
// The few VB functions the search core computes its positions and line pieces with: Long
// arithmetic (a result outside 32 bits is an overflow, error 6) and Left and Mid (a negative
// length or a start below 1 is an invalid argument; a start past the end gives the empty
// text).
#include "vbrt/Error.h"

#include <QString>

#include <cstdint>

namespace vbfn {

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

inline QString Left(const QString& s, int32_t length)
{
    if (length < 0)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    return s.left(length);
}

inline QString Mid(const QString& s, int32_t start)
{
    if (start < 1)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    return start > s.size() ? QString() : s.mid(start - 1);
}

inline QString Mid(const QString& s, int32_t start, int32_t length)
{
    if (start < 1 || length < 0)
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall);
    return start > s.size() ? QString() : s.mid(start - 1, length);
}

}  // namespace vbfn
