#include "engine/core/WakeSchedule.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Redraw.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace engine {

double WakeSchedule::SecondsUntilDue() {
    if (Application::IsPaused()) {
        return kIdleSeconds;  // a paused game ticks nothing; only events matter
    }
    if (Redraw::IsRequested() || TweenManager::ActiveCount() > 0 || EventSystem::IsPressed() ||
        MainThreadQueue::HasPending() || SceneManager::HasPendingLoad()) {
        return 0;
    }
    double soonest = kIdleSeconds;
    for (const auto& object : World::Current().Objects()) {
        for (const auto& component : object->components()) {
            if (component->RunningCoroutineCount() > 0) {
                soonest = std::min(soonest, component->SecondsUntilRoutineDue());
                if (soonest <= 0) {
                    return 0;
                }
            }
        }
    }
    return soonest;
}

double WakeSchedule::NextTickAfter(double frameSeconds) {
    return std::clamp(SecondsUntilDue(), frameSeconds, std::max(frameSeconds, kIdleSeconds));
}

}  // namespace engine
