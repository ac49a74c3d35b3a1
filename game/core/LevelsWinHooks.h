#pragma once

#include "engine/core/Event.h"

namespace game {

class InputManagerLevels;

// Two steps of the levels win path belong to parts of the levels screen that plug in here: the
// coin counter animation (RewardManager.CountCoins) and the level-select refresh
// (LevelsManager.LevelSetter). They subscribe with a scoped connection; with nobody subscribed
// the step does nothing. Only the levels input controller raises them.
struct LevelsWinHooks {
    static inline engine::Event<InputManagerLevels> countCoins;
    static inline engine::Event<InputManagerLevels> levelSetter;
};

}  // namespace game
