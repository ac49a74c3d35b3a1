#pragma once

#include "engine/core/World.h"

namespace scenes {

// Scene 4: the daily mode with its start panel, the word of the day and its countdown.
class DailyScene {
public:
    static constexpr int kLetterHintPrice = 20;
    static constexpr int kKeyboardHintPrice = 10;

    static void Build(engine::World& world);
};

}  // namespace scenes
