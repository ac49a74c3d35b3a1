#pragma once

#include "game/core/InputManagerT.h"

namespace game {

// Scene 1: the record mode's guess input. A win pays before it is announced, so the win screen
// already shows the new score and coins.
class InputManager : public InputManagerT<RecordMode, InputManager> {
public:
    static constexpr std::int32_t kRowsForScore = 6;
    static constexpr std::int32_t kWinCoins = 10;

    void SetLevelComplete();
    // 6 points for a win in row 0, down to 1 in row 5; then the coins.
    void UpdateData();
    void SetGameOver();
    void BeforeCheck() {}
    void OnStarted() {}
};

extern template class InputManagerT<RecordMode, InputManager>;

}  // namespace game
