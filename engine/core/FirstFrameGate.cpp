/*
 * Blocks callers of Wait on a condition variable while one process-wide flag is closed, up to a
 * time limit.
 */
#include "engine/core/FirstFrameGate.h"

#include <condition_variable>
#include <mutex>

namespace engine {

namespace {

struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool closed = false;
};

Gate& TheGate() {
    static Gate gate;
    return gate;
}

}  // namespace

void FirstFrameGate::Close() {
    std::lock_guard lock(TheGate().mutex);
    TheGate().closed = true;
}

void FirstFrameGate::Open() {
    {
        // Changing the flag under the mutex keeps a waiter from missing the notification between
        // its check and its sleep.
        std::lock_guard lock(TheGate().mutex);
        TheGate().closed = false;
    }
    TheGate().opened.notify_all();
}

void FirstFrameGate::Wait() {
    std::unique_lock lock(TheGate().mutex);
    TheGate().opened.wait_for(lock, kLongestWait, [] { return !TheGate().closed; });
}

}  // namespace engine
