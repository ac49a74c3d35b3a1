#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "game/core/Validity.h"
#include "scenes/UiBuilder.h"

namespace scenes {

// A tutorial's picture of a scored guess row: five tiles, tile 0 on the right, each painted with
// its verdict in the player's tile scheme when it is shown (with the high-contrast marks).
class ScoredRowPicture {
public:
    using Verdicts = std::array<game::Validity, 5>;

    // Tiles of side `side` with gaps of `gap`, the row's top-left corner at (left, top).
    static void Build(UiBuilder& ui, engine::GameObject* parent, float left, float top, float side,
                      float gap, std::u16string_view word, const Verdicts& verdicts);
};

}  // namespace scenes
