#pragma once

#include <string_view>

#include "game/economy/HintManagerT.h"

namespace game {

// Record mode: both hints are given without explanation popups, the keyboard hint is never
// blocked, and the known positions are forgotten only when a new round starts after a finished
// one (the menu in between keeps them: Back then Play continues the same puzzle).
class HintManager : public HintManagerT<RecordMode, HintManager> {
public:
    static constexpr std::string_view kLetterHintTutorialKey{};
    static constexpr std::string_view kKeyboardHintTutorialKey{};

    bool KeyboardHintBlocked() const { return false; }
    void GameStateChangedCallback(GameState state);
};

extern template class HintManagerT<RecordMode, HintManager>;

}  // namespace game
