#pragma once

#include <atomic>

namespace engine {

// Set by anything that changes what the screen shows; the window redraws only when it is set,
// so an idle screen costs next to nothing.
class Redraw {
public:
    static void Request() { requested_.store(true, std::memory_order_relaxed); }
    static bool Take() { return requested_.exchange(false, std::memory_order_relaxed); }
    static bool IsRequested() { return requested_.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<bool> requested_{true};
};

}  // namespace engine
