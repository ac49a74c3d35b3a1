#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "scenes/BoardBuilder.h"
#include "scenes/UiBuilder.h"

namespace scenes {

// The five hint popups of a game panel and their buttons.
struct HintPopups {
    engine::GameObject* popupKB = nullptr;
    engine::GameObject* popupLetter = nullptr;
    engine::GameObject* popupNC = nullptr;
    engine::GameObject* popupShop = nullptr;
    engine::GameObject* popupAllHints = nullptr;
    engine::Button* keyboardHintOk = nullptr;   // KeyboarHintOKButton
    engine::Button* letterHintOk = nullptr;     // LetterHintOKButton
    std::vector<engine::Button*> closeButtons;  // HintPopupClose
    engine::Button* shopPopup = nullptr;        // ShopPopup
    engine::Button* shopBack = nullptr;         // BackButtonShopPopup
    engine::Text* shopCoins = nullptr;
};

// The game panel: the numbers bar, the board, the hint buttons, the not-a-word notice, the
// popups.
struct GameScreen {
    engine::CanvasGroup* gameCG = nullptr;
    engine::Text* gameCoins = nullptr;
    engine::Text* gameScore = nullptr;
    engine::Button* back = nullptr;  // BackButtonCallback
    Board board;
    engine::GameObject* popupUnMatchWindow = nullptr;
    engine::Button* letterHint = nullptr;
    engine::Button* keyboardHint = nullptr;
    engine::Text* letterPriceText = nullptr;
    engine::Text* keyboardPriceText = nullptr;
    HintPopups popups;
};

// A win or loss panel: a card with the numbers, and room for the mode's buttons at its foot.
struct EndScreen {
    engine::CanvasGroup* cg = nullptr;
    engine::GameObject* card = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* secretWord = nullptr;
    engine::Text* score = nullptr;  // none on the loss panel
    engine::Text* bestScore = nullptr;
    // Where the mode's buttons go, inside the card.
    static constexpr float kButtonsTop = 860;
};

// The parts of a mode scene that every mode has, laid out on the reference canvas.
class ModeScreens {
public:
    static constexpr float kCardWidth = 900;
    static constexpr float kCardHeight = 1200;

    static GameScreen BuildGame(UiBuilder& ui, engine::GameObject* parent);
    static EndScreen BuildLevelComplete(UiBuilder& ui, engine::GameObject* parent);
    static EndScreen BuildGameover(UiBuilder& ui, engine::GameObject* parent);
    // The mode's how-to-play panel, inactive until its help button shows it; its own button
    // closes it.
    static engine::GameObject* BuildTutorial(UiBuilder& ui, std::string name);
    // A coin counter: icon and a label named `labelName`.
    static engine::Text* CoinCounter(UiBuilder& ui, engine::GameObject* parent, Box box,
                                     std::string labelName);
    // A caption and a number label named `labelName` under it.
    static engine::Text* Figure(UiBuilder& ui, engine::GameObject* parent, Box box,
                                std::u16string_view caption, std::string labelName);
    // A button inside an end panel's card, `slot` 0 on the right, 1 on the left.
    static engine::Button* EndButton(UiBuilder& ui, const EndScreen& screen, std::string name,
                                     std::u16string_view caption, int slot,
                                     engine::Color color = Palette::primary);

private:
    static HintPopups BuildHintPopups(UiBuilder& ui, engine::GameObject* parent);
};

}  // namespace scenes
