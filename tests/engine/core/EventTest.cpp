#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Event, DeliversInSubscriptionOrder) {
    Event<int> event;
    std::vector<std::string> order;
    auto a = event.Subscribe([&](int v) { order.push_back("a" + std::to_string(v)); });
    auto b = event.Subscribe([&](int v) { order.push_back("b" + std::to_string(v)); });
    auto c = event.Subscribe([&](int v) { order.push_back("c" + std::to_string(v)); });
    event.Raise(1);
    event.Unsubscribe(b);
    event.Raise(2);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(Event, RaisingWithNoListenerDoesNothing) {
    Event<> event;
    EXPECT_FALSE(event.HasListeners());
    event.Raise();
    auto connection = event.Subscribe([] {});
    connection.Disconnect();
    EXPECT_FALSE(event.HasListeners());
    event.Raise();
}

TEST(Event, RaiseWalksASnapshot) {
    Event<> event;
    std::vector<std::string> order;
    Connection second;
    Connection added;
    auto first = event.Subscribe([&] {
        order.push_back("first");
        // Added during a raise: not called by it. Removed during a raise: skipped.
        added = event.Subscribe([&] { order.push_back("added"); });
        second.Disconnect();
    });
    second = event.Subscribe([&] { order.push_back("second"); });
    event.Raise();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    order.clear();
    first.Disconnect();
    event.Raise();
    EXPECT_EQ(order, (std::vector<std::string>{"added"}));
}

TEST(Event, ScopedConnectionDisconnectsWhenItEnds) {
    Event<int> event;
    int calls = 0;
    {
        ScopedConnection scoped = event.Subscribe([&](int) { ++calls; });
        event.Raise(0);
    }
    event.Raise(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, AMoveAssignedScopedConnectionDropsItsOldSubscription) {
    Event<int> event;
    std::vector<std::string> order;
    ScopedConnection scoped = event.Subscribe([&](int) { order.push_back("old"); });
    scoped = event.Subscribe([&](int) { order.push_back("new"); });
    event.Raise(0);
    EXPECT_EQ(order, std::vector<std::string>{"new"});
    EXPECT_EQ(event.ListenerCount(), 1u);

    ScopedConnection moved = std::move(scoped);
    EXPECT_FALSE(scoped.IsConnected()) << "a moved-from connection holds nothing";
    scoped.Disconnect();
    event.Raise(0);
    EXPECT_EQ(order, (std::vector<std::string>{"new", "new"}));
}

TEST(Event, DisconnectingAnyCopyOfAConnectionEndsTheSubscription) {
    Event<> event;
    int calls = 0;
    Connection original = event.Subscribe([&] { ++calls; });
    Connection copy = original;
    copy.Disconnect();
    EXPECT_FALSE(original.IsConnected());
    event.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, ConnectionOutlivingItsEventIsHarmless) {
    Connection connection;
    {
        Event<> event;
        connection = event.Subscribe([] {});
    }
    EXPECT_FALSE(connection.IsConnected());
    connection.Disconnect();
}

}  // namespace
}  // namespace engine
