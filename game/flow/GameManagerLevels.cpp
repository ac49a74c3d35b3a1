/*
 * Gives the levels mode its two ways back, to the main menu or to the level select.
 */
#include "game/flow/GameManagerLevels.h"

#include "game/core/DataManager.h"
#include "game/flow/GameManagerT.inl"

namespace game {

template class GameManagerT<LevelsMode, GameManagerLevels>;

void GameManagerLevels::GotoMenu() {
    ReturnToMainMenu();
}

void GameManagerLevels::Give5CoinsAndBack() {
    // Comes before the DataManager check, so the player gets back even when no coins can be taken.
    SetGameState(GameStateLevels::Menu);
    if (!DataManager::instance) {
        engine::Log::Error("Give5CoinsAndBack: no DataManager in the scene, no coins taken");
        return;
    }
    DataManager::instance->RemoveCoins(kBackPrice);
}

}  // namespace game
