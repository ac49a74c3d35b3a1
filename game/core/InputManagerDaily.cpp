/*
 * Supplies the daily mode's side of the shared guess input: what happens at start, before a
 * dictionary check, on a win and on a loss. The streak count is cached by OnStarted and used again
 * by SetLevelComplete, so the win path relies on the start hook having run. The coin subscription
 * made at start matters only in the Gameover state, where it repaints the balance that SetGameOver
 * first showed.
 */
#include "game/core/InputManagerDaily.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/CoinText.h"
#include "game/core/Data.h"
#include "game/core/InputManagerT.inl"
#include "game/core/PrefsKeys.h"
#include "game/online/WorldTimeAPI.h"

namespace game {

template class InputManagerT<DailyMode, InputManagerDaily>;

void InputManagerDaily::OnStarted() {
    dailyCountNow =
        engine::PlayerPrefs::GetInt(PrefsKeys::kDailyCount, PrefsKeys::kDailyCountDefault);
    coinsUpdated_ = DataManager::onCoinsUpdated.Subscribe([this] { CoinsUpdated(); });
}

void InputManagerDaily::CoinsUpdated() {
    const GameManagerDaily* states = GameManagerDaily::instance.get();
    const DataManager* ledger = DataManager::instance.get();
    if (states != nullptr && ledger != nullptr && states->gameState == GameStateDaily::Gameover) {
        CoinText::Show(coinText, ledger->coins);
    }
}

void InputManagerDaily::BeforeCheck() {
    // Before the dictionary check: a rejected word also uses up today's attempt.
    engine::PlayerPrefs::SetString(PrefsKeys::kLastDateAttempted,
                                   WorldTimeAPI::GetCurrentDateString());
}

void InputManagerDaily::SetLevelComplete() {
    SetModeState(GameStateDaily::LevelComplete);
    // Counts from the cached value, not a fresh read: with 4 cached this stores 5, and a repeated
    // call would store 5 again.
    engine::PlayerPrefs::SetInt(PrefsKeys::kDailyCount, dailyCountNow + 1);
    engine::PlayerPrefs::SetString(PrefsKeys::kLastSecretWord,
                                   engine::Utf::ToUtf8(Data::dailyWord));
    for (const auto& object : letterContainersWin) {
        if (object) {
            object->SetActive(false);
        }
    }
}

void InputManagerDaily::SetGameOver() {
    if (DataManager* ledger = Ledger("the daily loss")) {
        CoinText::Show(coinText, ledger->coins);
        ledger->ResetScore();
    }
    SetModeState(GameStateDaily::Gameover);
}

}  // namespace game
