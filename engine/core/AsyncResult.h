#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// The readiness part of an asynchronous result, shared with the routine scheduler so a routine
// awaiting it can be woken without knowing the value type.
struct AsyncFlag {
    bool done = false;
};

template <class T>
struct AsyncState : AsyncFlag {
    std::optional<T> value;
    std::vector<std::function<void(const T&)>> continuations;
};

}  // namespace detail

// A value that arrives later, always completed on the main thread. A routine can `co_await` it;
// plain code can attach a continuation with Then.
template <class T>
class AsyncResult {
public:
    AsyncResult() : state_(std::make_shared<detail::AsyncState<T>>()) {}

    bool IsDone() const { return state_->done; }
    const T& Value() const { return *state_->value; }

    // Runs `continuation` with the value: at once when already done, otherwise on completion.
    void Then(std::function<void(const T&)> continuation) const {
        if (state_->done) {
            continuation(*state_->value);
        } else {
            state_->continuations.push_back(std::move(continuation));
        }
    }

    // Main thread only. A second completion is ignored.
    void Complete(T value) const {
        if (state_->done) {
            return;
        }
        state_->value = std::move(value);
        state_->done = true;
        auto continuations = std::move(state_->continuations);
        state_->continuations.clear();
        for (auto& continuation : continuations) {
            continuation(*state_->value);
        }
    }

    std::shared_ptr<detail::AsyncFlag> Flag() const { return state_; }

private:
    std::shared_ptr<detail::AsyncState<T>> state_;
};

}  // namespace engine
