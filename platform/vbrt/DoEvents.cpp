#include "vbrt/DoEvents.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>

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

// Counts the passes of the dispatcher that runs this thread (each pass begins with its awake
// signal), so that DoEvents knows whether the last pass was its own. Only its own passes take
// everything: another one may have excluded user input, which then stays queued (the X
// connection keeps it aside) without waking the dispatcher again.
class PassCounter {
public:
    ~PassCounter() { QObject::disconnect(m_connection); }

    // Whether no pass began since the last MarkOwn().
    bool LastPassOwn(QAbstractEventDispatcher* dispatcher)
    {
        if (m_dispatcher != dispatcher)
            Attach(dispatcher);
        return m_passes == m_own;
    }
    void MarkOwn() { m_own = m_passes; }
    quint64 Passes() const { return m_passes; }

private:
    void Attach(QAbstractEventDispatcher* dispatcher)
    {
        QObject::disconnect(m_connection);
        m_dispatcher = dispatcher;
        m_connection =
            QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [this] { ++m_passes; });
        m_own = m_passes - 1;  // nothing known of the passes before
    }

    QPointer<QAbstractEventDispatcher> m_dispatcher;
    QMetaObject::Connection m_connection;
    quint64 m_passes = 0;
    quint64 m_own = 0;
};

thread_local PassCounter tPasses;

// A full pass; it counts as the last pass of DoEvents' own when no other pass began inside it.
void FullPass()
{
    const quint64 before = tPasses.Passes();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (tPasses.Passes() == before + 1)
        tPasses.MarkOwn();
}

// A pass on Qt's Unix dispatcher, or false when another dispatcher runs this thread. A pass
// starts with the posted events; when nothing else waits after them and no other pass ran
// since the last of its own, the rest of the pass is skipped.
bool UnixPass(QAbstractEventDispatcher* dispatcher)
{
    QEventDispatcherUNIXPrivate* d = UnixDispatcher(dispatcher);
    if (!d)
        return false;
    const bool lastPassOwn = tPasses.LastPassOwn(dispatcher);
    emit dispatcher->awake();
    tPasses.MarkOwn();
    QCoreApplication::sendPostedEvents();
    if (!lastPassOwn || !tPasses.LastPassOwn(dispatcher) || !NothingElseWaiting(*d))
        FullPass();
    return true;
}
#else
bool UnixPass(QAbstractEventDispatcher*)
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
    if (!dispatcher || !UnixPass(dispatcher))
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Qt runs a deferred delete asked for at the caller's own level only on explicit
    // request; deletes asked for by an outer handler before a nested loop started are at
    // another level and stay, whatever is requested here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace vb
