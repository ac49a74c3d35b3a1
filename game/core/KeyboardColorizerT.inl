#pragma once

#include "game/core/KeyboardColorizerT.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/GameManagerLevels.h"

namespace game {

template <class Mode, class Derived>
void KeyboardColorizerT<Mode, Derived>::Awake() {
    static_assert(KeyboardColorizerHooks<Derived>,
                  "a keyboard colourer declares every KeyboardColorizerHooks hook");
    keys.clear();
    for (KeyboardKey* key : gameObject().template GetComponentsInChildren<KeyboardKey>()) {
        keys.emplace_back(key);
    }
}

template <class Mode, class Derived>
void KeyboardColorizerT<Mode, Derived>::Start() {
    using GameManager = typename ModeTraits<Mode>::GameManager;
    stateConnection_ = GameManager::onGameStateChanged.Subscribe(
        [this](State state) { GameStateChangedCallback(state); });
}

template <class Mode, class Derived>
void KeyboardColorizerT<Mode, Derived>::Initialize() {
    for (const auto& key : keys) {
        if (key) {
            key->Initialize();
        }
    }
    shouldReset = false;
}

template <class Mode, class Derived>
void KeyboardColorizerT<Mode, Derived>::GameStateChangedCallback(State state) {
    switch (state) {
        case State::Game:
            if (shouldReset) {
                Initialize();
            }
            break;
        case State::LevelComplete:
            shouldReset = true;
            if constexpr (Derived::kWinKeys == WinKeys::ClearAtOnce) {
                Initialize();
            }
            break;
        case State::Gameover:
            shouldReset = true;
            break;
        case State::Menu:
        case State::Idle:
            break;
    }
}

template <class Mode, class Derived>
void KeyboardColorizerT<Mode, Derived>::Colorize(std::u16string_view secretWord,
                                                 std::u16string_view wordToCheck) {
    for (const auto& key : keys) {
        if (!key) {
            continue;
        }
        const char16_t letter = key->GetLetter();
        for (std::size_t j = 0; j < wordToCheck.size(); ++j) {
            if (wordToCheck[j] != letter) {
                continue;
            }
            // A secret word shorter than the guess has nothing in place past its end.
            if (j < secretWord.size() && secretWord[j] == letter) {
                key->SetValid();
            } else if (secretWord.find(letter) != std::u16string_view::npos) {
                key->SetPotential();
            } else {
                key->SetInvalid();
            }
        }
    }
}

}  // namespace game
