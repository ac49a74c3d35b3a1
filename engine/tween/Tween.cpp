/*
 * Edits and ends a tween through the State its handle shares with the manager's list, so a change
 * is seen at the next advance. Setters do nothing on an empty handle and return it for chaining.
 * Kill only marks the state; TweenManager::Update removes it later.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween& Tween::SetDelay(float seconds) {
    if (state_) {
        state_->delay = seconds;
    }
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    if (state_) {
        state_->ease = ease;
    }
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (state_) {
        // Zero becomes one pass; a negative count stays and means endless.
        state_->loops = loops == 0 ? 1 : loops;
        state_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetClock(TweenClock clock) {
    if (state_) {
        state_->clock = clock;
    }
    return *this;
}
Tween& Tween::SetSnapping(bool snapping) {
    if (state_) {
        state_->snapping = snapping;
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
    if (state_) {
        state_->onStart = std::move(callback);
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) {
        state_->onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill(KillMode mode) {
    if (!state_ || state_->killed || state_->completed) {
        return;
    }
    if (mode == KillMode::Complete) {
        if (GameObject* target = state_->target.get()) {
            const bool endsAtStart =
                state_->loopType == LoopType::Yoyo && state_->loops > 0 && state_->loops % 2 == 0;
            // Before the start, from has not been read yet, so take the current value for a Yoyo
            // that ends where it began.
            if (!state_->started) {
                state_->from = TweenManager::Read(*target, state_->property);
            }
            TweenManager::Write(*target, state_->property, endsAtStart ? state_->from : state_->to);
        }
    }
    // Leaves completed false, so onComplete does not run, even with KillMode::Complete.
    state_->killed = true;
}

bool Tween::IsActive() const {
    return state_ && !state_->killed && !state_->completed;
}

}  // namespace engine
