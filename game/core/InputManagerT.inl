#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Utf.h"
#include "engine/prefs/PrefsBatch.h"
#include "engine/ui/Appear.h"
#include "game/core/BoardMotion.h"
#include "game/core/DataManager.h"
#include "game/core/InputManagerT.h"
#include "game/core/KeyboardColorizer.h"
#include "game/core/KeyboardColorizerDaily.h"
#include "game/core/KeyboardColorizerLevels.h"
#include "game/core/KeyboardKey.h"
#include "game/core/WordContainer.h"
#include "game/economy/HintManager.h"
#include "game/economy/HintManagerDaily.h"
#include "game/economy/HintManagerLevels.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/GameManagerLevels.h"
#include "game/flow/WordManager.h"
#include "game/flow/WordManagerDaily.h"
#include "game/flow/WordManagerLevels.h"

namespace game {

template <class Mode, class Derived>
void InputManagerT<Mode, Derived>::Awake() {
    static_assert(InputManagerHooks<Derived>,
                  "an input controller declares every InputManagerHooks hook");
    engine::SingleInstance::Claim(instance, &derived());
}

template <class Mode, class Derived>
void InputManagerT<Mode, Derived>::Start() {
    dictionary_.BuildAsync(textAsset, beforeDictionaryBuild);
    Initialize();
    keyPressed_ = KeyboardKey::onKeyPressed.Subscribe(
        [this](char16_t letter) { keyPressedCallback(letter); });
    stateChanged_ = Traits::GameManager::onGameStateChanged.Subscribe(
        [this](State state) { GameStateChangedCallback(state); });
    started_ = true;
    derived().OnStarted();
}

template <class Mode, class Derived>
void InputManagerT<Mode, Derived>::Initialize() {
    currentWordContainerIndex = 0;
    canAddLetter = true;
    DisableTryButton();
    for (const auto& row : wordContainers) {
        if (row) {
            row->Initialize();
        }
    }
    shouldReset = false;
}

template <class Mode, class Derived>
void InputManagerT<Mode, Derived>::GameStateChangedCallback(State state) {
    switch (state) {
        case State::Game:
            if (shouldReset) {
                Initialize();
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

template <class Mode, class Derived>
void InputManagerT<Mode, Derived>::keyPressedCallback(char16_t letter) {
    if (!canAddLetter) {
        return;
    }
    WordContainer* row = GetCurrentWordContainer();
    if (row == nullptr) {
        engine::Log::Warning(std::string(Traits::kName) + " input: no current row for a letter");
        return;
    }
    const std::int32_t typed = row->currentLetterIndex;
    row->Add(letter);
    if (BoardMotion* motion = BoardMotion::instance.get();
        motion != nullptr && row->currentLetterIndex > typed) {
        if (LetterContainer* tile = row->letterContainers[static_cast<std::size_t>(typed)].get()) {
            motion->Pop(*tile);
        }
    }
    if (row->IsComplete()) {
        canAddLetter = false;
        EnableTryButton();
    }
    onLetterAdded.Raise();
}

template <class Mode, class Derived>
void InputManagerT<Mode, Derived>::BackspacePressedCallback() {
    auto* stateMachine = Traits::GameManager::instance.get();
    if (stateMachine == nullptr) {
        engine::Log::Error(std::string(Traits::kName) +
                           " input: no state machine; backspace ignored");
        return;
    }
    if (stateMachine->gameState != State::Game) {
        return;
    }
    WordContainer* row = GetCurrentWordContainer();
    if (row != nullptr && row->RemoveLetter()) {
        DisableTryButton();
    }
    canAddLetter = true;
    onLetterRemoved.Raise();
}

template <class Mode, class Derived>
void InputManagerT<Mode, Derived>::CheckWord() {
    // Whatever a guess changes (the level and the prize of a win, the daily streak) is saved in
    // one commit, so a crash never keeps half of it.
    engine::PrefsBatch batch;
    derived().BeforeCheck();
    WordContainer* row = GetCurrentWordContainer();
    if (row == nullptr) {
        engine::Log::Warning(std::string(Traits::kName) + " input: no current row to check");
        return;
    }
    auto* wordManager = Traits::WordManager::instance.get();
    if (wordManager == nullptr) {
        engine::Log::Error(std::string(Traits::kName) +
                           " input: no secret-word source in the scene; the guess is not checked");
        return;
    }
    const std::u16string guess = row->GetWord();
    BoardMotion* motion = BoardMotion::instance.get();
    if (!IsAcceptedWord(guess)) {
        if (motion != nullptr) {
            motion->Shake(*row);
        }
        UnMatchPopup();
        // The row empties and the player types the guess again in the same row.
        for (std::int32_t i = 0; i < kWordLength; ++i) {
            row->RemoveLetter();
            DisableTryButton();
            canAddLetter = true;
        }
        return;
    }
    // A copy: the listeners of the win may choose another word.
    const std::u16string secretWord = wordManager->secretWord;
    if (motion != nullptr) {
        static const std::vector<engine::Ref<KeyboardKey>> kNoKeys;
        motion->Reveal(*row, keyboardColorizer ? keyboardColorizer->keys : kNoKeys);
    }
    row->Colorize(secretWord, KnownPlaces());
    if (keyboardColorizer) {
        keyboardColorizer->Colorize(secretWord, guess);
    } else {
        engine::Log::Warning(std::string(Traits::kName) +
                             " input: no keyboard colourer; keys not coloured");
    }
    onGuessScored.Raise(secretWord, guess);
    if (guess == secretWord) {
        if (motion != nullptr) {
            motion->Bounce(*row);
        }
        derived().SetLevelComplete();
        return;
    }
    ++currentWordContainerIndex;
    DisableTryButton();
    if (static_cast<std::size_t>(currentWordContainerIndex) < wordContainers.size()) {
        canAddLetter = true;
        return;
    }
    derived().SetGameOver();
}

template <class Mode, class Derived>
void InputManagerT<Mode, Derived>::EnableTryButton() {
    if (tryButton) {
        tryButton->SetInteractable(true);
    }
}

template <class Mode, class Derived>
void InputManagerT<Mode, Derived>::DisableTryButton() {
    if (tryButton) {
        tryButton->SetInteractable(false);
    }
}

template <class Mode, class Derived>
WordContainer* InputManagerT<Mode, Derived>::GetCurrentWordContainer() const {
    if (currentWordContainerIndex < 0 ||
        static_cast<std::size_t>(currentWordContainerIndex) >= wordContainers.size()) {
        return nullptr;
    }
    return wordContainers[static_cast<std::size_t>(currentWordContainerIndex)].get();
}

template <class Mode, class Derived>
std::vector<std::int32_t>* InputManagerT<Mode, Derived>::KnownPlaces() const {
    auto* hints = Traits::HintManager::instance.get();
    if (hints == nullptr) {
        engine::Log::Warning(std::string(Traits::kName) +
                             " input: no hint controller; the places found are not recorded");
        return nullptr;
    }
    return &hints->letterHintGivenIndices;
}

template <class Mode, class Derived>
void InputManagerT<Mode, Derived>::UnMatchPopup() {
    StartCoroutine(UnMatchNotice());
}

template <class Mode, class Derived>
engine::Task InputManagerT<Mode, Derived>::UnMatchNotice() {
    if (!popupUnMatchWindow) {
        engine::Log::Warning(std::string(Traits::kName) +
                             " input: no not-a-word notice in the scene");
        co_return;
    }
    // The notice comes once the row has shaken and shows empty.
    if (BoardMotion* motion = BoardMotion::instance.get(); motion && motion->shakeSeconds > 0) {
        co_await engine::WaitForSeconds{motion->shakeSeconds};
    }
    if (!popupUnMatchWindow) {
        co_return;
    }
    engine::Appear::Show(popupUnMatchWindow.get());
    co_await engine::WaitForSeconds{kNoticeSeconds};
    engine::Appear::Hide(popupUnMatchWindow.get());
}

template <class Mode, class Derived>
bool InputManagerT<Mode, Derived>::IsAcceptedWord(std::u16string_view guess) {
    const bool typedShape = guess.size() == static_cast<std::size_t>(kWordLength) &&
                            guess.find_first_of(u"\r\n") == std::u16string_view::npos;
    if (!typedShape) {
        // Not what a full row gives: the plain search.
        return std::u16string_view(textAsset).find(guess) != std::u16string_view::npos;
    }
    // Waits for a build still running; builds here when the text changed since Start.
    dictionary_.Ensure(textAsset);
    if (!dictionaryChecked_) {
        dictionaryChecked_ = true;
        if (dictionary_.Size() == 0) {
            engine::Log::Error(std::string(Traits::kName) +
                               " input: the accepted-words text holds no five-letter word");
        }
    }
    return dictionary_.Contains(guess);
}

template <class Mode, class Derived>
void InputManagerT<Mode, Derived>::SetModeState(State state) {
    auto* stateMachine = Traits::GameManager::instance.get();
    if (stateMachine == nullptr) {
        engine::Log::Error(std::string(Traits::kName) + " input: no state machine to enter " +
                           GameStateName(static_cast<int>(state)));
        return;
    }
    stateMachine->SetGameState(state);
}

template <class Mode, class Derived>
DataManager* InputManagerT<Mode, Derived>::Ledger(const char* step) const {
    DataManager* ledger = DataManager::instance.get();
    if (ledger == nullptr) {
        engine::Log::Error(std::string(Traits::kName) + " input: no DataManager for " + step);
    }
    return ledger;
}

}  // namespace game
