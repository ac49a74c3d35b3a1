#pragma once

#include <string_view>

#include "game/core/PrefsKeys.h"
#include "game/economy/HintManagerT.h"

namespace game {

// Levels mode: explanation popups once each, a free letter hint for the level word setter, and
// no keyboard hint on the first two levels (their keyboards already come with greyed keys).
class HintManagerLevels : public HintManagerT<LevelsMode, HintManagerLevels> {
public:
    static constexpr std::string_view kLetterHintTutorialKey = PrefsKeys::kLetterHintTutorial;
    static constexpr std::string_view kKeyboardHintTutorialKey = PrefsKeys::kKeyboardHintTutorial;

    // A letter hint without taking coins.
    void LetterHintOKButtonNoCoin() { GiveLetterHint(HintCharge::Free); }
    // While the saved level is 0 or 1.
    bool KeyboardHintBlocked() const;
    void GameStateChangedCallback(State state) { ForgetPlacesAsTheRoundEnds(state); }
};

extern template class HintManagerT<LevelsMode, HintManagerLevels>;

}  // namespace game
