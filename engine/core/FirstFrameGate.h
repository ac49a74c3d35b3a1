#pragma once

#include <chrono>

namespace engine {

// Lets background work that the first frame does not need (loading the sound and network
// libraries, opening the sound device) wait until that frame is on screen: loading libraries
// takes the process's loader lock, and the main thread stalled on it while it built and drew
// the first frame. A window closes the gate when it opens and opens it after its first present;
// without a window (headless, tests) it stays open. Thread-safe.
class FirstFrameGate {
public:
    static constexpr std::chrono::milliseconds kLongestWait{2000};

    static void Close();
    static void Open();
    // Returns once the gate is open, or after kLongestWait (a window that never draws must not
    // keep the game silent and offline).
    static void Wait();
};

}  // namespace engine
