#include "game/core/ValidityMark.h"

#include "engine/core/GameObject.h"
#include "game/core/TilePalette.h"

namespace game {

Validity ValidityMark::MarkFor(engine::Color surfaceColor) {
    if (surfaceColor == TilePalette::kContrastValid) {
        return Validity::Valid;
    }
    if (surfaceColor == TilePalette::kContrastPotential) {
        return Validity::Potential;
    }
    return Validity::None;
}

void ValidityMark::Start() {
    // The scene makes the mark hidden; show what the surface already says.
    if (mark) {
        mark->gameObject().SetActive(false);
    }
    shown_ = Validity::None;
    LateUpdate();
}

void ValidityMark::LateUpdate() {
    // What the surface shows, not what it was set to: a tile waiting for its turn keeps its mark.
    const Validity wanted = surface ? MarkFor(surface->shownColor()) : Validity::None;
    if (wanted != shown_) {
        Show(wanted);
    }
}

void ValidityMark::Show(Validity validity) {
    shown_ = validity;
    if (!mark) {
        return;
    }
    if (validity == Validity::None) {
        mark->gameObject().SetActive(false);
        return;
    }
    mark->SetSprite(validity == Validity::Valid ? dotSprite : ringSprite);
    mark->gameObject().SetActive(true);
}

}  // namespace game
