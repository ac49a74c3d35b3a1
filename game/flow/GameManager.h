#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManagerT.h"

namespace game {

// Scene 1: the record mode's state machine, which is also the main menu. Scene objects: the
// fields below; `retryFetch`'s button calls RetryFetching, `retryAnim` has a "Rounding" state.
// The network date comes from WorldTimeAPI::Instance, which must exist before this starts.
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
    // Opens the daily mode when the network date is known and today's word was not tried yet;
    // otherwise shows the fetch-error or the already-played popup for a while.
    void GoToDaily();
    void GoToShop();
    // Spins the retry arrow and asks for the network date again.
    void RetryFetching();

    void OnCreated() {}
    void OnPlay() {}
    engine::Ref<engine::GameObject>& TutorialPanel() { return T; }

protected:
    void Start() override;
    // The daily button and the network popups follow the network date.
    void FixedUpdate() override;
    void Update() override;

private:
    engine::Task WaifForGoToLevels();
    engine::Task WaifForGoToDaily();
    engine::Task WaitForFetchPopUp();
    engine::Task WaitForReceived();
};

extern template class GameManagerT<RecordMode, GameManager>;

}  // namespace game
