#pragma once

#include <string>
#include <string_view>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "game/flow/WordManagerT.h"

namespace game {

// Scene 4: the daily word, asked from the backend for the network date every time the scene
// opens and again at the next Game after a finished round. Scene objects: `dailyButton` (the
// daily screen's play button), `errorPopup` and `retryButton` (its button calls RetryButton),
// `loadingWordPopup`, `retryAnimator` (with a "Rounding" state); any of them may be missing.
class WordManagerDaily : public WordManagerT<DailyMode, WordManagerDaily> {
public:
    static constexpr bool kChooseBeforeListening = false;

    // The letters of the game's keyboard: a daily word is five of these.
    static constexpr std::u16string_view kKeyboardLetters = u"آابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی";
    static constexpr std::u16string_view kFailedWord = u"خطاطی";  // no usable reply
    static constexpr std::u16string_view kNoWordWord = u"ندارد";  // the backend has no word

    engine::Ref<engine::Button> dailyButton;
    engine::Ref<engine::GameObject> errorPopup;
    engine::Ref<engine::GameObject> loadingWordPopup;
    engine::Ref<engine::GameObject> retryButton;
    engine::Ref<engine::Animator> retryAnimator;

    // Asks for today's word. `shouldReset` stays set in the daily mode: every later Game after a
    // finished round asks again.
    void SetNewSecretWord();
    // The fetch routine; when fetches overlap only the newest one's result counts.
    engine::Task GetDailySecretWord(std::string url);
    void RetryButton();
    void OnCreated() {}
    void OnStarting() {}

    // The request address for a network date "yyyy-MM-dd".
    static std::string DailyWordUrl(const std::string& date);
    static bool IsPlayableWord(std::u16string_view word);
    bool IsFetching() const { return fetchesInFlight_ > 0; }

private:
    void ShowSuccess();
    void ShowFailure();

    std::uint64_t latestFetch_ = 0;
    int fetchesInFlight_ = 0;
    // The word received for this date; a later failed fetch for the same date keeps it.
    std::u16string receivedWord_;
    std::string receivedDate_;
};

extern template class WordManagerT<DailyMode, WordManagerDaily>;

}  // namespace game
