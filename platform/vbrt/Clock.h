#pragma once
// VB's clock functions: Now, Date, Time, Timer. They read the local wall clock, to the
// second as VB does, unless a test has put a clock of its own in its place.
#include <QDateTime>

#include <functional>

namespace vb {

// The current date and time, whole seconds.
QDateTime Now();
// Today at midnight.
QDateTime Date();
// The current time of day on VB's zero day (30 December 1899).
QDateTime Time();
// Seconds since midnight, with the clock's fraction.
double Timer();

// Test seam: every clock function reads `clock` instead of the system clock (an empty
// function restores the system clock). Whatever the clock gives, Now still drops the
// milliseconds.
void SetClockForTesting(std::function<QDateTime()> clock);

}  // namespace vb
