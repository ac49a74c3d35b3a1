/*
 * Runs the entry scene as a chain of coroutines, with state_ deciding which buttons count. Awake
 * starts with the scenario or the splash; both lead to ServicesOnRoutine when consent is stored,
 * and otherwise stop at the permission popup until a button starts ConsentRoutine or
 * OfflineRoutine. Each of these routines ends in LoadMenu.
 */
#include "game/flow/ScenarioHandler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Appear.h"
#include "game/core/PrefsKeys.h"
#include "game/flow/NetworkConsent.h"
#include "game/flow/SceneIndex.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    engine::Appear::SetShown(object.get(), shown);
}

}  // namespace

const char* ScenarioHandler::StateName(State state) {
    switch (state) {
        case State::Scenario:
            return "Scenario";
        case State::Splash:
            return "Splash";
        case State::AwaitingConsent:
            return "AwaitingConsent";
        case State::ConsentGiven:
            return "ConsentGiven";
        case State::Offline:
            return "Offline";
        case State::ServicesOn:
            return "ServicesOn";
        case State::MainMenu:
            return "MainMenu";
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets the
    // compiler warn when a new state has no name.
    return "Splash";
}

void ScenarioHandler::Awake() {
    if (engine::PlayerPrefs::GetInt(PrefsKeys::kTutorial, PrefsKeys::kTutorialDefault) != 0) {
        SetShown(splash, true);
        SetShown(scenario, false);
        SetShown(audioSouce, false);
        // Set before the routine starts: SplashRoutine may go to AwaitingConsent without waiting,
        // and a later write here could undo that and leave the popup's buttons ignored.
        state_ = State::Splash;
        StartCoroutine(SplashRoutine());
    } else {
        SetShown(splash, false);
        SetShown(scenario, true);
        SetShown(audioSouce, true);
        state_ = State::Scenario;
        StartCoroutine(ScenarioRoutine());
    }
}

engine::Task ScenarioHandler::ScenarioRoutine() {
    co_await engine::WaitForSeconds{kScenarioSeconds};
    co_await AfterScenario();
}

engine::Task ScenarioHandler::AfterScenario() {
    SetShown(splash, true);
    SetShown(scenario, false);
    SetShown(tip, true);
    state_ = State::Splash;
    co_await engine::WaitForSeconds{kSplashSeconds};
    if (NetworkConsent::Granted()) {
        // With consent stored, the menu loads 3 + 3 = 6 seconds after the scenario ends.
        co_await ServicesOnRoutine();
    } else {
        SetShown(popUpPermission, true);
        state_ = State::AwaitingConsent;
    }
}

engine::Task ScenarioHandler::SplashRoutine() {
    // Unlike AfterScenario there is no splash wait first, so the popup comes up at once.
    if (NetworkConsent::Granted()) {
        SetShown(tip, true);
        co_await ServicesOnRoutine();
    } else {
        SetShown(popUpPermission, true);
        state_ = State::AwaitingConsent;
    }
}

engine::Task ScenarioHandler::ServicesOnRoutine() {
    ServicesOn();
    state_ = State::ServicesOn;
    co_await engine::WaitForSeconds{kServicesSeconds};
    LoadMenu();
}

void ScenarioHandler::SkipScenarioBTN() {
    // AfterScenario leaves the Scenario state, so a second press does not restart the splash wait.
    if (state_ != State::Scenario) {
        return;
    }
    // Ends the pending scenario wait, which would otherwise run AfterScenario a second time.
    StopAllCoroutines();
    StartCoroutine(AfterScenario());
}

void ScenarioHandler::PermissionOKBTN() {
    // ConsentRoutine and OfflineRoutine both leave this state, so once either has begun, further
    // presses of the two buttons do nothing.
    if (state_ != State::AwaitingConsent) {
        return;
    }
    StartCoroutine(ConsentRoutine());
}

void ScenarioHandler::PermissionNotNowBTN() {
    if (state_ != State::AwaitingConsent) {
        return;
    }
    StartCoroutine(OfflineRoutine());
}

engine::Task ScenarioHandler::ConsentRoutine() {
    // Stored before the services are shown, so a service that asks for consent as it wakes finds
    // it granted.
    NetworkConsent::Grant();
    ServicesOn();
    SetShown(popUpPermission, false);
    SetShown(tip, true);
    state_ = State::ConsentGiven;
    co_await engine::WaitForSeconds{kConsentSeconds};
    LoadMenu();
}

engine::Task ScenarioHandler::OfflineRoutine() {
    // ServicesOn is not called on this path, and the refusal keeps NetworkConsent::Allowed false
    // for the run.
    NetworkConsent::DeclineForNow();
    engine::Log::Debug("network use not granted: playing offline");
    SetShown(popUpPermission, false);
    SetShown(tip, true);
    state_ = State::Offline;
    co_await engine::WaitForSeconds{kConsentSeconds};
    LoadMenu();
}

void ScenarioHandler::ServicesOn() {
    SetShown(ga, true);
    SetShown(anotherGa, true);
    SetShown(cloudServices, true);
}

void ScenarioHandler::LoadMenu() {
    state_ = State::MainMenu;
    engine::SceneManager::LoadScene(SceneIndex::Menu);
}

}  // namespace game
