#include "engine/platform/web/FrameStepper.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Redraw.h"

namespace engine {

FrameStepper::Outcome FrameStepper::Step(double nowSeconds, const std::function<void()>& draw) {
    if (Application::IsPaused() || Application::QuitRequested()) {
        return Outcome::Skipped;
    }
    // The first frame ticks as a frame of its own length.
    const double elapsed = lastTick_ ? nowSeconds - *lastTick_ : kFrameSeconds;
    if (elapsed < kFrameSeconds - kEarlySeconds) {
        return Outcome::Skipped;
    }
    lastTick_ = nowSeconds;
    ++tickCount_;
    Engine::Tick(elapsed);
    if (!Redraw::Take()) {
        return Outcome::Ticked;
    }
    draw();
    ++drawCount_;
    return Outcome::Drew;
}

}  // namespace engine
