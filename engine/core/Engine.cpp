/*
 * Drives one frame from measured real time: it advances the shared Time clocks first, then runs
 * the world's phases against them, and reports whether a scene was loaded. Pause and Quit pass
 * their change to both Application and the current World, and Reset clears the engine's shared
 * state, including the fixed-step time left over between ticks.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WakeSchedule.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PicturePrefetch.h"

namespace engine {

bool Engine::Tick(double realDeltaSeconds, double plannedSeconds) {
    const double real = std::max(0.0, realDeltaSeconds);
    // A 2 s frame planned as 0.5 s counts as 0.5 s; unplanned, it counts as a third of a second.
    const double delta = std::min(real, std::max(kMaxDeltaTime, plannedSeconds));
    Time::realtimeSinceStartup += real;
    Time::unscaledDeltaTime = static_cast<float>(delta);
    Time::unscaledTime += delta;
    const double scaled = delta * std::max(0.f, Time::timeScale);
    Time::deltaTime = static_cast<float>(scaled);
    Time::time += scaled;
    ++Time::frameCount;

    World& world = World::Current();
    MainThreadQueue::Drain();
    world.RunStarts();

    // Time short of a full step carries over: from zero, with 0.02 s steps, 0.05 s runs two and
    // leaves 0.01 s.
    fixedAccumulator_ += scaled;
    const double fixed = Time::fixedDeltaTime;
    while (fixed > 0 && fixedAccumulator_ + 1e-9 >= fixed) {
        fixedAccumulator_ -= fixed;
        Time::fixedTime += fixed;
        world.RunFixedUpdate();
    }

    world.RunUpdate();
    world.RunRoutines();
    TweenManager::Update(Time::deltaTime, Time::unscaledDeltaTime);
    world.RunLateUpdate();
    Button::SettleChanges();
    world.FlushDestroyed();
    return SceneManager::ProcessPendingLoad();
}

void Engine::Pause(bool paused) {
    if (Application::IsPaused() == paused) {
        return;
    }
    // Set first, so pause handlers already see the new state.
    Application::SetPaused(paused);
    World::Current().NotifyPause(paused);
}

void Engine::Quit() {
    World::Current().NotifyQuit();
    Application::Quit();
}

void Engine::Reset() {
    SceneManager::Reset();
    TweenManager::Clear();
    PicturePrefetch::Clear();
    MainThreadQueue::Clear();
    EventSystem::Cancel();
    Button::ForgetChanges();
    Time::Reset();
    WakeSchedule::Reset();
    Application::SetPaused(false);
    Application::ResetQuit();
    fixedAccumulator_ = 0;
}

}  // namespace engine
