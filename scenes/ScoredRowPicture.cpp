/*
 * Draws a guess as five tiles with letters, placed from right to left. Tiles with a verdict also
 * get contrast marks and a SchemeSample, which colours them when they are enabled.
 */
#include "scenes/ScoredRowPicture.h"

#include "scenes/ContrastMarks.h"
#include "scenes/SchemeSample.h"

namespace scenes {

void ScoredRowPicture::Build(UiBuilder& ui, engine::GameObject* parent, float left, float top,
                             float side, float gap, std::u16string_view word,
                             const Verdicts& verdicts) {
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        // Tile 0 on the right: the word reads right to left.
        const Box box{left + static_cast<float>(4 - i) * (side + gap), top, side, side};
        // With side 84 and gap 12, tile 0 starts 384 to the right of `left`, and tile 4 at `left`
        // itself.
        engine::Image* tile = ui.Picture(UiBuilder::Indexed("sampleTile", static_cast<int>(i)),
                                         parent, box, Palette::tile, Art::tile);
        tile->SetRaycastTarget(false);
        // A word shorter than five letters gives blank tiles instead of a read past its end.
        const char16_t letter = i < word.size() ? word[i] : u' ';
        ui.RawLabel("letter", &tile->gameObject(), {0, 0, side, side * 0.9f},
                    std::u16string(1, letter), side * 0.6f, engine::Color::Black())
            ->SetBold(true);
        // A tile without a verdict keeps its plain colour, with neither marks nor a SchemeSample
        // to repaint it.
        if (verdicts[i] == game::Validity::None) {
            continue;
        }
        ContrastMarks::Add(ui, tile, side, side);
        auto* sample = tile->gameObject().AddComponent<SchemeSample>();
        sample->tile = tile;
        sample->validity = verdicts[i];
    }
}

}  // namespace scenes
