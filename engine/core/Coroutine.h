#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/AsyncResult.h"

namespace engine {

// Waits a routine can name. Every wait says which clock it counts on.
struct WaitForSeconds {
    double seconds;  // game time: slowed or stopped by Time::timeScale
};
struct WaitForSecondsRealtime {
    double seconds;  // real time
};
struct NextFrame {};

// A timed routine: a C++20 coroutine owned by one component (Component::StartCoroutine). It runs
// synchronously up to its first wait, then is resumed by the frame loop once per frame at most,
// after Update, when its wait is over. A routine resumes no earlier than the frame after the one
// it suspended in. Destroying the owner destroys the routine: nothing resumes into a dead object.
class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, GameTime, RealTime, NextFrame, Async, Child };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitUntil = 0;
        std::int64_t suspendedFrame = 0;
        std::shared_ptr<detail::AsyncFlag> asyncFlag;
        Handle child;  // a nested routine being awaited, owned here

        ~promise_type() {
            if (child) {
                child.destroy();
            }
        }

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };

        Suspend await_transform(WaitForSeconds wait);
        Suspend await_transform(WaitForSecondsRealtime wait);
        Suspend await_transform(NextFrame);

        template <class T>
        auto await_transform(const AsyncResult<T>& result) {
            struct Awaiter {
                promise_type* promise;
                AsyncResult<T> result;
                bool await_ready() const noexcept { return result.IsDone(); }
                void await_suspend(std::coroutine_handle<>) {
                    promise->Wait(WaitKind::Async, 0);
                    promise->asyncFlag = result.Flag();
                }
                const T& await_resume() const { return result.Value(); }
            };
            return Awaiter{this, result};
        }

        // `co_await Routine()` runs the nested routine to its end before going on.
        auto await_transform(Task&& nested) {
            struct Awaiter {
                promise_type* promise;
                Task nested;
                bool await_ready() const noexcept { return false; }
                bool await_suspend(std::coroutine_handle<>) {
                    if (nested.Step()) {
                        return false;  // finished at once: carry on without suspending
                    }
                    promise->Wait(WaitKind::Child, 0);
                    promise->child = std::exchange(nested.handle_, nullptr);
                    return true;
                }
                void await_resume() const noexcept {}
            };
            return Awaiter{this, std::move(nested)};
        }

        void Wait(WaitKind kind, double until);
        bool IsReady() const;
        double SecondsUntilReady() const;
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    // Resumes the routine if its wait is over. Returns true once it has finished.
    bool Step();
    bool Done() const { return !handle_ || handle_.done(); }
    bool Valid() const { return static_cast<bool>(handle_); }
    // Real seconds from the last frame until the routine can resume: 0 when it can at the next
    // frame, infinity when it waits on something that wakes the loop itself (a completion).
    double SecondsUntilReady() const;

private:
    explicit Task(Handle handle) : handle_(handle) {}
    void Destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = nullptr;
        }
    }
    static bool StepHandle(Handle handle);

    Handle handle_;
};

}  // namespace engine
