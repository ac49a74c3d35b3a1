#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManagerT.h"

namespace game {

// Scene 1: the record mode's state machine, which is also the main menu.
class GameManager : public GameManagerT<RecordMode, GameManager> {
public:
    engine::Ref<engine::GameObject> T;  // the record-mode tutorial panel
    engine::Ref<engine::GameObject> cloudDovaveruzB4Levels;
    engine::Ref<engine::GameObject> cloudVivezB4Daily;
    engine::Ref<engine::Button> dailyButton;
    engine::Ref<engine::GameObject> dailyTime;
    engine::Ref<engine::GameObject> retryFetch;
    engine::Ref<engine::GameObject> popupFetchError;
    engine::Ref<engine::GameObject> popupNetError;
    engine::Ref<engine::GameObject> popupReceived;
    engine::Ref<engine::Animator> retryAnim;

    static constexpr double kTransitionSeconds = 2;

    // Shows the levels cloud, marks the levels mode and loads scene 2 after the transition.
    void GoToLevels();
    // The daily mode needs the network date and the daily word service, which are not in yet:
    // this only logs that the mode is not available.
    void GoToDaily();
    void GoToShop();

    void OnCreated() {}
    void OnPlay() {}
    engine::Ref<engine::GameObject>& TutorialPanel() { return T; }

protected:
    void Start() override;

private:
    engine::Task WaifForGoToLevels();
};

extern template class GameManagerT<RecordMode, GameManager>;

}  // namespace game
