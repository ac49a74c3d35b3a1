/*
 * Instantiates the shared keyboard colourer for the daily mode.
 */
#include "game/core/KeyboardColorizerDaily.h"

#include "game/core/KeyboardColorizerT.inl"

namespace game {

template class KeyboardColorizerT<DailyMode, KeyboardColorizerDaily>;

}  // namespace game
