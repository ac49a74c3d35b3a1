/*
 * Turns physical key input into presses of on-screen buttons. Awake installs three handlers in the
 * static KeyboardBindings, and OnDestroy clears them. A letter first goes through PressLetter,
 * which finds its key by label; all three routes then share PressReachable, and the bool handed
 * back tells whether a button took the press.
 */
#include "scenes/PhysicalKeyboard.h"

#include "engine/platform/KeyboardBindings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/core/KeyboardKey.h"

namespace scenes {

void PhysicalKeyboard::Awake() {
    // The handlers stay in static bindings after Awake returns, so they capture a Ref and test it
    // before use.
    const engine::Ref<PhysicalKeyboard> self(this);
    engine::KeyboardBindings::pressLetter = [self](char16_t letter) {
        return self && self->PressLetter(letter);
    };
    engine::KeyboardBindings::submit = [self] {
        return self && PressReachable(self->tryButton.get());
    };
    engine::KeyboardBindings::erase = [self] {
        return self && PressReachable(self->backspaceButton.get());
    };
}

void PhysicalKeyboard::OnDestroy() {
    engine::KeyboardBindings::Clear();
}

bool PhysicalKeyboard::PressLetter(char16_t letter) {
    if (!keyboard) {
        return false;
    }
    for (game::KeyboardKey* key : keyboard->GetComponentsInChildren<game::KeyboardKey>()) {
        if (key->letterText && !key->letterText->text().empty() &&
            key->letterText->text().front() == letter) {
            // The first key with this letter decides: if it is covered, the search ends with
            // false.
            return PressReachable(key->GetComponent<engine::Button>());
        }
    }
    return false;
}

// The tests run left to right, so Press comes last and never sees a null button.
bool PhysicalKeyboard::PressReachable(engine::Button* button) {
    // A key obeys whatever covers its button (a popup, a locked panel) exactly as a touch does.
    return button != nullptr && engine::CanvasGroup::IsShown(button->gameObject()) &&
           engine::EventSystem::ReachesCentre(button->gameObject()) && button->Press();
}

}  // namespace scenes
