/*
 * Derives VB's four clock functions from a single reading point, which asks the test clock if one
 * is set and the system clock otherwise.
 */
#include "vbrt/Clock.h"

#include "vbrt/Conversions.h"

#include <QMutex>

namespace vb {
namespace {

QMutex& ClockMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<QDateTime()>& TestClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime Read()
{
    std::function<QDateTime()> clock;
    {
        // The clock is copied under the lock but called after its release, so a test clock may
        // itself call SetClockForTesting without a deadlock.
        QMutexLocker lock(&ClockMutex());
        clock = TestClock();
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

}  // namespace

QDateTime Now()
{
    // Date and time come from one reading, so they cannot fall on different sides of midnight.
    QDateTime now = Read();
    QTime t = now.time();
    return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()));
}

QDateTime Date()
{
    return QDateTime(Read().date(), QTime(0, 0));
}

QDateTime Time()
{
    QTime t = Read().time();
    return QDateTime(ZeroDate().date(), QTime(t.hour(), t.minute(), t.second()));
}

double Timer()
{
    return Read().time().msecsSinceStartOfDay() / 1000.0;
}

void SetClockForTesting(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&ClockMutex());
    TestClock() = std::move(clock);
}

}  // namespace vb
