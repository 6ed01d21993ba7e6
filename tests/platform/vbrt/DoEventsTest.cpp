// DoEvents runs what is waiting, deferred deletes included, without deleting an object that
// an outer handler still holds across a modal loop.
#include "vbrt/DoEvents.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if __has_include(<qpa/qwindowsysteminterface.h>)
#include <qpa/qwindowsysteminterface.h>
#define TROVEX_TEST_WINDOW_SYSTEM 1
#endif

#include <chrono>
#include <thread>

#include <unistd.h>

namespace {

// A few yields, after which nothing is left waiting: the next one starts from quiet, the
// case that DoEvents makes cheap.
void Settle()
{
    for (int n = 0; n < 3; ++n)
        vb::DoEvents();
}

TEST(DoEvents, OneCallDoesEachKindOfWorkThatWaits)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    edit->setFocus();
    Settle();
    bool done = false;
    const auto expectDone = [&](const char* what) {
        vb::DoEvents();
        EXPECT_TRUE(done) << what;
        done = false;
        Settle();
    };

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { done = true; });
    timer.start(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    expectDone("a timer that fell due since the last call");

    std::thread([&] {
        QMetaObject::invokeMethod(
            &window, [&] { done = true; }, Qt::QueuedConnection);
    }).join();
    expectDone("an event posted from another thread");

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        QSocketNotifier readable(fds[0], QSocketNotifier::Read);
        QObject::connect(&readable, &QSocketNotifier::activated, [&] {
            char c = 0;
            done = ::read(fds[0], &c, 1) == 1;
        });
        ASSERT_EQ(::write(fds[1], "x", 1), 1);
        expectDone("a socket with data to read");
    }
    ::close(fds[0]);
    ::close(fds[1]);

#ifdef TROVEX_TEST_WINDOW_SYSTEM
    // Input as the window system hands it over: queued, read at the next yield.
    QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QWindowSystemInterface::handleKeyEvent(handle, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(edit->text(), QString());
    vb::DoEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("a")) << "a key typed since the last call";
#endif
}

TEST(DoEvents, RunsPostedEventsAndDueTimers)
{
    int calls = 0;
    QObject context;
    QMetaObject::invokeMethod(
        &context, [&] { ++calls; }, Qt::QueuedConnection);
    QTimer::singleShot(0, &context, [&] { calls += 10; });
    EXPECT_EQ(calls, 0);
    vb::DoEvents();
    EXPECT_EQ(calls, 11);
}

TEST(DoEvents, DeletesWhatTheCallerReleased)
{
    QPointer<QObject> released = new QObject;
    released->deleteLater();
    vb::DoEvents();
    EXPECT_TRUE(released.isNull());

    // The same inside a handler of a running loop.
    QEventLoop loop;
    bool deletedInHandler = false;
    QTimer::singleShot(0, &loop, [&] {
        QPointer<QObject> inner = new QObject;
        inner->deleteLater();
        vb::DoEvents();
        deletedInHandler = inner.isNull();
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(deletedInHandler);
}

TEST(DoEvents, KeepsWhatAnOuterHandlerReleasedBeforeAModalLoop)
{
    QEventLoop outer;
    QPointer<QObject> held;
    bool aliveDuringModal = false, aliveAfterModal = false;
    QTimer::singleShot(0, &outer, [&] {
        held = new QObject;
        held->deleteLater();
        QEventLoop modal;  // a modal form shown by this handler
        QTimer::singleShot(0, &modal, [&] {
            vb::DoEvents();
            aliveDuringModal = !held.isNull();
            modal.quit();
        });
        modal.exec();
        aliveAfterModal = !held.isNull();
        QTimer::singleShot(0, &outer, [&] { outer.quit(); });
    });
    outer.exec();
    EXPECT_TRUE(aliveDuringModal);
    EXPECT_TRUE(aliveAfterModal);
    vb::DoEvents();
    EXPECT_TRUE(held.isNull());
}

}  // namespace
