#pragma once

#include <cstdint>
#include <limits>

namespace engine {

// When the frame loop next has work: a window sleeps until then or until an event, so an idle
// screen costs next to nothing. Read right after a tick, from the engine's clocks.
class WakeSchedule {
public:
    // The longest an idle screen sleeps, for anything that reads the clock in Update.
    static constexpr double kIdleSeconds = 1.0;

    // Real seconds after the last tick until something is due: 0 when the next frame has work
    // (a redraw, a tween, a held pointer, a posted completion, a scene load, a routine ready, a
    // button whose flag changed).
    static double SecondsUntilDue();
    // How long after the last tick the loop should tick again, at `frameSeconds` at the
    // quickest and kIdleSeconds at the latest.
    static double NextTickAfter(double frameSeconds);

    // Asks for a tick within `realSeconds`, for what polls a clock in Update or FixedUpdate
    // (a countdown on screen, an ad due to load). The soonest request holds until a tick at or
    // after it; one who polls asks again on each poll.
    static void WakeWithin(double realSeconds);
    static void Reset();

private:
    static inline double requestedAt_ = std::numeric_limits<double>::infinity();  // real time
    static inline std::int64_t requestFrame_ = 0;
};

}  // namespace engine
