#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

// The frame loop of a page: the browser calls Step once per animation frame, at the display's
// rate, and Step never waits. The engine ticks 60 times a second as in the window: ticks fall due
// every 60th of a second, so a faster display (75, 120, 144 Hz) lets some animation frames pass
// without one, and a slower device ticks every frame. A tick draws only when a redraw was
// requested, and nothing ticks while the application is paused (a hidden tab). The time between
// ticks goes to Engine::Tick as it was, so the game keeps the real pace.
//
// After a tick that drew nothing, IdleSeconds says how long the page may stop asking for frames
// (WakeSchedule: until a routine, timer or tween is due, at most a second); the tick after such a
// pause takes it as planned, so game time keeps up with it.
class FrameStepper {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // Animation frames come a little early or late; a frame this much before its tick is due
    // still takes it, so a 60 Hz display never skips one.
    static constexpr double kEarlySeconds = 0.004;

    enum class Outcome { Skipped, Ticked, Drew };

    // `nowSeconds` is the animation frame's time; `draw` draws the world and presents it.
    Outcome Step(double nowSeconds, const std::function<void()>& draw);

    // Seconds from the last tick until the next one is due: a frame's while something is drawn,
    // longer when nothing is.
    double IdleSeconds() const { return idleSeconds_; }

    std::uint64_t TickCount() const { return tickCount_; }
    std::uint64_t DrawCount() const { return drawCount_; }

private:
    std::optional<double> lastTick_;
    double nextDue_ = 0;
    std::uint64_t tickCount_ = 0;
    std::uint64_t drawCount_ = 0;
    double idleSeconds_ = kFrameSeconds;
};

}  // namespace engine
