#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/WordContainer.h"
#include "game/core/WordDictionary.h"
#include "game/flow/ModeTraits.h"

namespace game {

class DataManager;

// The hooks every mode's input controller declares itself (see InputManagerT); with no defaults in
// the template, a missing or misspelt hook fails to compile instead of quietly doing nothing.
template <class D>
concept InputManagerHooks = requires(D& d) {
    { d.SetLevelComplete() } -> std::same_as<void>;
    { d.SetGameOver() } -> std::same_as<void>;
    { d.BeforeCheck() } -> std::same_as<void>;
    { d.OnStarted() } -> std::same_as<void>;
};

// The guess input of one mode, written once: letters from the keyboard into the current row,
// backspace, the dictionary check, scoring, the next row, and the end of a puzzle. Derived adds
// what its mode does differently:
//   SetLevelComplete()  the win path, in the mode's order
//   SetGameOver()       the loss path once no row is left
//   BeforeCheck()       runs first in CheckWord
//   OnStarted()         runs at the end of Start
// Definitions are in InputManagerT.inl, instantiated by each mode's source file.
template <class Mode, class Derived>
class InputManagerT : public engine::Component {
public:
    using Traits = ModeTraits<Mode>;
    using State = typename Traits::State;

    static constexpr std::int32_t kWordLength = 5;
    static constexpr double kNoticeSeconds = 2;

    static inline engine::Ref<Derived> instance;
    // After each accepted letter.
    static inline engine::Event<InputManagerT> onLetterAdded;
    // After each backspace handled in the Game state, whether or not a letter went.
    static inline engine::Event<InputManagerT> onLetterRemoved;
    // After an accepted guess is scored, before a win or loss is announced: the secret word and
    // the guess.
    static inline engine::Event<InputManagerT, std::u16string_view, std::u16string_view>
        onGuessScored;
    // Runs on the dictionary's worker before it builds; lets a test hold the build back.
    static inline std::function<void()> beforeDictionaryBuild;

    // Set by the scene.
    std::u16string textAsset;  // the accepted-words text
    engine::Ref<engine::GameObject> popupUnMatchWindow;
    std::vector<engine::Ref<WordContainer>> wordContainers;  // row 0 takes the first guess
    engine::Ref<engine::Button> tryButton;
    engine::Ref<typename Traits::KeyboardColorizer> keyboardColorizer;

    std::int32_t currentWordContainerIndex = 0;
    bool canAddLetter = true;
    bool shouldReset = false;

    // A new puzzle: first row, typing on, try button off, every row cleared.
    void Initialize();
    void GameStateChangedCallback(State state);
    void keyPressedCallback(char16_t letter);
    void BackspacePressedCallback();
    void CheckWord();
    void EnableTryButton();
    void DisableTryButton();
    // The row being typed; null once every row is used (after a loss).
    WordContainer* GetCurrentWordContainer() const;
    // Shows the not-a-word notice for 2 s of game time, once the row has shaken.
    void UnMatchPopup();
    // A typed row: the guess is a whole line of the accepted-words text. Anything else (not five
    // units) is looked for as a contiguous run of the text.
    bool IsAcceptedWord(std::u16string_view guess);
    bool HasStarted() const { return started_; }
    bool IsDictionaryReady() const { return dictionary_.IsReady(); }

protected:
    void Awake() override;
    void Start() override;

    // Announces a state on the mode's state machine; logs and does nothing when it is absent.
    void SetModeState(State state);
    // The live DataManager, or null with a log line naming the step that needed it.
    DataManager* Ledger(const char* step) const;

private:
    Derived& derived() { return static_cast<Derived&>(*this); }
    engine::Task UnMatchNotice();
    // The mode's hint list, which learns the places a scored guess finds; null with a warning
    // when the mode's hint controller is absent.
    std::vector<std::int32_t>* KnownPlaces() const;

    // Every line of textAsset that is exactly five units long; built off the main thread from
    // Start on.
    WordDictionary dictionary_;
    bool dictionaryChecked_ = false;
    bool started_ = false;
    engine::ScopedConnection keyPressed_;
    engine::ScopedConnection stateChanged_;
};

}  // namespace game
