#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/KeyboardKey.h"
#include "game/flow/ModeTraits.h"

namespace game {

class DataManager;

// Whether a letter hint costs its price.
enum class HintCharge { Paid, Free };

// The hooks every mode's hint controller declares itself: with no defaults in the template, a
// missing or misspelt hook fails to compile instead of quietly doing nothing.
template <class D, class State>
concept HintManagerHooks = requires(D& d, const D& c, State state) {
    { D::kLetterHintTutorialKey } -> std::convertible_to<std::string_view>;
    { D::kKeyboardHintTutorialKey } -> std::convertible_to<std::string_view>;
    { c.KeyboardHintBlocked() } -> std::same_as<bool>;
    { d.GameStateChangedCallback(state) } -> std::same_as<void>;
};

// The hints of one mode: reveal a letter of the secret word in the current row, or grey out one
// key whose letter is not in the word. Written once; the per-mode classes supply
//   Derived::kLetterHintTutorialKey, Derived::kKeyboardHintTutorialKey  (empty: no explanation
//       popup, the hint is given directly)
//   Derived::KeyboardHintBlocked()
//   Derived::GameStateChangedCallback(State)  (ForgetPlacesAsTheRoundEnds is the usual one)
// Definitions are in HintManagerT.inl, instantiated by each mode's source file.
template <class Mode, class Derived>
class HintManagerT : public engine::Component {
public:
    using Traits = ModeTraits<Mode>;
    using State = typename Traits::State;

    static inline engine::Ref<Derived> instance;
    // After a letter hint or free letter is written into the row: its position in the word.
    static inline engine::Event<HintManagerT, std::int32_t> onLetterRevealed;

    // Screen objects set by the scene.
    engine::Ref<engine::GameObject> popupKB;        // keyboard-hint explanation
    engine::Ref<engine::GameObject> popupLetter;    // letter-hint explanation
    engine::Ref<engine::GameObject> popupNC;        // not enough coins
    engine::Ref<engine::GameObject> popupShop;      // the in-game shop
    engine::Ref<engine::GameObject> popupAllHints;  // nothing left to reveal, shown for 2 s
    engine::Ref<engine::GameObject> keyboard;       // root of the mode's keyboard
    engine::Ref<engine::Text> keyboardPriceText;
    engine::Ref<engine::Text> letterPriceText;
    // Prices in coins, scene configuration.
    std::int32_t keyboardHintPrice = 0;
    std::int32_t letterHintPrice = 0;

    // Every key under `keyboard`, in child order, gathered when the controller is created.
    std::vector<engine::Ref<KeyboardKey>> keys;
    bool shouldReset = false;
    // Positions (0 to 4) of the secret word the player knows in this round: every hint given and
    // every right-in-place tile scored. May hold a position more than once.
    std::vector<std::int32_t> letterHintGivenIndices;

    static constexpr std::int32_t kWordLength = 5;
    static constexpr double kAllHintsSeconds = 2.0;

    void LetterHint();
    void LetterHintOKButton();
    void KeyboardHint();
    void KeyboarHintOKButton();
    void HintPopupClose();
    void ShopPopup();
    void BackButtonShopPopup();
    // Shows the no-more-hints popup for 2 s of game time.
    engine::Task WaitForPopupAllHints();

    // Positions still hidden, in order 0..4.
    std::vector<std::int32_t> CandidatePositions() const;
    std::int32_t KnownPositionCount() const;

protected:
    void Awake() override;
    void Start() override;

    void GiveLetterHint(HintCharge charge);
    // Levels and daily: the list is emptied as the round ends.
    void ForgetPlacesAsTheRoundEnds(State state);

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    void StartAllHintsNotice();
    // True when the explanation under `key` was already shown; otherwise shows `popup`, hides
    // the other popups and stores the key at once.
    bool ExplanationShown(std::string_view key, engine::Ref<engine::GameObject>& popup,
                          engine::Ref<engine::GameObject>& other);

    engine::ScopedConnection stateConnection_;
};

}  // namespace game
