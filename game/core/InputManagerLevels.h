#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/InputManagerT.h"

namespace game {

// Scene 2: the levels mode's guess input. A win is announced first, then the level and the
// coins move on, so the win screen still shows the solved level.
class InputManagerLevels : public InputManagerT<LevelsMode, InputManagerLevels> {
public:
    static constexpr std::int32_t kWinCoins = 10;
    static constexpr std::int32_t kLastLevelToRaise = 142;  // the level never passes 143
    static constexpr std::int32_t kBackPrice = 5;           // what give5Btn costs

    engine::Ref<engine::Text> coinText;    // the balance on the loss screen
    engine::Ref<engine::Button> give5Btn;  // the loss screen's paid way back

    void SetLevelComplete();
    void UpdateData();
    void SetGameOver();
    void BeforeCheck() {}
    void OnStarted();

private:
    // While the loss screen is up, a credit (an ad watched there) shows in its balance and can
    // pay for the way back.
    void CoinsUpdated();

    engine::ScopedConnection coinsUpdated_;
};

extern template class InputManagerT<LevelsMode, InputManagerLevels>;

}  // namespace game
