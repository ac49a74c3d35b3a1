#include "engine/platform/web/FrameStepper.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Redraw.h"
#include "engine/core/WakeSchedule.h"

namespace engine {

FrameStepper::Outcome FrameStepper::Step(double nowSeconds, const std::function<void()>& draw) {
    if (Application::IsPaused() || Application::QuitRequested()) {
        idleSeconds_ = kFrameSeconds;  // time away is no planned pause
        return Outcome::Skipped;
    }
    if (lastTick_ && nowSeconds + kEarlySeconds < nextDue_) {
        return Outcome::Skipped;
    }
    // The first frame ticks as a frame of its own length.
    const double elapsed = lastTick_ ? nowSeconds - *lastTick_ : kFrameSeconds;
    lastTick_ = nowSeconds;
    // Due times step by a 60th, so ticks average 60 a second whatever the display's rate; a
    // device that fell behind (or a page back from the background) starts afresh, not in a burst.
    nextDue_ += kFrameSeconds;
    if (nextDue_ < nowSeconds) {
        nextDue_ = nowSeconds + kFrameSeconds;
    }
    ++tickCount_;
    // A scene loaded at the end of the tick draws on the next, once it has started; its redraw
    // stays asked, so the next tick is a frame away.
    if (Engine::Tick(elapsed, idleSeconds_) || !Redraw::Take()) {
        idleSeconds_ = WakeSchedule::NextTickAfter(kFrameSeconds);
        return Outcome::Ticked;
    }
    draw();
    ++drawCount_;
    idleSeconds_ = kFrameSeconds;  // what moves goes on moving
    return Outcome::Drew;
}

}  // namespace engine
