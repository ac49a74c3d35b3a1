#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/InputManagerT.h"

namespace game {

// Scene 4: the daily mode's guess input. Every submitted guess, accepted or not, marks today as
// attempted; a win extends the streak and pays nothing.
class InputManagerDaily : public InputManagerT<DailyMode, InputManagerDaily> {
public:
    engine::Ref<engine::Text> coinText;  // the balance on the loss screen
    std::vector<engine::Ref<engine::GameObject>> letterContainersWin;  // hidden on a win

    // "DailyCount" as it was when the controller was first activated.
    std::int32_t dailyCountNow = 0;

    void SetLevelComplete();
    void SetGameOver();
    void BeforeCheck();
    void OnStarted();

private:
    // While the loss screen is up, its balance follows a credit (an ad watched there).
    void CoinsUpdated();

    engine::ScopedConnection coinsUpdated_;
};

extern template class InputManagerT<DailyMode, InputManagerDaily>;

}  // namespace game
