#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "game/flow/WordManagerT.h"

namespace game {

template <class Mode, class Derived>
void WordManagerT<Mode, Derived>::Awake() {
    static_assert(WordManagerHooks<Derived>, "a word source declares every WordManagerHooks hook");
    if (engine::SingleInstance::Claim(instance, &derived())) {
        derived().OnCreated();
    }
}

template <class Mode, class Derived>
void WordManagerT<Mode, Derived>::Start() {
    derived().OnStarting();
    if constexpr (Derived::kChooseBeforeListening) {
        derived().SetNewSecretWord();
        Listen();
    } else {
        Listen();
        derived().SetNewSecretWord();
    }
}

template <class Mode, class Derived>
void WordManagerT<Mode, Derived>::Listen() {
    using GameManager = typename Traits::GameManager;
    stateChanged_ = GameManager::onGameStateChanged.Subscribe(
        [this](State state) { GameStateChangedCallback(state); });
}

template <class Mode, class Derived>
void WordManagerT<Mode, Derived>::GameStateChangedCallback(State state) {
    switch (state) {
        case State::Game:
            if (shouldReset) {
                derived().SetNewSecretWord();
            }
            break;
        case State::LevelComplete:
        case State::Gameover:
            shouldReset = true;
            break;
        case State::Menu:
        case State::Idle:
            break;
    }
}

}  // namespace game
