#pragma once

#include <string_view>

#include "game/economy/HintManagerT.h"

namespace game {

// Record mode: both hints are given without explanation popups, the keyboard hint is never
// blocked, and the known positions are forgotten when the next round starts or the menu shows.
class HintManager : public HintManagerT<RecordMode, HintManager> {
public:
    static constexpr std::string_view kLetterHintTutorialKey{};
    static constexpr std::string_view kKeyboardHintTutorialKey{};

    bool KeyboardHintBlocked() const { return false; }
    void GameStateChangedCallback(GameState state);
};

extern template class HintManagerT<RecordMode, HintManager>;

}  // namespace game
