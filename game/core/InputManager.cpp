/*
 * Instantiates the shared input template for the record mode and supplies its win and loss: the
 * ledger is updated first, then the mode state changes.
 */
#include "game/core/InputManager.h"

#include "game/core/InputManagerT.inl"

namespace game {

template class InputManagerT<RecordMode, InputManager>;

void InputManager::SetLevelComplete() {
    UpdateData();
    SetModeState(GameState::LevelComplete);
}

void InputManager::UpdateData() {
    if (DataManager* ledger = Ledger("the record-mode win")) {
        // Index 0 adds the full kRowsForScore; each further row takes one point off.
        ledger->IncreaseScore(kRowsForScore - currentWordContainerIndex);
        ledger->AddCoins(kWinCoins);
    }
}

void InputManager::SetGameOver() {
    if (DataManager* ledger = Ledger("the record-mode loss")) {
        ledger->ResetScore();
    }
    SetModeState(GameState::Gameover);
}

}  // namespace game
