#pragma once
// VB's checked conversion functions: CInt, CLng, CDbl, CBool, CStr, CDate.
//
// Rules, as VB applies them:
//   - Numbers to Integer (int16_t) or Long (int32_t) round half to even (CInt(2.5) = 2,
//     CInt(3.5) = 4, CInt(-2.5) = -2); a result outside the type's range raises 6 (Overflow).
//   - Boolean to number: True is -1, False is 0. Number to Boolean: 0 is False, anything
//     else True.
//   - Text to number: blanks around the number are allowed; an optional sign; digits with
//     the user's regional decimal separator and, in the whole part, its group separator
//     (CDbl("1.234,5") is 1234.5 under German settings, and "1.5" reads as 15 there, as in
//     VB); an optional exponent (E or D, with optional sign). Text that is no number (the
//     empty text included) raises 13 (Type mismatch); a number too large for Double raises 6.
//   - &H (hexadecimal) and &O or & (octal) text: the digits are read as an unsigned value
//     of the target's width and then taken as two's complement, as VB reads such text:
//     CInt("&HFFFF") is -1, CLng("&HFFFF") is 65535, CLng("&HFFFFFFFF") is -1. CDbl and
//     CBool read such text 32 bits wide, like CLng. A type suffix fixes the width as it does
//     for a literal in code: "&HFFFF%" is an Integer (-1 everywhere), "&HFFFF&" a Long
//     (65535; CInt of it overflows). More digits than the width holds raise 6.
//   - Text to Boolean: "True" or "False" in any letter case (blanks around allowed), or any
//     text that converts to a number. Other text raises 13.
//   - CStr of a number: the shortest text VB gives, with up to 15 significant digits for a
//     Double (7 for a Single), the regional decimal separator, no group separators, and the
//     exponent form ("1E+20", "1.5E-07") for very large or very small values. CStr of a
//     Boolean: "True" or "False".
//   - An enumeration value converts as its number.
//
// Dates. A VB Date is a QDateTime in local time; an invalid (default-constructed) QDateTime
// counts as VB's zero date, 30 December 1899 at midnight. Valid years are 100 to 9999.
//   - CStr(date): the regional short date, then a blank and the regional long time unless
//     the time is exactly midnight; a date whose day is the zero day (a time value such as
//     CDate("15:04:05")) gives the time alone. The short date always shows four year digits
//     (a regional "M/d/yy" shows as "M/d/yyyy"), and the time zone that Qt's long time
//     format carries is left out, so that the text reads back to the same value. In the few
//     regions whose own forms Qt cannot read back (native digits, some AM/PM texts), the
//     forms are ISO 8601's instead: "2026-12-26 15:04:05".
//   - CDate(text): reads that form back (date and time, date alone, time alone), and also
//     the regional short time, ISO 8601 ("2026-12-26", "2026-12-26 15:04:05",
//     "2026-12-26T15:04:05") and 24-hour or AM/PM times (the regional AM/PM texts or the
//     English ones, in any letter case). Runs of blanks count as one. A two-digit year
//     means 1930 to 2029. A date alone is at midnight; a time alone is on the zero day.
//     Text that is no date raises 13.
//   - CDbl(date) / CDate(double): VB's serial date, days since the zero day with the time
//     of day as the fraction (whose sign is ignored before the zero day). A serial number
//     outside the valid years raises 6.
#include "vbrt/Error.h"

#include <QDateTime>
#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace vb {

template <class T>
concept Arithmetic = std::is_arithmetic_v<T>;

namespace detail {
// Half to even, the rounding of CInt and CLng.
double RoundHalfEven(double value);
// Text to number under the regional settings. `hexBits` is the width (16 or 32) in which
// &H and &O text is read when it carries no type suffix.
double ParseNumber(const QString& text, int hexBits);

template <class R>
R ToIntegral(double value)
{
    if (!std::isfinite(value))
        RaiseRuntime(rt::Overflow);
    double r = RoundHalfEven(value);
    if (r < static_cast<double>(std::numeric_limits<R>::min()) ||
        r > static_cast<double>(std::numeric_limits<R>::max()))
        RaiseRuntime(rt::Overflow);
    return static_cast<R>(r);
}

template <class R, Arithmetic T>
R ToIntegral(T value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return value ? R(-1) : R(0);
    } else if constexpr (std::is_integral_v<T>) {
        if (!std::in_range<R>(value))
            RaiseRuntime(rt::Overflow);
        return static_cast<R>(value);
    } else {
        return ToIntegral<R>(static_cast<double>(value));
    }
}
}  // namespace detail

// ---- Integer (16-bit) ----
int16_t CInt(const QString& text);
int16_t CInt(const QDateTime& date);
template <Arithmetic T>
int16_t CInt(T value)
{
    return detail::ToIntegral<int16_t>(value);
}

// ---- Long (32-bit) ----
int32_t CLng(const QString& text);
int32_t CLng(const QDateTime& date);
template <Arithmetic T>
int32_t CLng(T value)
{
    return detail::ToIntegral<int32_t>(value);
}

// ---- Double ----
double CDbl(const QString& text);
double CDbl(const QDateTime& date);
template <Arithmetic T>
double CDbl(T value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? -1.0 : 0.0;
    else
        return static_cast<double>(value);
}

// ---- Boolean ----
bool CBool(const QString& text);
template <Arithmetic T>
bool CBool(T value)
{
    return value != T(0);
}

// ---- String ----
QString CStr(double value);
QString CStr(float value);
QString CStr(const QDateTime& date);
inline QString CStr(const QString& text)
{
    return text;
}
template <Arithmetic T>
QString CStr(T value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? QStringLiteral("True") : QStringLiteral("False");
    else if constexpr (std::is_integral_v<T>)
        return QString::number(value);
    else
        return CStr(static_cast<double>(value));
}

// ---- Enumerations convert as their value ----
template <class T>
concept Enumeration = std::is_enum_v<T>;
template <Enumeration T>
int16_t CInt(T value)
{
    return CInt(static_cast<std::underlying_type_t<T>>(value));
}
template <Enumeration T>
int32_t CLng(T value)
{
    return CLng(static_cast<std::underlying_type_t<T>>(value));
}
template <Enumeration T>
double CDbl(T value)
{
    return CDbl(static_cast<std::underlying_type_t<T>>(value));
}
template <Enumeration T>
bool CBool(T value)
{
    return CBool(static_cast<std::underlying_type_t<T>>(value));
}
template <Enumeration T>
QString CStr(T value)
{
    return CStr(static_cast<std::underlying_type_t<T>>(value));
}

// ---- Date ----
QDateTime CDate(const QString& text);
QDateTime CDate(double serial);
inline QDateTime CDate(const QDateTime& date)
{
    return date;
}

// VB's zero date, 30 December 1899 at midnight.
QDateTime ZeroDate();
// The serial number of a date, and the date of a serial number (raises 6 out of range).
double ToSerialDate(const QDateTime& date);
QDateTime FromSerialDate(double serial);

}  // namespace vb
