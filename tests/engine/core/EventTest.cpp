/*
 * Checks how signals call their listeners and how subscriptions end. Handlers append to a local
 * vector or counter, so the tests can compare who was called, in what order and how often.
 * Subscribe returns a connection whose copies share one subscription; a scoped connection also
 * ends it on destruction or when another is assigned to it. The last part checks that an Event can
 * be raised by its owner alone, while others subscribe to it directly or through a Sink.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Signal, DeliversInSubscriptionOrder) {
    Signal<int> event;
    std::vector<std::string> order;
    auto a = event.Subscribe([&](int v) { order.push_back("a" + std::to_string(v)); });
    auto b = event.Subscribe([&](int v) { order.push_back("b" + std::to_string(v)); });
    auto c = event.Subscribe([&](int v) { order.push_back("c" + std::to_string(v)); });
    event.Raise(1);
    event.Unsubscribe(b);
    event.Raise(2);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(Signal, RaisingWithNoListenerDoesNothing) {
    Signal<> event;
    EXPECT_FALSE(event.HasListeners());
    event.Raise();
    auto connection = event.Subscribe([] {});
    connection.Disconnect();
    EXPECT_FALSE(event.HasListeners());
    event.Raise();
}

TEST(Signal, RaiseWalksASnapshot) {
    Signal<> event;
    std::vector<std::string> order;
    // Both are declared before the first handler, which captures them by reference and uses them
    // while the raise is under way.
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
    // With first and second disconnected, only the handler added during the previous raise is left
    // to be called.
    event.Raise();
    EXPECT_EQ(order, (std::vector<std::string>{"added"}));
}

TEST(Signal, ScopedConnectionDisconnectsWhenItEnds) {
    Signal<int> event;
    int calls = 0;
    {
        ScopedConnection scoped = event.Subscribe([&](int) { ++calls; });
        event.Raise(0);
    }
    event.Raise(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Signal, AMoveAssignedScopedConnectionDropsItsOldSubscription) {
    Signal<int> event;
    std::vector<std::string> order;
    ScopedConnection scoped = event.Subscribe([&](int) { order.push_back("old"); });
    // The right side subscribes before the assignment drops the old handler, so for a moment there
    // are two listeners; afterwards one remains.
    scoped = event.Subscribe([&](int) { order.push_back("new"); });
    event.Raise(0);
    EXPECT_EQ(order, std::vector<std::string>{"new"});
    EXPECT_EQ(event.ListenerCount(), 1u);

    // The subscription goes over to moved, so disconnecting the emptied scoped changes nothing and
    // the next raise still logs "new".
    ScopedConnection moved = std::move(scoped);
    EXPECT_FALSE(scoped.IsConnected()) << "a moved-from connection holds nothing";
    scoped.Disconnect();
    event.Raise(0);
    EXPECT_EQ(order, (std::vector<std::string>{"new", "new"}));
}

TEST(Signal, DisconnectingAnyCopyOfAConnectionEndsTheSubscription) {
    Signal<> event;
    int calls = 0;
    Connection original = event.Subscribe([&] { ++calls; });
    Connection copy = original;
    copy.Disconnect();
    EXPECT_FALSE(original.IsConnected());
    event.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Signal, ConnectionOutlivingItsEventIsHarmless) {
    Connection connection;
    {
        Signal<> event;
        connection = event.Subscribe([] {});
    }
    EXPECT_FALSE(connection.IsConnected());
    connection.Disconnect();
}

// An owner with an event that only it raises, as the game's controllers have.
class Owner {
public:
    Event<Owner, int> changed;
    void Change(int value) { changed.Raise(value); }
};

// True if code outside the class may call Raise with an int. Access counts here: a Raise that
// exists but is not accessible makes the concept false instead of breaking the build, which lets
// the assertions below test for it.
template <class T>
concept RaisableFromOutside = requires(T& t) {
    t.Raise(1);
};

static_assert(RaisableFromOutside<Signal<int>>, "the signal's holder raises it");
static_assert(!RaisableFromOutside<Event<Owner, int>>, "only the owner raises an event");
static_assert(!RaisableFromOutside<Sink<int>>, "a sink only subscribes");

TEST(Event, OnlyTheOwnerRaisesEveryoneSubscribesThroughTheSameMember) {
    Owner owner;
    std::vector<int> seen;
    ScopedConnection direct = owner.changed.Subscribe([&](int v) { seen.push_back(v); });
    Sink<int> sink = owner.changed.AsSink();
    // Both subscriptions end up in the same listener list, so one Change(4) gives 4 from the
    // direct handler and then 40 from this one.
    ScopedConnection viaSink = sink.Subscribe([&](int v) { seen.push_back(v * 10); });
    EXPECT_EQ(sink.ListenerCount(), 2u);
    owner.Change(4);
    EXPECT_EQ(seen, (std::vector<int>{4, 40}));
    viaSink.Disconnect();
    owner.Change(5);
    EXPECT_EQ(seen, (std::vector<int>{4, 40, 5}));
}

}  // namespace
}  // namespace engine
