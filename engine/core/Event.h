#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

struct EventSlotBase {
    bool connected = true;
    std::function<void()> detach;  // removes the slot from its event's list
};

}  // namespace detail

// A handle to one subscription. Copyable; disconnecting any copy ends the subscription.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::EventSlotBase> slot) : slot_(std::move(slot)) {}

    void Disconnect() {
        if (auto slot = slot_.lock()) {
            if (slot->connected) {
                slot->connected = false;
                if (slot->detach) {
                    auto detach = std::move(slot->detach);
                    detach();
                }
            }
        }
        slot_.reset();
    }
    bool IsConnected() const {
        auto slot = slot_.lock();
        return slot && slot->connected;
    }

private:
    std::weak_ptr<detail::EventSlotBase> slot_;
};

// Disconnects when it goes out of scope; components keep these so a destroyed component is never
// called back.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : connection_(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept
        : connection_(std::move(other.connection_)) {
        other.connection_ = {};
    }
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.Disconnect();
            connection_ = std::move(other.connection_);
            other.connection_ = {};
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.Disconnect(); }

    void Disconnect() { connection_.Disconnect(); }
    bool IsConnected() const { return connection_.IsConnected(); }

private:
    Connection connection_;
};

// The raising side of a notification (EnTT's sigh): it owns the handler list. Handlers are called
// synchronously, first subscribed first. Raising walks a snapshot of the list: a handler added
// during a raise is not called by it, and a handler removed during a raise is skipped if it has
// not run yet. Raising with no handler does nothing.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() : slots_(std::make_shared<std::vector<std::shared_ptr<Slot>>>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { Clear(); }

    [[nodiscard]] Connection Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        std::weak_ptr<std::vector<std::shared_ptr<Slot>>> list = slots_;
        Slot* raw = slot.get();
        slot->detach = [list, raw] {
            if (auto slots = list.lock()) {
                std::erase_if(*slots,
                              [raw](const std::shared_ptr<Slot>& s) { return s.get() == raw; });
            }
        };
        slots_->push_back(slot);
        return Connection(std::weak_ptr<detail::EventSlotBase>(slot));
    }

    void Unsubscribe(Connection& connection) { connection.Disconnect(); }

    void Raise(Args... args) const {
        if (slots_->empty()) {
            return;
        }
        const auto snapshot = *slots_;
        for (const auto& slot : snapshot) {
            if (slot->connected) {
                slot->handler(args...);
            }
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    bool HasListeners() const { return !slots_->empty(); }
    std::size_t ListenerCount() const { return slots_->size(); }
    void Clear() {
        for (auto& slot : *slots_) {
            slot->connected = false;
            slot->detach = nullptr;
        }
        slots_->clear();
    }

private:
    struct Slot : detail::EventSlotBase {
        Handler handler;
    };
    std::shared_ptr<std::vector<std::shared_ptr<Slot>>> slots_;
};

// The subscribing side of a Signal (EnTT's sink): whoever holds one can listen but not raise.
template <class... Args>
class Sink {
public:
    using Handler = typename Signal<Args...>::Handler;

    constexpr explicit Sink(Signal<Args...>& signal) : signal_(&signal) {}

    [[nodiscard]] Connection Subscribe(Handler handler) const {
        return signal_->Subscribe(std::move(handler));
    }
    void Unsubscribe(Connection& connection) const { connection.Disconnect(); }
    bool HasListeners() const { return signal_->HasListeners(); }
    std::size_t ListenerCount() const { return signal_->ListenerCount(); }

private:
    Signal<Args...>* signal_;
};

// A notification that only Owner raises, as a member of Owner (or of a type Owner may touch):
// everyone may subscribe through it, exactly as through a Sink, but Raise and Clear are Owner's.
template <class Owner, class... Args>
class Event {
public:
    using Handler = typename Signal<Args...>::Handler;

    [[nodiscard]] Connection Subscribe(Handler handler) {
        return signal_.Subscribe(std::move(handler));
    }
    void Unsubscribe(Connection& connection) { connection.Disconnect(); }
    bool HasListeners() const { return signal_.HasListeners(); }
    std::size_t ListenerCount() const { return signal_.ListenerCount(); }
    // A subscribe-only view to hand to code that should not hold the event itself.
    Sink<Args...> AsSink() { return Sink<Args...>(signal_); }

private:
    friend Owner;
    // Lets a test stand in for the owner; defined only in the tests' support code.
    friend struct EventTestAccess;

    void Raise(Args... args) const { signal_.Raise(std::forward<Args>(args)...); }
    void Clear() { signal_.Clear(); }

    Signal<Args...> signal_;
};

}  // namespace engine
