// vb::Event: order, by-reference arguments, and handlers that change the handler list or
// raise again while they run.
#include "vbrt/Event.h"

#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

using testsupport::ErrorOf;

namespace {

TEST(Event, RaisesInConnectionOrderWithReferenceArguments)
{
    vb::Event<int, bool&> taskStep;
    QStringList log;
    auto a = taskStep.Connect([&](int n, bool& cancel) { log << QStringLiteral("a%1%2").arg(n).arg(cancel); });
    auto b = taskStep.Connect([&](int, bool& cancel) {
        log << QStringLiteral("b");
        cancel = true;
    });
    auto c = taskStep.Connect([&](int, bool& cancel) { log << QStringLiteral("c%1").arg(cancel); });
    bool cancel = false;
    taskStep.Raise(7, cancel);
    EXPECT_EQ(log, QStringList({"a70", "b", "c1"}));
    EXPECT_TRUE(cancel);  // the raiser sees what a handler set
}

TEST(Event, DroppedConnectionsDisconnect)
{
    vb::Event<> ev;
    int calls = 0;
    {
        auto scoped = ev.Connect([&] { ++calls; });
        ev.Raise();
        EXPECT_EQ(ev.HandlerCount(), 1u);
    }
    ev.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ev.HandlerCount(), 0u);

    auto first = ev.Connect([&] { ++calls; });
    vb::Connection moved = std::move(first);
    EXPECT_FALSE(first.Connected());
    EXPECT_TRUE(moved.Connected());
    ev.Raise();
    EXPECT_EQ(calls, 2);
    moved = ev.Connect([&] { calls += 100; });  // assigning drops the old connection
    ev.Raise();
    EXPECT_EQ(calls, 102);
    EXPECT_EQ(ev.HandlerCount(), 1u);
}

TEST(Event, HandlerDisconnectsItselfAndALaterHandler)
{
    vb::Event<> ev;
    QStringList log;
    vb::Connection a, b, c;
    a = ev.Connect([&] {
        log << "a";
        a.Disconnect();  // itself
        c.Disconnect();  // one that has not run yet in this raise
    });
    b = ev.Connect([&] { log << "b"; });
    c = ev.Connect([&] { log << "c"; });
    ev.Raise();
    EXPECT_EQ(log, QStringList({"a", "b"}));
    log.clear();
    ev.Raise();
    EXPECT_EQ(log, QStringList({"b"}));
    EXPECT_EQ(ev.HandlerCount(), 1u);
}

TEST(Event, HandlerConnectedDuringARaiseRunsFromTheNextRaise)
{
    vb::Event<> ev;
    QStringList log;
    std::vector<vb::Connection> added;
    auto a = ev.Connect([&] {
        log << "a";
        if (added.empty())
            added.push_back(ev.Connect([&] { log << "new"; }));
    });
    ev.Raise();
    EXPECT_EQ(log, QStringList({"a"}));
    log.clear();
    ev.Raise();
    EXPECT_EQ(log, QStringList({"a", "new"}));
}

TEST(Event, HandlerRaisesAgainWhileRunning)
{
    vb::Event<int> ev;
    QStringList log;
    vb::Connection b;
    auto a = ev.Connect([&](int depth) {
        log << QStringLiteral("a%1").arg(depth);
        if (depth < 2)
            ev.Raise(depth + 1);
        if (depth == 1)
            b.Disconnect();  // the outer raise must not call b afterwards
    });
    b = ev.Connect([&](int depth) { log << QStringLiteral("b%1").arg(depth); });
    ev.Raise(0);
    // Depth 2 runs a and b; depth 1 drops b after its inner raise; depth 0 no longer calls b.
    EXPECT_EQ(log, QStringList({"a0", "a1", "a2", "b2"}));
}

TEST(Event, PublisherDestroyedByAHandler)
{
    auto publisher = std::make_unique<vb::Event<>>();
    QStringList log;
    auto a = publisher->Connect([&] {
        log << "a";
        publisher.reset();
    });
    auto b = publisher->Connect([&] { log << "b"; });
    publisher->Raise();
    EXPECT_EQ(log, QStringList({"a"}));  // a dead publisher calls no one else
    EXPECT_FALSE(publisher);
    a.Disconnect();  // disconnecting from a dead event is harmless
    EXPECT_FALSE(a.Connected());
}

TEST(Event, AnErrorInAHandlerReachesTheRaiser)
{
    vb::Event<> ev;
    bool laterCalled = false;
    auto a = ev.Connect([] { vb::Err().Raise(5, QStringLiteral("Handler")); });
    auto b = ev.Connect([&] { laterCalled = true; });
    EXPECT_EQ(ErrorOf([&] { ev.Raise(); }), 5);
    EXPECT_FALSE(laterCalled);
}

}  // namespace
