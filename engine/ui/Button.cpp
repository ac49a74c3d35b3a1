#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
    if (interactable_ != interactable) {
        interactable_ = interactable;
        Redraw::Request();
    }
}

bool Button::IsInteractable() const {
    return interactable_ && enabled() && gameObject().activeInHierarchy() &&
           CanvasGroup::EffectiveInteractable(gameObject());
}

bool Button::Press() {
    if (!IsInteractable()) {
        return false;
    }
    onClick.Raise();
    return true;
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

}  // namespace engine
