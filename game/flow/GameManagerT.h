#pragma once

#include <concepts>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/ModeTraits.h"

namespace game {

// The hooks every mode's state machine declares itself: with no defaults in the template, a
// missing or misspelt hook fails to compile instead of quietly doing nothing.
template <class D>
concept GameManagerHooks = requires(D& d) {
    { d.OnCreated() } -> std::same_as<void>;  // when created, even as a duplicate
    { d.OnPlay() } -> std::same_as<void>;     // after Play has set the Game state
    { d.TutorialPanel() } -> std::same_as<engine::Ref<engine::GameObject>&>;
};

// A mode's state machine, written once for the three modes. It holds the current state and
// announces every change on the mode's own static event; the mode's other controllers listen to
// that event only. Derived names the mode's tutorial panel (TutorialPanel) and may add to Play
// (OnPlay).
template <class Mode, class Derived>
class GameManagerT : public engine::Component {
public:
    using Traits = ModeTraits<Mode>;
    using State = typename Traits::State;

    static inline engine::Ref<Derived> instance;
    // Handlers run synchronously in subscription order: the mode's listeners subscribe when first
    // activated, so the scene's creation order is the order they run in.
    static inline engine::Event<GameManagerT, State> onGameStateChanged;

    State gameState = State::Menu;

    // No check against the current state: the same state again raises the event again.
    void SetGameState(State state);
    void PlayButtonCallback();
    void NextButtonCallback();
    void BackButtonCallback();
    bool IsGameState() const;
    void ShowTutorial();

protected:
    void Awake() override;
    // Both mode flags off, then the main menu's scene.
    void ReturnToMainMenu();

private:
    Derived& derived() { return static_cast<Derived&>(*this); }
};

}  // namespace game
