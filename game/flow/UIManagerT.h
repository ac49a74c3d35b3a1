#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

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
//
// With a fade set, a state's panels change as a player sees them: labels and input change at
// once, the panel that comes fades in over the ones below it (which vanish once it covers them)
// and a panel above it fades out. The end panels wait for the board's motion (BoardMotion) and
// `endPanelDelay`, so the solved or last row stays in view; until then nothing can be pressed.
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
    // Set by the scene; 0 shows and hides at once.
    float panelFadeSeconds = 0;
    // The soonest an end panel starts to come after the win or loss.
    float endPanelDelay = 0;

    void GameStateChangedCallback(State gameState);
    // The four coin labels, from DataManager's balance.
    void UpdateCoinsTexts();
    void ShowSettings();
    void HideSettings();

    void ShowMenu();
    void ShowGame();
    void ShowLevelComplete();
    void ShowGameover();
    // Their labels only.
    void FillLevelComplete();
    void FillGameover();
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

    // Ends the running change of panels where it was going.
    void FinishTransition();
    // The panel of the new state; it comes after `delay` and blocks nothing until then.
    void Present(engine::CanvasGroup* cg, float delay = 0);
    // A panel the new state hides: at once out of reach, out of sight as it suits the one that
    // comes.
    void Dismiss(engine::CanvasGroup* cg);
    void FadeIn(engine::CanvasGroup* cg, float delay);
    void FadeOut(engine::CanvasGroup* cg, float delay, float seconds);
    float EndPanelDelay() const;

    struct Target {
        engine::Ref<engine::CanvasGroup> cg;
        bool shown = false;
    };
    std::vector<Target> targets_;  // where the running change leaves each panel
    engine::Ref<engine::CanvasGroup> presented_;
    float presentedIn_ = 0;  // seconds until it covers what is below it

    engine::ScopedConnection stateConnection_;
    engine::ScopedConnection coinsConnection_;
};

}  // namespace game
