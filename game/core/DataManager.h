#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

// Keeper of the player's persistent numbers. Every change goes to the preference store at once,
// so the manager of the next scene starts from what this one left.
class DataManager : public engine::Component {
public:
    static inline engine::Ref<DataManager> instance;
    // Raised after every change through AddCoins or RemoveCoins.
    static inline engine::Event<DataManager> onCoinsUpdated;

    std::int32_t coins = 0;
    std::int32_t score = 0;      // running score of the record mode
    std::int32_t bestScore = 0;  // highest score reached
    std::int32_t level = 0;      // levels solved = index of the next level, 0 to 143

    static constexpr std::int32_t kLastLevel = 143;

    void LoadData();
    void SaveData();
    void AddCoins(std::int32_t amount);
    // Never leaves the balance below 0.
    void RemoveCoins(std::int32_t amount);
    void IncreaseScore(std::int32_t amount);
    void increaseLevel();
    void ResetScore();

    std::int32_t GetCoins() const { return coins; }
    std::int32_t GetScore() const { return score; }
    std::int32_t GetBestScore() const { return bestScore; }
    std::int32_t GetLevel() const { return level; }

protected:
    void Awake() override;
};

}  // namespace game
