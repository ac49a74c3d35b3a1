#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

namespace engine {

class CanvasGroup;
class GameObject;

// How a popup comes and goes: activated, it fades in through its object's canvas group while
// `scaled` (its card, or the object itself) grows from `scaleFrom` to full size; hidden through
// Hide, it fades and shrinks the same way before it is deactivated. While it leaves it lets
// touches through and its buttons do nothing. The object needs a CanvasGroup for the fade.
class Appear : public Component {
public:
    float seconds = 0.18f;
    float scaleFrom = 0.9f;
    Ease easeIn = Ease::OutBack;
    Ease easeOut = Ease::InQuad;
    Ref<GameObject> scaled;

    // Activates `object` (its entrance plays). SetActive(true) does the same: one still leaving
    // is deactivated first, so what runs on activation runs again.
    static void Show(GameObject* object);
    // Takes `object` out with its exit, then deactivates it; at once when it has no Appear.
    static void Hide(GameObject* object);
    static void SetShown(GameObject* object, bool shown);
    bool IsLeaving() const { return leaving_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnActivatedAgain() override;

private:
    GameObject* Scaled() const;
    void Enter();
    void Leave();

    bool leaving_ = false;
};

}  // namespace engine
