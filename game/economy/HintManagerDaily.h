#pragma once

#include <string_view>

#include "game/core/PrefsKeys.h"
#include "game/economy/HintManagerT.h"

namespace game {

// Daily mode: explanation popups once each (keys of their own) and a free letter hint.
class HintManagerDaily : public HintManagerT<DailyMode, HintManagerDaily> {
public:
    static constexpr std::string_view kLetterHintTutorialKey = PrefsKeys::kLetterHintTutorialDaily;
    static constexpr std::string_view kKeyboardHintTutorialKey =
        PrefsKeys::kKeyboardHintTutorialDaily;

    // A letter hint without taking coins.
    void LetterHintOKButtonNoCoin() { GiveLetterHint(HintCharge::Free); }
    bool KeyboardHintBlocked() const { return false; }
    void GameStateChangedCallback(State state) { ForgetPlacesAsTheRoundEnds(state); }
};

extern template class HintManagerT<DailyMode, HintManagerDaily>;

}  // namespace game
