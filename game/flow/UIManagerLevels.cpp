/*
 * Instantiates the panel template for the levels mode, declared extern in UIManagerLevels.h.
 */
#include "game/flow/UIManagerLevels.h"

#include "game/flow/GameManagerLevels.h"
#include "game/flow/UIManagerT.inl"
#include "game/flow/WordManagerLevels.h"

namespace game {

template class UIManagerT<LevelsMode, UIManagerLevels>;

}  // namespace game
