/*
 * Collects closures from any thread under one mutex and runs them in batches on the thread that
 * calls Drain. The queue, hook and mutex are function-local statics, created on first use. Neither
 * work nor the hook runs with the mutex held.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {

std::mutex& MainThreadQueue::Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::function<void()>>& MainThreadQueue::Pending() {
    static std::vector<std::function<void()>> pending;
    return pending;
}

std::function<void()>& MainThreadQueue::WakeHook() {
    static std::function<void()> hook;
    return hook;
}

void MainThreadQueue::Post(std::function<void()> work) {
    std::function<void()> wake;
    {
        std::lock_guard lock(Mutex());
        Pending().push_back(std::move(work));
        wake = WakeHook();
    }
    if (wake) {
        wake();
    }
}

void MainThreadQueue::SetWakeHook(std::function<void()> hook) {
    std::lock_guard lock(Mutex());
    WakeHook() = std::move(hook);
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(Mutex());
        // The swap empties the shared list in one step, so running work can Post again, and a
        // Clear from then on cannot cancel this batch.
        batch.swap(Pending());
    }
    for (auto& work : batch) {
        work();
    }
}

bool MainThreadQueue::HasPending() {
    std::lock_guard lock(Mutex());
    return !Pending().empty();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(Mutex());
    Pending().clear();
}

}  // namespace engine
