/*
 * Instantiates the shared hint code for the daily mode, as its header's extern declaration
 * requires.
 */
#include "game/economy/HintManagerDaily.h"

#include "game/economy/HintManagerT.inl"

namespace game {

template class HintManagerT<DailyMode, HintManagerDaily>;

}  // namespace game
