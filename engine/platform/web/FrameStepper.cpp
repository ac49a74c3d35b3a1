#include "engine/platform/web/FrameStepper.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Redraw.h"

namespace engine {

FrameStepper::Outcome FrameStepper::Step(double nowSeconds, const std::function<void()>& draw) {
    if (Application::IsPaused() || Application::QuitRequested()) {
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
    // A scene loaded at the end of the tick draws on the next, once it has started.
    if (Engine::Tick(elapsed) || !Redraw::Take()) {
        return Outcome::Ticked;
    }
    draw();
    ++drawCount_;
    return Outcome::Drew;
}

}  // namespace engine
