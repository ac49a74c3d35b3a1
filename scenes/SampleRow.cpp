/*
 * Lays out a row of letter tiles from right to left and attaches a SampleTileInk to each. The tile
 * colour and black letter set here are starting values that the ink component replaces when it is
 * enabled.
 */
#include "scenes/SampleRow.h"

#include "scenes/SampleTileInk.h"

namespace scenes {

void SampleRow::Build(UiBuilder& ui, engine::GameObject* parent, float left, float top, float side,
                      float gap, std::u16string_view word, const Verdicts& verdicts) {
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        // Tile 0 on the right: the word reads right to left.
        const Box box{left + static_cast<float>(4 - i) * (side + gap), top, side, side};
        // With side 84 and gap 12, tile 0 starts 384 to the right of `left`, and tile 4 at `left`
        // itself.
        engine::Image* tile = ui.Picture(UiBuilder::Indexed("sampleTile", static_cast<int>(i)),
                                         parent, box, Palette::tile, Art::tile);
        tile->SetRaycastTarget(false);
        // A word shorter than the row leaves blank tiles instead of being read past its end.
        const char16_t letter = i < word.size() ? word[i] : u' ';
        engine::Text* label =
            ui.RawLabel("letter", &tile->gameObject(), {0, 0, side, side * 0.9f},
                        std::u16string(1, letter), side * 0.6f, engine::Color::Black());
        label->SetBold(true);
        auto* ink = tile->gameObject().AddComponent<SampleTileInk>();
        ink->validity = verdicts[i];
        ink->tile = tile;
        ink->letter = label;
    }
}

}  // namespace scenes
