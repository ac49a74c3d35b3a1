#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread, run on the main thread when the frame loop drains the queue.
// Background completions (HTTP, services) come back through here, so game state is only ever
// touched from the main thread.
class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far, in posting order. Work posted while draining runs next time.
    static void Drain();
    static bool HasPending();
    static void Clear();
    // Called after every Post, on the posting thread, so a sleeping frame loop wakes at once.
    // Set by the window before any background work starts; empty removes it.
    static void SetWakeHook(std::function<void()> hook);

private:
    static std::mutex& Mutex();
    static std::vector<std::function<void()>>& Pending();
    static std::function<void()>& WakeHook();
};

}  // namespace engine
