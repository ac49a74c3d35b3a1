#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/WordManagerT.h"

namespace game {

class KeyboardKey;

// Scene 2: takes the word of the player's level from the level table and applies the row's aids
// (free letters, greyed keys, attribution event).
//
// Its aids change the board and the keyboard, so it must run after their resets: create it after
// InputManagerLevels, KeyboardColorizerLevels and HintManagerLevels in the scene. Listeners
// subscribe in creation order, so both at scene start and on each new puzzle the board and keys
// are reset before the aids go on.
class WordManagerLevels : public WordManagerT<LevelsMode, WordManagerLevels> {
public:
    // The level's word is there while the level select shows.
    static constexpr bool kChooseBeforeListening = false;

    engine::Ref<engine::GameObject> keyboard;    // root of the on-screen keyboard
    std::vector<engine::Ref<KeyboardKey>> keys;  // active keys under it, depth-first, at creation

    void SetNewSecretWord();
    // Reveals hintAmount letters of the word for free.
    void letterhintsetter(int hintAmount);
    // Greys the first keyAmount untouched keys whose letters are not in the word.
    void KeyboardSetter(int keyAmount);
    void OnCreated();
    // Warns when the scene starts this before the input controller.
    void OnStarting();
};

extern template class WordManagerT<LevelsMode, WordManagerLevels>;

}  // namespace game
