#pragma once

#include "engine/core/Math.h"
#include "game/core/Validity.h"

namespace game {

// The colours tiles and keys share. The palette is chosen from "WordColor" at every colouring, so
// a change of the setting reaches only what is coloured afterwards.
class TilePalette {
public:
    enum class Scheme { Normal, Alternative };

    static constexpr engine::Color kFresh = engine::Color::White();
    static constexpr engine::Color kTypedLetter = engine::Color::Black();
    static constexpr engine::Color kHintLetter{0.5f, 0.5f, 0.5f, 1};
    // The grey of the level keyboard setter, whatever the palette.
    static constexpr engine::Color kLevelsGrey{0.5f, 0.5f, 0.5f, 1};

    // Reads "WordColor": 0 is the normal palette, any other value the alternative one.
    static Scheme Current();
    // The colour of `validity` in the current palette; None is the fresh white.
    static engine::Color ColorOf(Validity validity);
    static engine::Color ColorOf(Validity validity, Scheme scheme);
};

}  // namespace game
