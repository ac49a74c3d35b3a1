/*
 * Carries out the levels mode's win and loss steps and keeps the loss screen's balance and paid
 * button in line with the coins. SetLevelComplete raises the two screen hooks around the ledger
 * changes, so levelSetter comes after the level and coins have moved. CoinsUpdated ignores credits
 * outside Gameover.
 */
#include "game/core/InputManagerLevels.h"

#include "game/core/CoinText.h"
#include "game/core/InputManagerT.inl"
#include "game/core/LevelsWinHooks.h"

namespace game {

template class InputManagerT<LevelsMode, InputManagerLevels>;

void InputManagerLevels::OnStarted() {
    coinsUpdated_ = DataManager::onCoinsUpdated.Subscribe([this] { CoinsUpdated(); });
}

void InputManagerLevels::CoinsUpdated() {
    const GameManagerLevels* states = GameManagerLevels::instance.get();
    const DataManager* ledger = DataManager::instance.get();
    if (states == nullptr || ledger == nullptr || states->gameState != GameStateLevels::Gameover) {
        return;
    }
    CoinText::Show(coinText, ledger->coins);
    // Only switches the button on; SetGameOver switches it off. A credit from 3 to 8 coins reopens
    // it, one from 3 to 4 leaves it off.
    if (ledger->coins >= kBackPrice && give5Btn) {
        give5Btn->SetInteractable(true);
    }
}

void InputManagerLevels::SetLevelComplete() {
    SetModeState(GameStateLevels::LevelComplete);
    LevelsWinHooks::countCoins.Raise();
    if (DataManager* ledger = Ledger("the levels win")) {
        // At 142 the level still moves; at 143 the win pays coins only.
        if (ledger->level <= kLastLevelToRaise) {
            ledger->increaseLevel();
        }
    }
    UpdateData();
    LevelsWinHooks::levelSetter.Raise();
}

void InputManagerLevels::UpdateData() {
    if (DataManager* ledger = Ledger("the levels win coins")) {
        ledger->AddCoins(kWinCoins);
    }
}

void InputManagerLevels::SetGameOver() {
    DataManager* ledger = Ledger("the levels loss");
    if (ledger != nullptr) {
        CoinText::Show(coinText, ledger->coins);
        ledger->ResetScore();
    }
    SetModeState(GameStateLevels::Gameover);
    if (ledger != nullptr && ledger->coins < kBackPrice) {
        if (give5Btn) {
            give5Btn->SetInteractable(false);
        } else {
            engine::Log::Warning("levels input: no give5Btn to disable");
        }
    }
}

}  // namespace game
