#pragma once

namespace engine {

// When the frame loop next has work: a window sleeps until then or until an event, so an idle
// screen costs next to nothing. Read right after a tick, from the engine's clocks.
class WakeSchedule {
public:
    // The longest an idle screen sleeps, for anything that reads the clock in Update.
    static constexpr double kIdleSeconds = 1.0;

    // Real seconds after the last tick until something is due: 0 when the next frame has work
    // (a redraw, a tween, a held pointer, a posted completion, a scene load, a routine ready).
    static double SecondsUntilDue();
    // How long after the last tick the loop should tick again, at `frameSeconds` at the
    // quickest and kIdleSeconds at the latest.
    static double NextTickAfter(double frameSeconds);
};

}  // namespace engine
