/*
 * Instantiates the shared keyboard colourer for the levels mode.
 */
#include "game/core/KeyboardColorizerLevels.h"

#include "game/core/KeyboardColorizerT.inl"

namespace game {

template class KeyboardColorizerT<LevelsMode, KeyboardColorizerLevels>;

}  // namespace game
