/*
 * Instantiates the shared sound code for the daily mode, which its header declares extern.
 */
#include "game/economy/SoundsManagerDaily.h"

#include "game/core/InputManagerDaily.h"
#include "game/economy/SoundsManagerT.inl"
#include "game/flow/GameManagerDaily.h"

namespace game {

template class SoundsManagerT<DailyMode, SoundsManagerDaily>;

}  // namespace game
