#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A pressable control. A click (press and release on the button, without a drag) or Press()
// raises onClick when the button is interactable: its own flag and every enclosing canvas group.
class Button final : public Component, public IPointerClickHandler {
public:
    Event<Button> onClick;
    // Wires a handler for the button's whole life (buttons own their handlers).
    void AddListener(std::function<void()> handler) { (void)onClick.Subscribe(std::move(handler)); }

    bool interactable() const { return interactable_; }
    // A change of the flag asks for a frame when the tick ends (SettleChanges), and only if the
    // flag then differs from what the last frame it asked for showed: two writers that set it
    // back and forth within a tick cost no frame.
    void SetInteractable(bool interactable);
    // Interactable here and in every enclosing canvas group, and active.
    bool IsInteractable() const;
    // Presses the button as a click would. Returns false (and does nothing) when not interactable.
    bool Press();

    void OnPointerClick(const PointerEventData& data) override;

    // Asks for a frame for every button whose flag changed since its last one; the engine calls
    // it at the end of each tick.
    static void SettleChanges();
    // A change waits to be settled: the next tick is due at once.
    static bool ChangesPending() { return !changed_.empty(); }
    // Drops the changes waiting to be settled, asking for nothing (Engine::Reset).
    static void ForgetChanges();

private:
    bool interactable_ = true;
    bool shown_ = true;    // the flag as of the last frame asked for
    bool listed_ = false;  // in changed_
    static inline std::vector<Ref<Button>> changed_;
};

}  // namespace engine
