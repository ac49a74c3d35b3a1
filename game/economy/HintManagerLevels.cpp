/*
 * Instantiates the shared hint code for the levels mode and bars the keyboard hint according to
 * the current level.
 */
#include "game/economy/HintManagerLevels.h"

#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/economy/HintManagerT.inl"

namespace game {

template class HintManagerT<LevelsMode, HintManagerLevels>;

bool HintManagerLevels::KeyboardHintBlocked() const {
    // With no level to read, the hint counts as blocked.
    if (!DataManager::instance) {
        engine::Log::Error("HintManagerLevels: no DataManager to read the level from");
        return true;
    }
    const auto level = DataManager::instance->level;
    return level == 0 || level == 1;
}

}  // namespace game
