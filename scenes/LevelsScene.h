#pragma once

#include "engine/core/World.h"

namespace scenes {

// Scene 2: the levels mode with its level select.
class LevelsScene {
public:
    static constexpr int kLetterHintPrice = 20;
    static constexpr int kKeyboardHintPrice = 10;
    static constexpr int kLevelCount = 144;
    static constexpr int kPages = 9;
    static constexpr int kButtonsPerPage = kLevelCount / kPages;  // a 4 x 4 grid

    static void Build(engine::World& world);
};

}  // namespace scenes
