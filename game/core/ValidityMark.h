#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/Validity.h"

namespace game {

// The shape that backs a tile's or key's colour in the high-contrast scheme, so colour is never
// the only cue: a dot on a letter in its place, a ring on a letter elsewhere, nothing otherwise.
// It reads the colour `surface` shows after every frame's updates and tweens, so whatever paints
// the surface (scoring, a flip, a tutorial picture) brings the mark with its colour on the same
// frame, and a tile turning takes its mark half way, with its colour.
class ValidityMark : public engine::Component {
public:
    // Set by the scene: the tile's or key's background, and the mark's picture over it.
    engine::Ref<engine::Image> surface;
    engine::Ref<engine::Image> mark;
    engine::SpritePtr dotSprite;
    engine::SpritePtr ringSprite;

    // What the mark shows: Valid (dot), Potential (ring) or None (hidden).
    Validity shown() const { return shown_; }
    // The mark a surface of this colour gets.
    static Validity MarkFor(engine::Color surfaceColor);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Show(Validity validity);

    Validity shown_ = Validity::None;
};

}  // namespace game
