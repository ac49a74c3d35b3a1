#pragma once

#include <concepts>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/KeyboardKey.h"
#include "game/flow/ModeTraits.h"

namespace game {

// What a mode's keyboard does when the word is found.
enum class WinKeys {
    KeepColours,  // the coloured keys stay on the win screen until the next puzzle
    ClearAtOnce,  // the keys turn white as the win is announced
};

// What every mode's keyboard colourer declares itself: there is no default to fall back on.
template <class D>
concept KeyboardColorizerHooks = requires {
    { D::kWinKeys } -> std::convertible_to<WinKeys>;
};

// Colours a mode's keyboard after every scored guess and clears it between puzzles. Not a single
// instance: each colourer owns the keys under its object, and the input controller holds the one
// it paints with. Written once; the per-mode classes name the mode and choose Derived::kWinKeys.
// Definitions are in KeyboardColorizerT.inl, instantiated by each mode's source file.
template <class Mode, class Derived>
class KeyboardColorizerT : public engine::Component {
public:
    using State = typename ModeTraits<Mode>::State;

    // Every key under the colourer's object, in layout order, gathered when it is created.
    std::vector<engine::Ref<KeyboardKey>> keys;
    bool shouldReset = false;

    // Every key white and untouched.
    void Initialize();
    void GameStateChangedCallback(State state);
    // Paints the keys of the guessed letters. A key shows the best verdict any copy of its
    // letter earned; the keys' own precedence keeps earlier, better verdicts.
    void Colorize(std::u16string_view secretWord, std::u16string_view wordToCheck);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::ScopedConnection stateConnection_;
};

}  // namespace game
