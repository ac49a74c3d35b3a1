#pragma once

#include <concepts>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/flow/ModeTraits.h"

namespace game {

// The hooks every mode's word source declares itself: with no defaults in the template, a missing
// or misspelt hook fails to compile instead of quietly doing nothing.
template <class D>
concept WordManagerHooks = requires(D& d) {
    { d.SetNewSecretWord() } -> std::same_as<void>;
    { d.OnCreated() } -> std::same_as<void>;   // at the end of Awake
    { d.OnStarting() } -> std::same_as<void>;  // first in Start
    { D::kChooseBeforeListening } -> std::convertible_to<bool>;
};

// A mode's secret-word source, written once for the three modes. It publishes `secretWord` and
// chooses the next one at the first Game after a finished puzzle. Derived supplies
// SetNewSecretWord, OnCreated and OnStarting, and says with kChooseBeforeListening whether its
// first word is chosen before or after it starts listening.
template <class Mode, class Derived>
class WordManagerT : public engine::Component {
public:
    using Traits = ModeTraits<Mode>;
    using State = typename Traits::State;

    static inline engine::Ref<Derived> instance;

    std::u16string secretWord;
    bool shouldReset = false;

    const std::u16string& GetSecretWord() const { return secretWord; }
    void GameStateChangedCallback(State state);

protected:
    void Awake() override;
    void Start() override;

private:
    Derived& derived() { return static_cast<Derived&>(*this); }
    void Listen();

    engine::ScopedConnection stateChanged_;
};

}  // namespace game
