/*
 * Instantiates the shared sound code for the record mode, declared extern in its header.
 */
#include "game/economy/SoundsManager.h"

#include "game/core/InputManager.h"
#include "game/economy/SoundsManagerT.inl"
#include "game/flow/GameManager.h"

namespace game {

template class SoundsManagerT<RecordMode, SoundsManager>;

}  // namespace game
