#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Appear.h"
#include "game/core/Data.h"
#include "game/flow/GameManagerT.h"
#include "game/flow/GameState.h"
#include "game/flow/SceneIndex.h"

namespace game {

template <class Mode, class Derived>
void GameManagerT<Mode, Derived>::Awake() {
    static_assert(GameManagerHooks<Derived>,
                  "a state machine declares every GameManagerHooks hook");
    const bool claimed = engine::SingleInstance::Claim(instance, &derived());
    if (!claimed) {
        engine::Log::Debug(std::string(Traits::kName) +
                           " state machine: another one is live, this one removes itself");
    }
    // The daily streak label is set even by a duplicate.
    derived().OnCreated();
}

template <class Mode, class Derived>
void GameManagerT<Mode, Derived>::SetGameState(State state) {
    gameState = state;
    engine::Log::Debug(std::string(Traits::kName) + " state " +
                       GameStateName(static_cast<int>(state)));
    onGameStateChanged.Raise(state);
}

template <class Mode, class Derived>
void GameManagerT<Mode, Derived>::PlayButtonCallback() {
    SetGameState(State::Game);
    derived().OnPlay();
}

template <class Mode, class Derived>
void GameManagerT<Mode, Derived>::NextButtonCallback() {
    SetGameState(State::Game);
}

template <class Mode, class Derived>
void GameManagerT<Mode, Derived>::BackButtonCallback() {
    SetGameState(State::Menu);
}

template <class Mode, class Derived>
bool GameManagerT<Mode, Derived>::IsGameState() const {
    return gameState == State::Game;
}

template <class Mode, class Derived>
void GameManagerT<Mode, Derived>::ShowTutorial() {
    engine::GameObject* panel = derived().TutorialPanel().get();
    if (panel == nullptr) {
        engine::Log::Warning(std::string(Traits::kName) + " state machine: no tutorial panel");
        return;
    }
    engine::Appear::Show(panel);
}

template <class Mode, class Derived>
void GameManagerT<Mode, Derived>::ReturnToMainMenu() {
    Data::isInLevels = false;
    Data::isInDaily = false;
    engine::SceneManager::LoadScene(SceneIndex::Menu);
}

}  // namespace game
