#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManagerT.h"

namespace game {

// Scene 4: the daily mode's state machine, with the streak label and the paid way back.
class GameManagerDaily : public GameManagerT<DailyMode, GameManagerDaily> {
public:
    static constexpr int kBackPrice = 400;

    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::Text> dailyCount;  // the streak, set once when created
    engine::Ref<engine::Button> give400Coins;
    engine::Ref<engine::GameObject> ncPopUp;    // not enough coins
    engine::Ref<engine::GameObject> surePopUp;  // leave the daily mode?

    void GotoMenu();
    // Pays 400 coins to go back to the daily start panel, or shows ncPopUp when coins are short.
    void Give400Coins();
    void ChefEscape();
    void ChefEscapeNoBtn();
    // Leaving through the popup ends the streak.
    void ChefEscapeOKBtn();

    engine::Ref<engine::GameObject>& TutorialPanel() { return tutorial; }
    void OnCreated();
    // Starting the daily puzzle marks today's daily as started.
    void OnPlay();
};

extern template class GameManagerT<DailyMode, GameManagerDaily>;

}  // namespace game
