/*
 * Start collects the keys under the object; LateUpdate then gives each key's label the colour its
 * validity calls for.
 */
#include "scenes/KeyInk.h"

#include "engine/core/GameObject.h"
#include "game/core/KeyboardKey.h"
#include "scenes/UiBuilder.h"

namespace scenes {

void KeyInk::Start() {
    for (game::KeyboardKey* key : gameObject().GetComponentsInChildren<game::KeyboardKey>(true)) {
        keys_.emplace_back(key);
    }
}

void KeyInk::LateUpdate() {
    for (const engine::Ref<game::KeyboardKey>& ref : keys_) {
        game::KeyboardKey* key = ref.get();
        // A key that is gone or has no label is skipped.
        if (engine::Text* label = key ? key->letterText.get() : nullptr) {
            const bool absent = key->validity == game::Validity::Invalid;
            const engine::Color ink = absent ? Palette::onButton : Palette::ink;
            // An unchanged label is left alone.
            if (!(label->color() == ink)) {
                label->SetColor(ink);
            }
        }
    }
}

}  // namespace scenes
