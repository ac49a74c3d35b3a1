/*
 * Keeps a shared list of tween states and moves each one forward once per frame. The public
 * starters pack their target value into a Vec3 and go through Start, which queues the state.
 * Update then calls Advance, which waits out the delay, reads the start value, works out the loop
 * and eased progress, and writes the result to the object. Ended states stay in the list, marked
 * by flags, until the end of Update.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Vec3 TweenManager::Read(const GameObject& target, TweenProperty property) {
    const RectTransform& t = target.transform();
    switch (property) {
        case TweenProperty::Position:
            return t.position();
        case TweenProperty::LocalPosition:
            return t.localPosition();
        case TweenProperty::AnchoredPosition:
            return {t.anchoredPosition().x, t.anchoredPosition().y, 0};
        case TweenProperty::Scale:
            return t.localScale();
        case TweenProperty::Rotation:
            // Single-number properties travel in x; Write unpacks them the same way.
            return {t.localRotation(), 0, 0};
        case TweenProperty::Alpha: {
            const auto* group = target.GetComponent<CanvasGroup>();
            return {group ? group->alpha() : 1.f, 0, 0};
        }
    }
    return {};
}

void TweenManager::Write(GameObject& target, TweenProperty property, Vec3 value) {
    RectTransform& t = target.transform();
    switch (property) {
        case TweenProperty::Position:
            t.SetPosition(value);
            break;
        case TweenProperty::LocalPosition:
            t.SetLocalPosition(value);
            break;
        case TweenProperty::AnchoredPosition:
            t.SetAnchoredPosition({value.x, value.y});
            break;
        case TweenProperty::Scale:
            t.SetLocalScale(value);
            break;
        case TweenProperty::Rotation:
            t.SetLocalRotation(value.x);
            break;
        case TweenProperty::Alpha:
            if (auto* group = target.GetComponent<CanvasGroup>()) {
                group->SetAlpha(value.x);
            }
            break;
    }
}

Tween TweenManager::Start(GameObject* target, TweenProperty property, Vec3 to, float duration) {
    auto state = std::make_shared<Tween::State>();
    state->target = target;
    state->property = property;
    state->to = to;
    state->duration = std::max(0.f, duration);
    // A null target yields a handle that is already killed and never queued, so callers can still
    // chain setters on it.
    if (!target) {
        state->killed = true;
        return Tween(state);
    }
    tweens_.push_back(state);
    return Tween(state);
}

Tween TweenManager::Move(GameObject* target, Vec3 to, float duration) {
    return Start(target, TweenProperty::Position, to, duration);
}
Tween TweenManager::LocalMove(GameObject* target, Vec3 to, float duration) {
    return Start(target, TweenProperty::LocalPosition, to, duration);
}
Tween TweenManager::AnchorPos(GameObject* target, Vec2 to, float duration) {
    return Start(target, TweenProperty::AnchoredPosition, {to.x, to.y, 0}, duration);
}
Tween TweenManager::Scale(GameObject* target, Vec3 to, float duration) {
    return Start(target, TweenProperty::Scale, to, duration);
}
Tween TweenManager::Rotate(GameObject* target, float degrees, float duration) {
    return Start(target, TweenProperty::Rotation, {degrees, 0, 0}, duration);
}

Tween TweenManager::Fade(CanvasGroup* group, float to, float duration) {
    return Start(group ? &group->gameObject() : nullptr, TweenProperty::Alpha, {to, 0, 0},
                 duration);
}

// Returns how many tweens it ended. They are only marked here, not erased, so the list keeps its
// shape while it is being walked.
int TweenManager::Kill(GameObject* target, Tween::KillMode mode) {
    int killed = 0;
    for (auto& state : tweens_) {
        if (state->target.get() == target && !state->killed && !state->completed) {
            Tween(state).Kill(mode);
            ++killed;
        }
    }
    return killed;
}

void TweenManager::Advance(Tween::State& state, float delta) {
    GameObject* target = state.target.get();
    if (!target) {
        state.killed = true;
        return;
    }
    if (!state.started) {
        state.delay -= delta;
        if (state.delay > 0) {
            return;
        }
        // With 0.1 s of delay left and a 0.25 s frame, delay becomes -0.15 and the tween starts
        // 0.15 s in.
        delta = -state.delay;  // the part of this frame after the delay ran out
        state.delay = 0;
        state.started = true;
        // Read before onStart runs, so a move made by that callback does not change the start
        // value.
        state.from = Read(*target, state.property);
        if (state.onStart) {
            auto callback = std::move(state.onStart);
            callback();
            // The callback may have destroyed the object, which would leave the raw target pointer
            // dangling.
            if (state.killed || !state.target) {
                return;  // the callback ended it
            }
        }
    }
    state.elapsed += delta;
    bool finished = false;
    if (state.duration <= 0) {
        // With a finite count, a zero-length tween finishes all its loops in one step; the count
        // still decides where a Yoyo ends.
        state.completedLoops = state.loops < 0 ? 1 : state.loops;
        finished = state.loops >= 0;
        state.elapsed = 0;
    }
    // One long frame can span several loops: elapsed 2.5 with duration 1 and endless loops adds 2
    // completed loops and leaves 0.5.
    while (!finished && state.elapsed >= state.duration) {
        ++state.completedLoops;
        if (state.loops >= 0 && state.completedLoops >= state.loops) {
            finished = true;
            break;
        }
        state.elapsed -= state.duration;
    }
    float progress;
    // Odd-numbered completed legs mean the current one runs from the end value back to the start.
    bool backwards = state.loopType == LoopType::Yoyo && state.completedLoops % 2 == 1;
    if (finished) {
        // Yoyo loops end where they began after an even number of legs.
        backwards = false;
        progress = (state.loopType == LoopType::Yoyo && state.completedLoops % 2 == 0) ? 0.f : 1.f;
    } else {
        const float t = state.duration > 0 ? state.elapsed / state.duration : 1.f;
        progress = Easing::Evaluate(state.ease, backwards ? 1 - t : t);
    }
    // The last step uses the stored end value itself, so neither easing nor interpolation can
    // leave a rounding error.
    Vec3 value =
        finished ? (progress == 0 ? state.from : state.to) : Lerp(state.from, state.to, progress);
    if (state.snapping) {
        value = {std::round(value.x), std::round(value.y), std::round(value.z)};
    }
    Write(*target, state.property, value);
    if (finished) {
        // Set after the final write and before the callback, so onComplete sees the object at its
        // end value and the tween as complete.
        state.completed = true;
        if (state.onComplete) {
            auto callback = std::move(state.onComplete);
            callback();
        }
    }
}

void TweenManager::Update(float gameDelta, float realDelta) {
    if (tweens_.empty()) {
        return;
    }
    // Tweens started by a completion callback wait for the next frame.
    const auto running = tweens_;
    // Walking a copy lets callbacks start or clear tweens without invalidating the loop, and its
    // shared pointers keep each state alive meanwhile.
    for (const auto& state : running) {
        // An earlier tween's callback in this same pass may have killed this one.
        if (!state->killed && !state->completed) {
            Advance(*state, state->clock == TweenClock::GameTime ? gameDelta : realDelta);
        }
    }
    std::erase_if(tweens_, [](const auto& s) { return s->killed || s->completed; });
    Redraw::Request();
}

// Counts by flags because killed tweens remain in the list until the next Update.
std::size_t TweenManager::ActiveCount() {
    return std::count_if(tweens_.begin(), tweens_.end(),
                         [](const auto& s) { return !s->killed && !s->completed; });
}

// Writes no end values and runs no callbacks.
void TweenManager::Clear() {
    tweens_.clear();
}

}  // namespace engine
