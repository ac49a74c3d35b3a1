#pragma once

#include "game/economy/SoundsManagerT.h"

namespace game {

// Scene 1: the record mode and main menu. The settings controller turns its sounds on and off, and
// it passes the choice on to the other scenes through Data::soundOff.
class SoundsManager : public SoundsManagerT<RecordMode, SoundsManager> {
public:
    static constexpr bool kOwnsSoundSetting = true;
};

extern template class SoundsManagerT<RecordMode, SoundsManager>;

}  // namespace game
