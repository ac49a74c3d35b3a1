/*
 * Instantiates the shared sound code for the levels mode, which its header declares extern.
 */
#include "game/economy/SoundsManagerLevels.h"

#include "game/core/InputManagerLevels.h"
#include "game/economy/SoundsManagerT.inl"
#include "game/flow/GameManagerLevels.h"

namespace game {

template class SoundsManagerT<LevelsMode, SoundsManagerLevels>;

}  // namespace game
