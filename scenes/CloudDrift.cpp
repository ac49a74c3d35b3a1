/*
 * Restarts both tweens whenever the component is enabled, killing the old ones first so that two
 * never pull at the same object.
 */
#include "scenes/CloudDrift.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace scenes {

namespace {

// Must stay even, or the cloud would finish 24 above its start.
constexpr int kLoops = 4;  // yoyo halves: up, down, up, down
constexpr float kHalf = CloudDrift::kSeconds / kLoops;

}  // namespace

void CloudDrift::OnEnable() {
    if (engine::GameObject* object = cloud.get()) {
        engine::TweenManager::Kill(object);
        const engine::Vec2 at = object->transform().anchoredPosition();
        engine::TweenManager::AnchorPos(object, {at.x, at.y + 24}, kHalf)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(kLoops, engine::LoopType::Yoyo);
    }
    if (engine::GameObject* object = character.get()) {
        engine::TweenManager::Kill(object);
        object->transform().SetLocalScale({1, 1, 1});
        // Half the time and twice the loops: 8 * 0.25 s also fills the two seconds.
        engine::TweenManager::Scale(object, {1.08f, 0.94f, 1}, kHalf / 2)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(kLoops * 2, engine::LoopType::Yoyo);
    }
}

}  // namespace scenes
