/*
 * Repaints a tutorial tile and its caption for the current tile scheme whenever the component is
 * enabled.
 */
#include "scenes/SchemeSample.h"

#include "game/core/Fa.h"
#include "game/core/TilePalette.h"

namespace scenes {

void SchemeSample::OnEnable() {
    const game::TilePalette::Scheme scheme = game::TilePalette::Current();
    if (tile) {
        tile->SetColor(game::TilePalette::ColorOf(validity, scheme));
    }
    // The scheme's numeric value is the index, so `captions` must follow the enum's order.
    const std::u16string& words = captions[static_cast<std::size_t>(scheme)];
    if (caption && !words.empty()) {
        caption->SetText(game::Fa::faConvert(words));
    }
}

}  // namespace scenes
