#include "game/core/DataManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsBatch.h"
#include "game/core/PrefsKeys.h"

namespace game {

using engine::PlayerPrefs;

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
    level = PlayerPrefs::GetInt(PrefsKeys::kLevel, PrefsKeys::kLevelDefault);
}

void DataManager::SaveData() {
    engine::PrefsBatch batch;  // the four numbers are saved together or not at all
    PlayerPrefs::SetInt(PrefsKeys::kCoins, coins);
    PlayerPrefs::SetInt(PrefsKeys::kScore, score);
    PlayerPrefs::SetInt(PrefsKeys::kBestScore, bestScore);
    PlayerPrefs::SetInt(PrefsKeys::kLevel, level);
}

void DataManager::AddCoins(std::int32_t amount) {
    coins += amount;
    SaveData();
    onCoinsUpdated.Raise();
}

void DataManager::RemoveCoins(std::int32_t amount) {
    coins = coins - amount < 0 ? 0 : coins - amount;
    SaveData();
    onCoinsUpdated.Raise();
}

void DataManager::IncreaseScore(std::int32_t amount) {
    score += amount;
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
    score = 0;
    SaveData();
}

}  // namespace game
