#pragma once

#include "game/flow/WordManagerT.h"

namespace game {

// Scene 4: the daily word. The scene may set `secretWord`; when the daily word service has
// installed a DailyWordSource provider, its word replaces it whenever a word is chosen.
class WordManagerDaily : public WordManagerT<DailyMode, WordManagerDaily> {
public:
    static constexpr bool kChooseBeforeListening = false;

    // Takes today's word from the DailyWordSource, or keeps the current one. `shouldReset` stays
    // set in the daily mode: every later Game after a finished round asks again.
    void SetNewSecretWord();
    void OnCreated() {}
    void OnStarting() {}
};

extern template class WordManagerT<DailyMode, WordManagerDaily>;

}  // namespace game
