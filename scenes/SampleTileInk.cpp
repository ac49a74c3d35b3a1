#include "scenes/SampleTileInk.h"

#include "game/core/TilePalette.h"
#include "scenes/UiBuilder.h"

namespace scenes {

void SampleTileInk::OnEnable() {
    if (engine::Image* image = tile.get()) {
        image->SetColor(game::TilePalette::ColorOf(validity));
    }
    // White on an absent tile, as on the keys: the alternative palette's deep red hides black.
    if (engine::Text* label = letter.get()) {
        label->SetColor(validity == game::Validity::Invalid ? Palette::onButton
                                                            : engine::Color::Black());
    }
}

}  // namespace scenes
