#pragma once

#include "game/economy/HintManagerT.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Utf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Appear.h"
#include "game/core/DataManager.h"
#include "game/core/Fa.h"
#include "game/core/InputManager.h"
#include "game/core/InputManagerDaily.h"
#include "game/core/InputManagerLevels.h"
#include "game/core/PrefsKeys.h"
#include "game/core/WordContainer.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/GameManagerLevels.h"
#include "game/flow/WordManager.h"
#include "game/flow/WordManagerDaily.h"
#include "game/flow/WordManagerLevels.h"

namespace game {

// Helpers of the hint controllers.
namespace hint_helpers {

inline void Show(const engine::Ref<engine::GameObject>& object, const char* field) {
    if (!object) {
        engine::Log::Warning(std::string("hints: ") + field + " is not set; nothing to show");
        return;
    }
    engine::Appear::Show(object.get());
}

// Hiding a popup a scene does not have is nothing to report: the record mode has no
// explanation popups, yet every close button hides them.
inline void Hide(const engine::Ref<engine::GameObject>& object) {
    engine::Appear::Hide(object.get());
}

inline std::u16string ShapedNumber(std::int32_t value) {
    return Fa::faConvert(engine::Utf::ToUtf16(std::to_string(value)));
}

inline DataManager* Ledger(const char* mode, const char* operation) {
    DataManager* ledger = DataManager::instance.get();
    if (!ledger) {
        engine::Log::Error(std::string(mode) + " hints: " + operation +
                           " needs a DataManager, none is live; nothing done");
    }
    return ledger;
}

}  // namespace hint_helpers

template <class Mode, class Derived>
void HintManagerT<Mode, Derived>::Awake() {
    static_assert(HintManagerHooks<Derived, State>,
                  "a hint controller declares every HintManagerHooks hook");
    if (!engine::SingleInstance::Claim(instance, static_cast<Derived*>(this))) {
        return;
    }
    keys.clear();
    if (!keyboard) {
        engine::Log::Warning(std::string(Traits::kName) +
                             " hints: no keyboard set; the keyboard hint has no keys");
        return;
    }
    for (KeyboardKey* key : keyboard->template GetComponentsInChildren<KeyboardKey>()) {
        keys.emplace_back(key);
    }
}

template <class Mode, class Derived>
void HintManagerT<Mode, Derived>::Start() {
    if (keyboardPriceText) {
        keyboardPriceText->SetText(hint_helpers::ShapedNumber(keyboardHintPrice));
    }
    if (letterPriceText) {
        letterPriceText->SetText(hint_helpers::ShapedNumber(letterHintPrice));
    }
    using GameManager = typename Traits::GameManager;
    stateConnection_ = GameManager::onGameStateChanged.Subscribe(
        [this](State state) { Self().GameStateChangedCallback(state); });
}

template <class Mode, class Derived>
std::vector<std::int32_t> HintManagerT<Mode, Derived>::CandidatePositions() const {
    std::vector<std::int32_t> candidates;
    for (std::int32_t position = 0; position < kWordLength; ++position) {
        if (std::find(letterHintGivenIndices.begin(), letterHintGivenIndices.end(), position) ==
            letterHintGivenIndices.end()) {
            candidates.push_back(position);
        }
    }
    return candidates;
}

template <class Mode, class Derived>
std::int32_t HintManagerT<Mode, Derived>::KnownPositionCount() const {
    const std::set<std::int32_t> distinct(letterHintGivenIndices.begin(),
                                          letterHintGivenIndices.end());
    return static_cast<std::int32_t>(distinct.size());
}

template <class Mode, class Derived>
void HintManagerT<Mode, Derived>::StartAllHintsNotice() {
    StartCoroutine(WaitForPopupAllHints());
}

template <class Mode, class Derived>
engine::Task HintManagerT<Mode, Derived>::WaitForPopupAllHints() {
    hint_helpers::Show(popupAllHints, "popupAllHints");
    co_await engine::WaitForSeconds{kAllHintsSeconds};
    hint_helpers::Hide(popupAllHints);
}

template <class Mode, class Derived>
bool HintManagerT<Mode, Derived>::ExplanationShown(std::string_view key,
                                                   engine::Ref<engine::GameObject>& popup,
                                                   engine::Ref<engine::GameObject>& other) {
    if (key.empty() || engine::PlayerPrefs::GetInt(key, PrefsKeys::kTutorialShownDefault) != 0) {
        return true;
    }
    hint_helpers::Hide(other);
    hint_helpers::Hide(popupShop);
    hint_helpers::Hide(popupNC);
    hint_helpers::Show(popup, "an explanation popup");
    // Stored before the player answers: the explanation shows once, confirmed or not.
    engine::PlayerPrefs::SetInt(key, 1);
    return false;
}

template <class Mode, class Derived>
void HintManagerT<Mode, Derived>::LetterHint() {
    if (KnownPositionCount() >= kWordLength) {
        engine::Log::Debug("All Hints");
        StartAllHintsNotice();
        return;
    }
    DataManager* ledger = hint_helpers::Ledger(Traits::kName, "LetterHint");
    if (!ledger) {
        return;
    }
    if (ledger->coins < letterHintPrice) {
        hint_helpers::Show(popupNC, "popupNC");
        return;
    }
    if (ExplanationShown(Derived::kLetterHintTutorialKey, popupLetter, popupKB)) {
        LetterHintOKButton();
    }
}

template <class Mode, class Derived>
void HintManagerT<Mode, Derived>::LetterHintOKButton() {
    GiveLetterHint(HintCharge::Paid);
}

template <class Mode, class Derived>
void HintManagerT<Mode, Derived>::GiveLetterHint(HintCharge charge) {
    const std::vector<std::int32_t> candidates = CandidatePositions();
    if (candidates.empty()) {
        engine::Log::Debug(std::string(Traits::kName) +
                           " hints: every position is known; no letter given");
        return;
    }
    auto* wordManager = Traits::WordManager::instance.get();
    auto* inputManager = Traits::InputManager::instance.get();
    if (!wordManager || !inputManager) {
        engine::Log::Error(
            std::string(Traits::kName) +
            " hints: the letter hint needs the word source and the input controller; nothing done");
        return;
    }
    const std::u16string_view secretWord = wordManager->secretWord;
    if (secretWord.size() < static_cast<std::size_t>(kWordLength)) {
        engine::Log::Error(std::string(Traits::kName) + " hints: secret word '" +
                           engine::Utf::ToUtf8(secretWord) +
                           "' is shorter than five letters; no letter given");
        return;
    }
    WordContainer* row = inputManager->GetCurrentWordContainer();
    if (!row) {
        engine::Log::Error(std::string(Traits::kName) +
                           " hints: no current guess row; no letter given");
        return;
    }
    DataManager* ledger = nullptr;
    if (charge == HintCharge::Paid) {
        ledger = hint_helpers::Ledger(Traits::kName, "LetterHintOKButton");
        if (!ledger) {
            return;
        }
    }

    const auto pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    const std::int32_t position = candidates[static_cast<std::size_t>(pick)];
    letterHintGivenIndices.push_back(position);
    row->AddAsHint(position, secretWord[static_cast<std::size_t>(position)]);
    onLetterRevealed.Raise(position);
    if (ledger) {
        ledger->RemoveCoins(letterHintPrice);
    }
    hint_helpers::Hide(popupLetter);
}

template <class Mode, class Derived>
void HintManagerT<Mode, Derived>::KeyboardHint() {
    if (Self().KeyboardHintBlocked()) {
        StartAllHintsNotice();
        return;
    }
    // No coin check yet: it comes when the hint is about to be given.
    if (ExplanationShown(Derived::kKeyboardHintTutorialKey, popupKB, popupLetter)) {
        KeyboarHintOKButton();
    }
}

template <class Mode, class Derived>
void HintManagerT<Mode, Derived>::KeyboarHintOKButton() {
    auto* wordManager = Traits::WordManager::instance.get();
    if (!wordManager) {
        engine::Log::Error(std::string(Traits::kName) +
                           " hints: the keyboard hint needs the word source; nothing done");
        return;
    }
    const std::u16string_view secretWord = wordManager->secretWord;
    std::vector<KeyboardKey*> untouched;
    for (const auto& key : keys) {
        if (key && key->validity == Validity::None) {
            untouched.push_back(key.get());
        }
    }
    std::vector<KeyboardKey*> absent = untouched;
    std::erase_if(absent, [&](KeyboardKey* key) {
        return secretWord.find(key->GetLetter()) != std::u16string_view::npos;
    });
    if (absent.empty()) {
        StartAllHintsNotice();
        return;
    }
    DataManager* ledger = hint_helpers::Ledger(Traits::kName, "KeyboarHintOKButton");
    if (!ledger) {
        return;
    }
    if (ledger->coins < keyboardHintPrice) {
        hint_helpers::Show(popupNC, "popupNC");
        return;
    }
    const auto pick = engine::Random::Range(0, static_cast<int>(absent.size()));
    absent[static_cast<std::size_t>(pick)]->SetInvalid();
    ledger->RemoveCoins(keyboardHintPrice);
    hint_helpers::Hide(popupKB);
}

template <class Mode, class Derived>
void HintManagerT<Mode, Derived>::HintPopupClose() {
    hint_helpers::Hide(popupKB);
    hint_helpers::Hide(popupLetter);
    hint_helpers::Hide(popupNC);
    hint_helpers::Hide(popupShop);
}

template <class Mode, class Derived>
void HintManagerT<Mode, Derived>::ShopPopup() {
    hint_helpers::Show(popupShop, "popupShop");
    hint_helpers::Hide(popupKB);
    hint_helpers::Hide(popupLetter);
    hint_helpers::Hide(popupNC);
}

template <class Mode, class Derived>
void HintManagerT<Mode, Derived>::BackButtonShopPopup() {
    hint_helpers::Hide(popupShop);
}

template <class Mode, class Derived>
void HintManagerT<Mode, Derived>::ForgetPlacesAsTheRoundEnds(State state) {
    switch (state) {
        case State::Game:
            shouldReset = false;
            break;
        case State::LevelComplete:
        case State::Gameover:
            letterHintGivenIndices.clear();
            shouldReset = true;
            break;
        case State::Menu:
        case State::Idle:
            break;
    }
}

}  // namespace game
