#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/GameManagerT.h"

namespace game {

// Scene 2: the levels mode's state machine.
class GameManagerLevels : public GameManagerT<LevelsMode, GameManagerLevels> {
public:
    static constexpr int kBackPrice = 5;

    engine::Ref<engine::GameObject> tutorial;

    void GotoMenu();
    // Back to the level select for 5 coins; the loss screen disables its button when coins are
    // short, and the ledger never goes below 0.
    void Give5CoinsAndBack();

    void OnCreated() {}
    void OnPlay() {}
    engine::Ref<engine::GameObject>& TutorialPanel() { return tutorial; }
};

extern template class GameManagerT<LevelsMode, GameManagerLevels>;

}  // namespace game
