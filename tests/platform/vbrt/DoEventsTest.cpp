// DoEvents runs what is waiting, deferred deletes included, without deleting an object that
// an outer handler still holds across a modal loop.
#include "vbrt/DoEvents.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace {

TEST(DoEvents, RunsPostedEventsAndDueTimers)
{
    int calls = 0;
    QObject context;
    QMetaObject::invokeMethod(&context, [&] { ++calls; }, Qt::QueuedConnection);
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
