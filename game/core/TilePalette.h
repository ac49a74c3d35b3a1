#pragma once

#include "engine/core/Math.h"
#include "game/core/Validity.h"

namespace game {

// The colours tiles and keys share. The palette is chosen from "WordColor" at every colouring, so
// a change of the setting reaches only what is coloured afterwards. The high-contrast scheme
// (orange and blue, with a shape mark on every scored tile and key) is a setting of its own,
// "ContrastTiles", that wins over "WordColor" while it is on.
class TilePalette {
public:
    enum class Scheme { Normal, Alternative, Contrast };

    static constexpr engine::Color kFresh = engine::Color::White();
    static constexpr engine::Color kTypedLetter = engine::Color::Black();
    static constexpr engine::Color kHintLetter{0.5f, 0.5f, 0.5f, 1};
    // The grey of the level keyboard setter, whatever the palette.
    static constexpr engine::Color kLevelsGrey{0.5f, 0.5f, 0.5f, 1};
    // The high-contrast scheme: orange and blue stay apart for every kind of colour vision, and
    // both keep black letters readable. Its grey is the normal one.
    static constexpr engine::Color kContrastValid = engine::Color::Rgb8(245, 121, 58);
    static constexpr engine::Color kContrastPotential = engine::Color::Rgb8(133, 192, 249);
    static constexpr engine::Color kContrastInvalid{0.5f, 0.5f, 0.5f, 1};

    // "ContrastTiles" not 0: the high-contrast scheme. Else "WordColor": 0 is the normal
    // palette, any other value the alternative one.
    static Scheme Current();
    // Makes `scheme` the player's choice.
    static void Choose(Scheme scheme);
    // The colour of `validity` in the current palette; None is the fresh white.
    static engine::Color ColorOf(Validity validity);
    static engine::Color ColorOf(Validity validity, Scheme scheme);
};

}  // namespace game
