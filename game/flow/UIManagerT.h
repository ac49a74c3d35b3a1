#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/ModeTraits.h"

namespace game {

// Which panels a mode's Menu state hides besides the game panel.
enum class MenuHides {
    GamePanelOnly,    // record mode: a win or loss panel left up stays up under the menu
    GameAndEndPanels  // levels and daily: only the menu panel remains
};

// What every mode's panel controller declares itself: there is no default to fall back on.
template <class D>
concept UIManagerHooks = requires {
    { D::kMenuHides } -> std::convertible_to<MenuHides>;
};

// A mode's screen panels: shows the panel of the current state and fills its labels. Panels are
// only ever shown and hidden through their canvas group (alpha, input, touch blocking), never
// deactivated, so a hidden panel keeps running. Written once; Derived names the mode's
// Derived::kMenuHides. Definitions are in UIManagerT.inl, instantiated by the per-mode sources.
template <class Mode, class Derived>
class UIManagerT : public engine::Component {
public:
    using Traits = ModeTraits<Mode>;
    using State = typename Traits::State;

    static inline engine::Ref<Derived> instance;

    // Panels and labels, set by the scene.
    engine::Ref<engine::CanvasGroup> menuCG;
    engine::Ref<engine::CanvasGroup> gameCG;
    engine::Ref<engine::CanvasGroup> levelCompleteCG;
    engine::Ref<engine::CanvasGroup> gameoverCG;
    engine::Ref<engine::CanvasGroup> settingsCG;
    engine::Ref<engine::Text> menuCoins;
    engine::Ref<engine::Text> menuBestScore;
    engine::Ref<engine::Text> gameCoins;
    engine::Ref<engine::Text> gameScore;
    engine::Ref<engine::Text> levelCompleteCoins;
    engine::Ref<engine::Text> levelCompleteSecretWord;
    engine::Ref<engine::Text> levelCompleteScore;
    engine::Ref<engine::Text> levelCompleteBestScore;
    engine::Ref<engine::Text> gameoverCoins;
    engine::Ref<engine::Text> gameoverSecretWord;
    engine::Ref<engine::Text> gameoverBestScore;

    void GameStateChangedCallback(State gameState);
    // The four coin labels, from DataManager's balance.
    void UpdateCoinsTexts();
    void ShowSettings();
    void HideSettings();

    void ShowMenu();
    void ShowGame();
    void ShowLevelComplete();
    void ShowGameover();
    static void ShowCG(engine::CanvasGroup* cg);
    static void HideCG(engine::CanvasGroup* cg);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Derived& derived() { return static_cast<Derived&>(*this); }
    // Shapes `text` into `label`; a label the scene did not set is logged once per call.
    void SetLabel(engine::Ref<engine::Text>& label, const char* field, std::u16string_view text);
    void SetNumber(engine::Ref<engine::Text>& label, const char* field, std::int32_t value);
    std::u16string SecretWord() const;

    engine::ScopedConnection stateConnection_;
    engine::ScopedConnection coinsConnection_;
};

}  // namespace game
