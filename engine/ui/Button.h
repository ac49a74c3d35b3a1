#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A pressable control. A click (press and release on the button, without a drag) or Press()
// raises onClick when the button is interactable: its own flag and every enclosing canvas group.
class Button : public Component, public IPointerClickHandler {
public:
    Event<Button> onClick;
    // Wires a handler for the button's whole life (buttons own their handlers).
    void AddListener(std::function<void()> handler) { (void)onClick.Subscribe(std::move(handler)); }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable here and in every enclosing canvas group, and active.
    bool IsInteractable() const;
    // Presses the button as a click would. Returns false (and does nothing) when not interactable.
    bool Press();

    void OnPointerClick(const PointerEventData& data) override;

private:
    bool interactable_ = true;
};

}  // namespace engine
