#pragma once
// Waiting for another process of a test: polls a condition until it holds, giving up after
// half a minute (a process that never gets there has failed, however slow the machine).
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace testsupport {

inline bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > 30000)
            return false;
        QThread::msleep(2);
    }
    return true;
}

}  // namespace testsupport
