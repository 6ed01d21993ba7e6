#include "vbrt/DoEvents.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

#if TROVEX_DISPATCHER_STATE
#include <private/qeventdispatcher_unix_p.h>
#include <qpa/qwindowsysteminterface.h>
#endif

namespace vb {

namespace {

#if TROVEX_DISPATCHER_STATE
// The state of Qt's Unix dispatcher when it runs this thread, or nothing.
QEventDispatcherUNIXPrivate* UnixDispatcher(QAbstractEventDispatcher* dispatcher)
{
    auto* unixDispatcher = qobject_cast<QEventDispatcherUNIX*>(dispatcher);
    return unixDispatcher ? static_cast<QEventDispatcherUNIXPrivate*>(QObjectPrivate::get(unixDispatcher)) : nullptr;
}

// Whether a pass of the dispatcher, made now, would find nothing to do beyond the posted
// events: its poll would return at once with nothing (no socket notifier to watch, and the
// wake-up pipe not signalled since the dispatcher last read it: no event was posted from
// any thread, the X connection's reader thread brought no input, no window-system event
// was queued, no interrupt), no timer is due and no window-system event waits. The poll is
// a system call and most of the cost of a pass; this check makes none.
bool NothingElseWaiting(QEventDispatcherUNIXPrivate& d)
{
    if (d.threadPipe.wakeUps.loadAcquire() != 0 || !d.socketNotifiers.isEmpty())
        return false;
    timespec wait{};
    if (d.timerList.timerWait(wait) && wait.tv_sec == 0 && wait.tv_nsec == 0)
        return false;
    return QWindowSystemInterface::windowSystemEventsQueued() == 0;
}
#else
struct QEventDispatcherUNIXPrivate;

QEventDispatcherUNIXPrivate* UnixDispatcher(QAbstractEventDispatcher*)
{
    return nullptr;
}

bool NothingElseWaiting(QEventDispatcherUNIXPrivate&)
{
    return false;
}
#endif

}  // namespace

void UseUnixEventDispatcher()
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
}

void DoEvents()
{
    if (!QCoreApplication::instance())
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    if (QEventDispatcherUNIXPrivate* d = UnixDispatcher(dispatcher)) {
        // A pass starts with the posted events; when nothing else waits after them, the
        // rest of the pass is skipped.
        emit dispatcher->awake();
        QCoreApplication::sendPostedEvents();
        if (!NothingElseWaiting(*d))
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Qt runs a deferred delete asked for at the caller's own level only on explicit
    // request; deletes asked for by an outer handler before a nested loop started are at
    // another level and stay, whatever is requested here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace vb
