#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

namespace engine {

class GameObject;

// Alpha: the object's CanvasGroup (x only); an object without one has nothing to fade.
enum class TweenProperty { Position, LocalPosition, AnchoredPosition, Scale, Rotation, Alpha };
enum class LoopType { Restart, Yoyo };
enum class TweenClock { GameTime, RealTime };

// A handle to one running animation of an object's transform. The start value is taken when the
// tween starts (after its delay), so tweens chain naturally. The target is held weakly: a
// destroyed target silently ends the tween.
class Tween {
public:
    struct State {
        Ref<GameObject> target;
        TweenProperty property = TweenProperty::LocalPosition;
        Vec3 from{};
        Vec3 to{};
        float delay = 0;
        float duration = 0;
        Ease ease = Ease::OutQuad;
        int loops = 1;  // -1: forever
        LoopType loopType = LoopType::Restart;
        TweenClock clock = TweenClock::GameTime;
        bool snapping = false;
        std::function<void()> onStart;
        std::function<void()> onComplete;
        float elapsed = 0;
        int completedLoops = 0;
        bool started = false;
        bool killed = false;
        bool completed = false;
    };

    Tween() = default;
    explicit Tween(std::shared_ptr<State> state) : state_(std::move(state)) {}

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetClock(TweenClock clock);
    Tween& SetSnapping(bool snapping);
    // Runs once when the delay is over, just before the first step.
    Tween& OnStart(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween where it is, or first jumps to its end value when `complete` says so.
    enum class KillMode { Stop, Complete };
    void Kill(KillMode mode = KillMode::Stop);
    bool IsActive() const;
    bool IsComplete() const { return state_ && state_->completed; }

    const std::shared_ptr<State>& state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
