/*
 * Loads four numbers from the preference store into public fields, changes them in memory and
 * writes all four back after each change made through its methods. Only the manager that wins the
 * single-instance claim loads in Awake. Coin changes raise onCoinsUpdated after the save, so
 * listeners read the new balance.
 */
#include "game/core/DataManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsBatch.h"
#include "game/core/PrefsKeys.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// Sums that would leave the int32 range stop at its end instead of wrapping.
std::int32_t Saturated(std::int64_t value) {
    // Callers add in int64 first: 2147483647 + 10 gives 2147483657 there, which is cut back to
    // 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void DataManager::Awake() {
    if (!engine::SingleInstance::Claim(instance, this)) {
        return;
    }
    LoadData();
}

void DataManager::LoadData() {
    coins = PlayerPrefs::GetInt(PrefsKeys::kCoins, PrefsKeys::kCoinsDefault);
    score = PlayerPrefs::GetInt(PrefsKeys::kScore, PrefsKeys::kScoreDefault);
    bestScore = PlayerPrefs::GetInt(PrefsKeys::kBestScore, PrefsKeys::kBestScoreDefault);
    const std::int32_t saved = PlayerPrefs::GetInt(PrefsKeys::kLevel, PrefsKeys::kLevelDefault);
    // A damaged or edited store would leave the levels mode without a button and a word.
    level = std::clamp(saved, std::int32_t{0}, kLastLevel);
    // A saved 200 becomes 143 in memory; the store keeps the old number until the next SaveData.
    if (level != saved) {
        engine::Log::Warning("DataManager: the saved level " + std::to_string(saved) +
                             " is outside 0 to " + std::to_string(kLastLevel) + "; using " +
                             std::to_string(level));
    }
}

void DataManager::SaveData() {
    engine::PrefsBatch batch;  // the four numbers are saved together or not at all
    PlayerPrefs::SetInt(PrefsKeys::kCoins, coins);
    PlayerPrefs::SetInt(PrefsKeys::kScore, score);
    PlayerPrefs::SetInt(PrefsKeys::kBestScore, bestScore);
    PlayerPrefs::SetInt(PrefsKeys::kLevel, level);
}

void DataManager::AddCoins(std::int32_t amount) {
    coins = Saturated(std::int64_t{coins} + amount);
    SaveData();
    onCoinsUpdated.Raise();
}

void DataManager::RemoveCoins(std::int32_t amount) {
    const std::int64_t left = std::int64_t{coins} - amount;
    // Removing 50 from 30 leaves 0. A negative amount raises the balance, and there Saturated
    // guards the upper end.
    coins = left < 0 ? 0 : Saturated(left);
    SaveData();
    onCoinsUpdated.Raise();
}

void DataManager::IncreaseScore(std::int32_t amount) {
    score = Saturated(std::int64_t{score} + amount);
    // Compared after the sum, so a new record and the score that set it go out in the same save.
    if (bestScore < score) {
        bestScore = score;
    }
    SaveData();
}

void DataManager::increaseLevel() {
    ++level;
    SaveData();
}

void DataManager::ResetScore() {
    // The best score is left alone; only the running score starts over.
    score = 0;
    SaveData();
}

}  // namespace game
