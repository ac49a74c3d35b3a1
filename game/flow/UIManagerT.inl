#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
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
    switch (gameState) {
        case State::Menu:
            ShowMenu();
            HideCG(gameCG.get());
            if constexpr (Derived::kMenuHides == MenuHides::GameAndEndPanels) {
                HideCG(levelCompleteCG.get());
                HideCG(gameoverCG.get());
            }
            break;
        case State::Game:
            ShowGame();
            HideCG(menuCG.get());
            HideCG(levelCompleteCG.get());
            HideCG(gameoverCG.get());
            break;
        case State::LevelComplete:
            ShowLevelComplete();
            HideCG(gameCG.get());
            break;
        case State::Gameover:
            ShowGameover();
            HideCG(gameCG.get());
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
    ShowCG(settingsCG.get());
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::HideSettings() {
    HideCG(settingsCG.get());
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::ShowMenu() {
    const auto numbers = detail::PanelNumbers::Read(Traits::kName);
    SetNumber(menuCoins, "menuCoins", numbers.coins);
    SetNumber(menuBestScore, "menuBestScore", numbers.bestScore);
    ShowCG(menuCG.get());
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::ShowGame() {
    const auto numbers = detail::PanelNumbers::Read(Traits::kName);
    SetNumber(gameCoins, "gameCoins", numbers.coins);
    SetNumber(gameScore, "gameScore", numbers.score);
    ShowCG(gameCG.get());
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::ShowLevelComplete() {
    const auto numbers = detail::PanelNumbers::Read(Traits::kName);
    SetNumber(levelCompleteCoins, "levelCompleteCoins", numbers.coins);
    SetLabel(levelCompleteSecretWord, "levelCompleteSecretWord", SecretWord());
    SetNumber(levelCompleteScore, "levelCompleteScore", numbers.score);
    SetNumber(levelCompleteBestScore, "levelCompleteBestScore", numbers.bestScore);
    ShowCG(levelCompleteCG.get());
}

template <class Mode, class Derived>
void UIManagerT<Mode, Derived>::ShowGameover() {
    const auto numbers = detail::PanelNumbers::Read(Traits::kName);
    SetNumber(gameoverCoins, "gameoverCoins", numbers.coins);
    SetLabel(gameoverSecretWord, "gameoverSecretWord", SecretWord());
    SetNumber(gameoverBestScore, "gameoverBestScore", numbers.bestScore);
    ShowCG(gameoverCG.get());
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
