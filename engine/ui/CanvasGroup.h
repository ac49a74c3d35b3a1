#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Fades and locks a subtree: its alpha multiplies into everything below; `interactable` false
// disables every button below; `blocksRaycasts` false lets presses pass through the subtree.
class CanvasGroup final : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks);

    // Product of the alphas of every group on `object` and its ancestors.
    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);
    // Active and not inside a group at alpha 0.
    static bool IsShown(const GameObject& object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
