/*
 * Works out a level button's state in LateUpdate from the controls themselves, and changes the
 * picture and the number's colour when that state differs from the last one.
 */
#include "scenes/LevelButtonLook.h"

#include "engine/core/GameObject.h"
#include "scenes/UiBuilder.h"

namespace scenes {

void LevelButtonLook::LateUpdate() {
    if (!button || !picture) {
        return;
    }
    State now = State::Locked;
    if (button->IsInteractable()) {
        now = State::Current;
    } else if (word && word->gameObject().activeSelf()) {
        now = State::Solved;
    }
    // Unset is never computed above, so the first pass always applies a look.
    if (now == state_) {
        return;
    }
    state_ = now;
    const char* sprite = now == State::Current  ? Art::levelButton
                         : now == State::Solved ? Art::levelButtonDone
                                                : Art::levelButtonLocked;
    picture->SetSprite(engine::Sprite::Get(sprite));
    if (number) {
        number->SetColor(now == State::Locked ? Palette::locked : Palette::onButton);
    }
}

}  // namespace scenes
