/*
 * Instantiates the panel template for the daily mode, declared extern in UIManagerDaily.h.
 */
#include "game/flow/UIManagerDaily.h"

#include "game/flow/GameManagerDaily.h"
#include "game/flow/UIManagerT.inl"
#include "game/flow/WordManagerDaily.h"

namespace game {

template class UIManagerT<DailyMode, UIManagerDaily>;

}  // namespace game
