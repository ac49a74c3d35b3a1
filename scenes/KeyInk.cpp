#include "scenes/KeyInk.h"

#include "engine/core/GameObject.h"
#include "game/core/KeyboardKey.h"
#include "scenes/UiBuilder.h"

namespace scenes {

void KeyInk::LateUpdate() {
    for (game::KeyboardKey* key : gameObject().GetComponentsInChildren<game::KeyboardKey>()) {
        if (engine::Text* label = key->letterText.get()) {
            const bool absent = key->validity == game::Validity::Invalid;
            const engine::Color ink = absent ? Palette::onButton : Palette::ink;
            if (!(label->color() == ink)) {
                label->SetColor(ink);
            }
        }
    }
}

}  // namespace scenes
