#pragma once

#include "game/economy/SoundsManagerT.h"

namespace game {

// Scene 2: the levels mode. Follows Data::soundOff every frame and never writes it.
class SoundsManagerLevels : public SoundsManagerT<LevelsMode, SoundsManagerLevels> {
public:
    static constexpr bool kOwnsSoundSetting = false;
};

extern template class SoundsManagerT<LevelsMode, SoundsManagerLevels>;

}  // namespace game
