/*
 * Works out how long the frame loop may sleep: not at all when work is waiting, otherwise until
 * the soonest of a requested tick, a routine or the idle limit. The one stored request is the
 * soonest asked for, along with the frame that asked.
 */
#include "engine/core/WakeSchedule.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Redraw.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace engine {

double WakeSchedule::SecondsUntilDue() {
    if (Application::IsPaused()) {
        return kIdleSeconds;  // a paused game ticks nothing; only events matter
    }
    if (Redraw::IsRequested() || TweenManager::ActiveCount() > 0 || EventSystem::IsPressed() ||
        MainThreadQueue::HasPending() || SceneManager::HasPendingLoad() ||
        Button::ChangesPending()) {
        return 0;
    }
    double soonest = kIdleSeconds;
    if (requestedAt_ < std::numeric_limits<double>::infinity()) {
        const double left = requestedAt_ - Time::realtimeSinceStartup;
        // A request made in the current frame counts even with no time left, so WakeWithin(0)
        // gives 0 here; after a later frame it has been served.
        if (left > 0 || requestFrame_ == Time::frameCount) {
            soonest = std::min(soonest, std::max(0.0, left));
        } else {
            requestedAt_ = std::numeric_limits<double>::infinity();  // a tick came after it
        }
    }
    return std::max(0.0, std::min(soonest, World::Current().SecondsUntilRoutineDue()));
}

void WakeSchedule::WakeWithin(double realSeconds) {
    const double now = Time::realtimeSinceStartup;
    const double at = now + std::max(0.0, realSeconds);
    // A served request must not block a new, later one, though its time is smaller.
    const bool live = requestedAt_ > now || requestFrame_ == Time::frameCount;
    if (at < requestedAt_ || !live) {
        requestedAt_ = at;
        requestFrame_ = Time::frameCount;
    }
}

void WakeSchedule::Reset() {
    requestedAt_ = std::numeric_limits<double>::infinity();
    requestFrame_ = 0;
}

double WakeSchedule::NextTickAfter(double frameSeconds) {
    // The upper bound is raised to frameSeconds because std::clamp needs low <= high.
    return std::clamp(SecondsUntilDue(), frameSeconds, std::max(frameSeconds, kIdleSeconds));
}

}  // namespace engine
