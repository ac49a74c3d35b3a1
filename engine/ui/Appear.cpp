/*
 * Plays an object's entrance on activation and its exit before deactivation, as a scale tween plus
 * an alpha tween when there is a canvas group. OnEnable sets the starting look and calls Enter;
 * Hide calls Leave, whose scale tween deactivates the object when it completes, and OnDisable then
 * puts back the resting look. leaving_ ties these together: Enter and OnDisable clear it, so a
 * completed exit acts only if it is still wanted.
 */
#include "engine/ui/Appear.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

GameObject* Appear::Scaled() const {
    GameObject* target = scaled.get();
    return target ? target : &gameObject();
}

void Appear::Show(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    object->SetActive(true);
}

void Appear::OnActivatedAgain() {
    // Shown again while leaving, as if it had gone: its components see it deactivated and
    // activated again, and it comes in from the start.
    if (leaving_) {
        gameObject().SetActive(false);
        gameObject().SetActive(true);
    }
}

void Appear::Hide(GameObject* object) {
    if (object == nullptr || !object->activeSelf()) {
        return;
    }
    Appear* appear = object->GetComponent<Appear>();
    // No exit is played when it has no length or an inactive parent already hides the object.
    // Written as !(seconds > 0), the test also catches NaN.
    if (appear == nullptr || !(appear->seconds > 0) || !object->activeInHierarchy()) {
        object->SetActive(false);
        return;
    }
    // A repeated Hide must not restart the tweens, or each call would put the deactivation off
    // again.
    if (!appear->leaving_) {
        appear->Leave();
    }
}

void Appear::SetShown(GameObject* object, bool shown) {
    if (shown) {
        Show(object);
    } else {
        Hide(object);
    }
}

void Appear::OnEnable() {
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->SetAlpha(0);
    }
    Scaled()->transform().SetLocalScale({scaleFrom, scaleFrom, 1});
    Enter();
}

void Appear::OnDisable() {
    // Whatever was running ends here; the next entrance starts from the beginning.
    TweenManager::Kill(&gameObject());
    // The card may be another object than this one, so the tweens of both are ended.
    TweenManager::Kill(Scaled());
    leaving_ = false;
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->SetAlpha(1);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
    Scaled()->transform().SetLocalScale({1, 1, 1});
}

void Appear::Enter() {
    leaving_ = false;
    TweenManager::Kill(&gameObject());
    TweenManager::Kill(Scaled());
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
        TweenManager::Fade(group, 1, seconds).SetEase(Ease::OutQuad);
    }
    TweenManager::Scale(Scaled(), {1, 1, 1}, seconds).SetEase(easeIn);
}

void Appear::Leave() {
    leaving_ = true;
    TweenManager::Kill(&gameObject());
    TweenManager::Kill(Scaled());
    auto* group = GetComponent<CanvasGroup>();
    if (group) {
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        TweenManager::Fade(group, 0, seconds).SetEase(easeOut);
    }
    TweenManager::Scale(Scaled(), {scaleFrom, scaleFrom, 1}, seconds)
        .SetEase(easeOut)
        .OnComplete([self = Ref<Appear>(this)] {
            // The component may be gone by now, or leaving_ cleared by a new entrance; neither may
            // deactivate the object.
            if (self && self->leaving_) {
                self->gameObject().SetActive(false);
            }
        });
}

}  // namespace engine
