/*
 * Holds a group's alpha and two input flags, and works out their combined effect on an object by
 * walking from it up to the root. Alphas multiply on the way, while a single enabled group with a
 * flag off settles either input question. Results are not cached, so a query sees the values as
 * they stand.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.f, 1.f);
    Redraw::Request();
}
void CanvasGroup::SetInteractable(bool interactable) {
    interactable_ = interactable;
    Redraw::Request();
}
// Unlike the other two setters this asks for no redraw, as the flag steers where presses land.
void CanvasGroup::SetBlocksRaycasts(bool blocks) {
    blocksRaycasts_ = blocks;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const auto& component : o->components()) {
            if (auto* group = component->As<const CanvasGroup>(); group && group->enabled()) {
                // Groups at 0.5 on the object and 0.5 on its parent give 0.25; a 0 at any level
                // gives 0, which IsShown takes as hidden.
                alpha *= group->alpha_;
            }
        }
    }
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const auto& component : o->components()) {
            if (auto* group = component->As<const CanvasGroup>();
                group && group->enabled() && !group->interactable_) {
                return false;
            }
        }
    }
    return true;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const auto& component : o->components()) {
            if (auto* group = component->As<const CanvasGroup>();
                group && group->enabled() && !group->blocksRaycasts_) {
                return false;
            }
        }
    }
    return true;
}

bool CanvasGroup::IsShown(const GameObject& object) {
    return object.activeInHierarchy() && EffectiveAlpha(object) > 0;
}

}  // namespace engine
