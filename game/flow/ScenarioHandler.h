#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The entry scene: the introductory scenario on a first launch, the splash later, the question
// about network use, then the main menu. The outside services start only with consent.
class ScenarioHandler : public engine::Component {
public:
    static constexpr double kScenarioSeconds = 27.5;
    static constexpr double kSplashSeconds = 3;
    static constexpr double kServicesSeconds = 3;
    static constexpr double kConsentSeconds = 2;

    enum class State {
        Scenario,
        Splash,
        AwaitingConsent,
        ConsentGiven,
        Offline,
        ServicesOn,
        MainMenu
    };

    engine::Ref<engine::GameObject> scenario;
    engine::Ref<engine::GameObject> splash;
    engine::Ref<engine::GameObject> audioSouce;
    engine::Ref<engine::GameObject> popUpPermission;
    engine::Ref<engine::GameObject> ga;
    engine::Ref<engine::GameObject> anotherGa;
    engine::Ref<engine::GameObject> cloudServices;
    engine::Ref<engine::GameObject> tip;

    State state() const { return state_; }
    static const char* StateName(State state);

    void PermissionOKBTN();
    // "Not now": on to the menu offline; the question comes back at the next launch.
    void PermissionNotNowBTN();
    // Ends the scenario early, on to the splash.
    void SkipScenarioBTN();

protected:
    void Awake() override;

private:
    engine::Task ScenarioRoutine();
    engine::Task AfterScenario();
    engine::Task SplashRoutine();
    engine::Task ConsentRoutine();
    engine::Task OfflineRoutine();
    engine::Task ServicesOnRoutine();
    void ServicesOn();
    void LoadMenu();

    State state_ = State::Splash;
};

}  // namespace game
