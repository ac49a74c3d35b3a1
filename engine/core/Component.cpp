/*
 * Carries a component's enabled state and its routines. A new routine takes its first step at once
 * and, if it has to wait, is kept for StepCoroutines to resume. While that loop runs, stepping_ is
 * set and changes to routines_ are put off until it ends, because the loop is still using the
 * list.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"

namespace engine {

RectTransform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    // Read before enabled_ changes, as the result depends on it.
    const bool wasLive = isActiveAndEnabled();
    enabled_ = enabled;
    // With the object inactive or Awake still to come, only the flag changes.
    if (!gameObject_->activeInHierarchy() || !awoken_) {
        return;
    }
    if (enabled && !wasLive) {
        OnEnable();
    } else if (!enabled && wasLive) {
        OnDisable();
        StopAllCoroutines();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::StartCoroutine(Task routine) {
    if (IsDestroyPending() || !routine.Valid()) {
        return;
    }
    if (routine.Step()) {
        return;  // finished without waiting
    }
    // Growing routines_ here could move the routine that is running now, so the new one waits in a
    // second list.
    if (stepping_) {
        startedWhileStepping_.push_back(std::move(routine));
    } else {
        routines_.push_back(std::move(routine));
    }
    if (gameObject_) {
        gameObject_->world().HoldRoutines(this);
    }
}

void Component::StopAllCoroutines() {
    if (stepping_) {
        // A routine may be the caller: free them once it has suspended.
        stopRequested_ = true;
        startedWhileStepping_.clear();
        return;
    }
    routines_.clear();
    startedWhileStepping_.clear();
}

double Component::SecondsUntilRoutineDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto* list : {&routines_, &startedWhileStepping_}) {
        for (const Task& routine : *list) {
            soonest = std::min(soonest, routine.SecondsUntilReady());
        }
    }
    return soonest;
}

void Component::StepCoroutines() {
    if (routines_.empty()) {
        return;
    }
    stepping_ = true;
    for (std::size_t i = 0; i < routines_.size() && !stopRequested_; ++i) {
        routines_[i].Step();
    }
    stepping_ = false;
    // A routine asked for a stop during the loop; all have suspended by now and can be freed.
    if (stopRequested_) {
        stopRequested_ = false;
        routines_.clear();
        startedWhileStepping_.clear();
        return;
    }
    std::erase_if(routines_, [](const Task& task) { return task.Done(); });
    // New routines join after the loop, so the pass that started them does not step them a second
    // time.
    for (auto& routine : startedWhileStepping_) {
        routines_.push_back(std::move(routine));
    }
    startedWhileStepping_.clear();
}

}  // namespace engine
