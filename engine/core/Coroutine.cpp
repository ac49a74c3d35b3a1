/*
 * A suspended routine records what it waits for in its promise, and the stepping code polls that
 * record to decide whether to resume the coroutine. The await_transform overloads here fill the
 * record through Wait just before suspension; Step reads it back through IsReady, descending first
 * into a nested routine. SecondsUntilReady reads the same record to estimate how long the caller
 * may sleep.
 */
#include "engine/core/Coroutine.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Logging instead of rethrowing lets the coroutine reach its final suspend point, so a failed
// routine counts as done and a parent awaiting it carries on.
void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error(std::string("routine ended by an exception: ") + error.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

void Task::promise_type::Wait(WaitKind kind, double until) {
    waitKind = kind;
    waitUntil = until;
    suspendedFrame = Time::frameCount;
    asyncFlag.reset();
}

Task::promise_type::Suspend Task::promise_type::await_transform(WaitForSeconds wait) {
    Wait(WaitKind::GameTime, Time::time + wait.seconds);
    return {};
}

Task::promise_type::Suspend Task::promise_type::await_transform(WaitForSecondsRealtime wait) {
    Wait(WaitKind::RealTime, Time::realtimeSinceStartup + wait.seconds);
    return {};
}

Task::promise_type::Suspend Task::promise_type::await_transform(NextFrame) {
    Wait(WaitKind::NextFrame, 0);
    return {};
}

bool Task::promise_type::IsReady() const {
    if (waitKind == WaitKind::None) {
        return true;
    }
    // Holds even for a wait of zero seconds: one begun in frame 10 is ready in frame 11 at the
    // earliest.
    if (Time::frameCount <= suspendedFrame) {
        return false;
    }
    switch (waitKind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        // A little slack so 120 frames of 1/60 s count as the 2 s they are.
        case WaitKind::GameTime:
            return Time::time + 1e-9 >= waitUntil;
        case WaitKind::RealTime:
            return Time::realtimeSinceStartup + 1e-9 >= waitUntil;
        case WaitKind::Async:
            return asyncFlag && asyncFlag->done;
        case WaitKind::Child:
            return false;
    }
    return false;
}

double Task::promise_type::SecondsUntilReady() const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (waitKind == WaitKind::Child) {
        return child ? child.promise().SecondsUntilReady() : 0;
    }
    if (waitKind == WaitKind::None || Time::frameCount <= suspendedFrame || IsReady()) {
        return 0;
    }
    switch (waitKind) {
        case WaitKind::GameTime: {
            if (Time::timeScale <= 0) {
                return kNever;  // stopped game time: only a change of scale, from an event, wakes
            }
            // Converts game seconds to real ones: 1 s left at a scale of 0.5 takes 2 s.
            return (waitUntil - Time::time) / Time::timeScale;
        }
        case WaitKind::RealTime:
            return waitUntil - Time::realtimeSinceStartup;
        case WaitKind::Async:
            return kNever;
        default:
            return 0;
    }
}

double Task::SecondsUntilReady() const {
    if (!handle_ || handle_.done()) {
        return std::numeric_limits<double>::infinity();
    }
    return std::max(0.0, handle_.promise().SecondsUntilReady());
}

bool Task::StepHandle(Handle handle) {
    if (handle.done()) {
        return true;
    }
    promise_type& promise = handle.promise();
    // The innermost routine moves first; when it ends, its parent resumes in the same call.
    if (promise.waitKind == WaitKind::Child) {
        if (!StepHandle(promise.child)) {
            return false;
        }
        promise.child.destroy();
        // Cleared so the promise's destructor does not destroy the nested frame a second time.
        promise.child = nullptr;
        promise.waitKind = WaitKind::None;
    } else if (!promise.IsReady()) {
        return false;
    }
    // Cleared before resuming, because the body may record its next wait during resume.
    promise.waitKind = WaitKind::None;
    handle.resume();
    return handle.done();
}

bool Task::Step() {
    return !handle_ || StepHandle(handle_);
}

}  // namespace engine
