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

// A notification with handlers called synchronously, first subscribed first. Raising walks a
// snapshot of the list: a handler added during a raise is not called by it, and a handler removed
// during a raise is skipped if it has not run yet. Raising with no handler does nothing.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : slots_(std::make_shared<std::vector<std::shared_ptr<Slot>>>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        for (auto& slot : *slots_) {
            slot->connected = false;
            slot->detach = nullptr;
        }
    }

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

}  // namespace engine
