#pragma once

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/PicturePrefetch.h"
#include "game/core/BoardMotion.h"
#include "game/core/DataManager.h"
#include "game/core/Fa.h"
#include "game/flow/UIManagerT.h"

namespace game {

namespace detail {

inline std::u16string DecimalText(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The player's numbers; zeros (and an error line) when the scene has no DataManager.
struct PanelNumbers {
    std::int32_t coins = 0;
    std::int32_t score = 0;
    std::int32_t bestScore = 0;

    static PanelNumbers Read(const char* mode) {
        DataManager* data = DataManager::instance.get();
        if (data == nullptr) {
            engine::Log::Error(std::string(mode) + " panels: no DataManager in the scene");
            return {};
        }
        return {data->GetCoins(), data->GetScore(), data->GetBestScore()};
    }
};

}  // namespace detail

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::Awake() {
    static_assert(UIManagerHooks<Derived>, "a panel controller declares every UIManagerHooks hook");
    engine::SingleInstance::Claim(instance, &derived());
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::Start() {
    ShowMenu();
    HideCG(gameCG.get());
    HideCG(levelCompleteCG.get());
    HideCG(gameoverCG.get());
    stateConnection_ = Traits::GameManager::onGameStateChanged.Subscribe(
        [this](State gameState) { GameStateChangedCallback(gameState); });
    coinsConnection_ = DataManager::onCoinsUpdated.Subscribe([this] { UpdateCoinsTexts(); });
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::OnDestroy() {
    stateConnection_.Disconnect();
    coinsConnection_.Disconnect();
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::GameStateChangedCallback(State gameState) {
    // The panel to show is shown before the others are hidden; settings are never touched.
    FinishTransition();
    switch (gameState) {
        case State::Menu:
            ShowMenu();
            Dismiss(gameCG.get());
            if constexpr (Derived::kMenuHides == MenuHides::GameAndEndPanels) {
                Dismiss(levelCompleteCG.get());
                Dismiss(gameoverCG.get());
            }
            break;
        case State::Game:
            ShowGame();
            Dismiss(menuCG.get());
            Dismiss(levelCompleteCG.get());
            Dismiss(gameoverCG.get());
            break;
        case State::LevelComplete:
            FillLevelComplete();
            Present(levelCompleteCG.get(), EndPanelDelay());
            Dismiss(gameCG.get());
            break;
        case State::Gameover:
            FillGameover();
            Present(gameoverCG.get(), EndPanelDelay());
            Dismiss(gameCG.get());
            break;
        default:
            break;
    }
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::UpdateCoinsTexts() {
    SetNumber(menuCoins, "menuCoins", detail::PanelNumbers::Read(Traits::kName).coins);
    const std::u16string shown = menuCoins ? menuCoins->text() : std::u16string();
    for (auto* label : {&gameCoins, &levelCompleteCoins, &gameoverCoins}) {
        if (*label) {
            (*label)->SetText(shown);
        }
    }
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::ShowSettings() {
    FadeIn(settingsCG.get(), 0);
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::HideSettings() {
    FadeOut(settingsCG.get(), 0, panelFadeSeconds);
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::ShowMenu() {
    const auto numbers = detail::PanelNumbers::Read(Traits::kName);
    SetNumber(menuCoins, "menuCoins", numbers.coins);
    SetNumber(menuBestScore, "menuBestScore", numbers.bestScore);
    Present(menuCG.get());
    if (engine::CanvasGroup* game = gameCG.get()) {
        // The game screen is what the menu leads to: its pictures and labels are made while the
        // menu waits, not in the frame that opens it.
        engine::PicturePrefetch::AskTree(game->gameObject());
    }
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::ShowGame() {
    const auto numbers = detail::PanelNumbers::Read(Traits::kName);
    SetNumber(gameCoins, "gameCoins", numbers.coins);
    SetNumber(gameScore, "gameScore", numbers.score);
    Present(gameCG.get());
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::ShowLevelComplete() {
    FillLevelComplete();
    Present(levelCompleteCG.get());
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::FillLevelComplete() {
    const auto numbers = detail::PanelNumbers::Read(Traits::kName);
    SetNumber(levelCompleteCoins, "levelCompleteCoins", numbers.coins);
    SetLabel(levelCompleteSecretWord, "levelCompleteSecretWord", SecretWord());
    SetNumber(levelCompleteScore, "levelCompleteScore", numbers.score);
    SetNumber(levelCompleteBestScore, "levelCompleteBestScore", numbers.bestScore);
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::ShowGameover() {
    FillGameover();
    Present(gameoverCG.get());
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::FillGameover() {
    const auto numbers = detail::PanelNumbers::Read(Traits::kName);
    SetNumber(gameoverCoins, "gameoverCoins", numbers.coins);
    SetLabel(gameoverSecretWord, "gameoverSecretWord", SecretWord());
    SetNumber(gameoverBestScore, "gameoverBestScore", numbers.bestScore);
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::ShowCG(engine::CanvasGroup* cg) {
    if (cg == nullptr) {
        return;
    }
    cg->SetAlpha(1);
    cg->SetInteractable(true);
    cg->SetBlocksRaycasts(true);
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::HideCG(engine::CanvasGroup* cg) {
    if (cg == nullptr) {
        return;
    }
    cg->SetAlpha(0);
    cg->SetInteractable(false);
    cg->SetBlocksRaycasts(false);
}

namespace detail {

// A full-screen panel comes from a little larger than its place, so its edges stay off screen.
constexpr float kPanelGrowth = 1.04f;

inline void SetScale(engine::CanvasGroup& cg, float scale) {
    cg.gameObject().transform().SetLocalScale({scale, scale, 1});
}

}  // namespace detail

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::FinishTransition() {
    for (Target& target : targets_) {
        if (engine::CanvasGroup* cg = target.cg.get()) {
            engine::TweenManager::Kill(&cg->gameObject());
            detail::SetScale(*cg, 1);
            target.shown ? ShowCG(cg) : HideCG(cg);
        }
    }
    targets_.clear();
    presented_.Reset();
    presentedIn_ = 0;
}

template <class Mode, class Derived>
float UIManagerT<Mode, Derived>::EndPanelDelay() const {
    float settle = 0;
    if (const BoardMotion* motion = BoardMotion::instance.get()) {
        settle = motion->SecondsToSettle();
    }
    return std::max(settle, endPanelDelay);
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::Present(engine::CanvasGroup* cg, float delay) {
    if (cg == nullptr) {
        return;
    }
    targets_.push_back({cg, true});
    presented_ = cg;
    const bool fades = panelFadeSeconds > 0 && cg->alpha() < 1;
    if (cg->alpha() >= 1 || (!fades && !(delay > 0))) {
        engine::TweenManager::Kill(&cg->gameObject());
        detail::SetScale(*cg, 1);
        ShowCG(cg);
        presentedIn_ = 0;
        return;
    }
    presentedIn_ = delay + (fades ? panelFadeSeconds : 0);
    if (delay > 0) {
        // Its labels and pictures are made while it waits, not in the frame it first shows.
        engine::PicturePrefetch::AskTree(cg->gameObject());
    }
    FadeIn(cg, delay);
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::Dismiss(engine::CanvasGroup* cg) {
    if (cg == nullptr) {
        return;
    }
    targets_.push_back({cg, false});
    engine::CanvasGroup* coming = presented_.get();
    if (cg->alpha() <= 0 || (!(panelFadeSeconds > 0) && !(presentedIn_ > 0))) {
        engine::TweenManager::Kill(&cg->gameObject());
        HideCG(cg);
        return;
    }
    if (coming == nullptr || cg->gameObject().DrawnAfter(coming->gameObject())) {
        // Over the panel that comes: that one is there at once, under this one fading out.
        if (coming != nullptr && presentedIn_ > 0 && presentedIn_ <= panelFadeSeconds) {
            engine::TweenManager::Kill(&coming->gameObject());
            detail::SetScale(*coming, 1);
            ShowCG(coming);
            presentedIn_ = 0;
        }
        FadeOut(cg, 0, panelFadeSeconds);
    } else {
        // Under it: in view until it is covered.
        FadeOut(cg, presentedIn_, 0);
    }
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::FadeIn(engine::CanvasGroup* cg, float delay) {
    if (cg == nullptr) {
        return;
    }
    engine::GameObject* object = &cg->gameObject();
    engine::TweenManager::Kill(object);
    if (!(panelFadeSeconds > 0) && !(delay > 0)) {
        detail::SetScale(*cg, 1);
        ShowCG(cg);
        return;
    }
    // Out of reach until it starts to show; from then on its buttons answer.
    auto reachable = [ref = engine::Ref<engine::CanvasGroup>(cg)] {
        if (engine::CanvasGroup* live = ref.get()) {
            live->SetInteractable(true);
            live->SetBlocksRaycasts(true);
        }
    };
    if (delay > 0) {
        cg->SetInteractable(false);
        cg->SetBlocksRaycasts(false);
    } else {
        reachable();
    }
    if (!(panelFadeSeconds > 0)) {
        engine::TweenManager::Fade(cg, 1, 0).SetDelay(delay).OnStart(reachable);
        return;
    }
    if (cg->alpha() <= 0) {
        detail::SetScale(*cg, detail::kPanelGrowth);
    }
    engine::TweenManager::Fade(cg, 1, panelFadeSeconds)
        .SetDelay(delay)
        .SetEase(engine::Ease::OutQuad)
        .OnStart(reachable);
    engine::TweenManager::Scale(object, {1, 1, 1}, panelFadeSeconds)
        .SetDelay(delay)
        .SetEase(engine::Ease::OutQuad);
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::FadeOut(engine::CanvasGroup* cg, float delay, float seconds) {
    if (cg == nullptr) {
        return;
    }
    engine::GameObject* object = &cg->gameObject();
    engine::TweenManager::Kill(object);
    if (!(seconds > 0) && !(delay > 0)) {
        detail::SetScale(*cg, 1);
        HideCG(cg);
        return;
    }
    // Out of reach at once; drawn as it was (not dimmed) until it is gone.
    cg->SetBlocksRaycasts(false);
    auto gone = [ref = engine::Ref<engine::CanvasGroup>(cg)] {
        if (engine::CanvasGroup* live = ref.get()) {
            detail::SetScale(*live, 1);
            HideCG(live);
        }
    };
    if (seconds > 0) {
        // Before the fade: tweens step in the order they started, and the fade's end puts the
        // panel back to its size.
        const float grown = detail::kPanelGrowth;
        engine::TweenManager::Scale(object, {grown, grown, 1}, seconds)
            .SetDelay(delay)
            .SetEase(engine::Ease::InQuad);
    }
    engine::TweenManager::Fade(cg, 0, seconds)
        .SetDelay(delay)
        .SetEase(engine::Ease::InQuad)
        .OnComplete(gone);
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::SetLabel(engine::Ref<engine::Text>& label, const char* field,
                                         std::u16string_view text) {
    if (!label) {
        engine::Log::Warning(std::string(Traits::kName) + " panels: label " + field +
                             " is not set");
        return;
    }
    label->SetText(Fa::faConvert(text));
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::SetNumber(engine::Ref<engine::Text>& label, const char* field,
                                          std::int32_t value) {
    SetLabel(label, field, detail::DecimalText(value));
}

template <class Mode, class Derived>
std::u16string UIManagerT<Mode, Derived>::SecretWord() const {
    auto* words = Traits::WordManager::instance.get();
    if (words == nullptr) {
        engine::Log::Error(std::string(Traits::kName) + " panels: no word source in the scene");
        return {};
    }
    return words->secretWord;
}

}  // namespace game
