#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class GameObject;

// Starts tweens and advances them in the frame loop (after routines).
class TweenManager {
public:
    static Tween Move(GameObject* target, Vec3 to, float duration);
    static Tween LocalMove(GameObject* target, Vec3 to, float duration);
    static Tween AnchorPos(GameObject* target, Vec2 to, float duration);
    static Tween Scale(GameObject* target, Vec3 to, float duration);
    static Tween Rotate(GameObject* target, float degrees, float duration);
    // The alpha of a canvas group, on its object.
    static Tween Fade(CanvasGroup* group, float to, float duration);
    // Ends every tween of `target`.
    static int Kill(GameObject* target, Tween::KillMode mode = Tween::KillMode::Stop);

    static void Update(float gameDelta, float realDelta);
    static std::size_t ActiveCount();
    static void Clear();

    static Vec3 Read(const GameObject& target, TweenProperty property);
    static void Write(GameObject& target, TweenProperty property, Vec3 value);

private:
    static Tween Start(GameObject* target, TweenProperty property, Vec3 to, float duration);
    static void Advance(Tween::State& state, float delta);
    static inline std::vector<std::shared_ptr<Tween::State>> tweens_;
};

}  // namespace engine
