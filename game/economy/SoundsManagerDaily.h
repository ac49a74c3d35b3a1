#pragma once

#include "game/economy/SoundsManagerT.h"

namespace game {

// Scene 4: the daily mode. Follows Data::soundOff every frame and never writes it.
class SoundsManagerDaily : public SoundsManagerT<DailyMode, SoundsManagerDaily> {
public:
    static constexpr bool kOwnsSoundSetting = false;
};

extern template class SoundsManagerT<DailyMode, SoundsManagerDaily>;

}  // namespace game
