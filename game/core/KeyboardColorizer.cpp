/*
 * Instantiates the shared keyboard colourer for the record mode.
 */
#include "game/core/KeyboardColorizer.h"

#include "game/core/KeyboardColorizerT.inl"

namespace game {

template class KeyboardColorizerT<RecordMode, KeyboardColorizer>;

}  // namespace game
