#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "scenes/BoardBuilder.h"
#include "scenes/UiBuilder.h"

namespace scenes {

// Prices of the two hints in coins: scene configuration, per mode.
struct HintPrices {
    int letter = 0;
    int keyboard = 0;
};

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
    // Under the not-enough-coins card; hidden unless the scene has rewarded ads.
    engine::Button* watchAd = nullptr;  // ShowB4Ad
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

// A win or loss panel: a card with the word and the numbers, and room for the mode's buttons
// at its foot.
struct EndScreen {
    engine::CanvasGroup* cg = nullptr;
    engine::GameObject* card = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* secretWord = nullptr;
    engine::Text* score = nullptr;  // none on the loss panel
    engine::Text* bestScore = nullptr;
    engine::Text* balance = nullptr;  // the levels loss panel's coin balance, `coinText`
    // Where the mode's buttons go, inside the card.
    static constexpr float kButtonsTop = 840;
};

// What the card of an end panel counts: the record mode's scores, or, in a mode without scores,
// coins. Score labels are made either way: the panels' controller fills them.
// `None`: a mode that counts neither; the scene adds what it shows.
enum class EndNumbers { Scores, Coins, None };

// The parts of a mode scene that every mode has, laid out on the reference canvas. Right to
// left: what comes first stands on the right.
class ModeScreens {
public:
    static constexpr float kCardWidth = 900;
    static constexpr float kCardHeight = 1125;  // the card picture's own proportions
    static constexpr float kCardTop = 380;
    // The end panels' card: just tall enough for the word, the numbers, the buttons and, under
    // them, the share and statistics buttons.
    static constexpr float kEndCardTop = 420;
    static constexpr float kEndCardHeight = 1240;

    // The top bar of a screen: the back button on the right, the coins on the left.
    static constexpr Box kBackBox{938, 40, 110, 110, Pin::Top};
    static constexpr Box kCoinsBox{36, 48, 300, 100, Pin::Top};
    static constexpr Box kMiddleBox{390, 48, 300, 100, Pin::Top};
    static constexpr Box kPopupCard{90, 640, 900, 720};
    static constexpr float kPopupButtonHeight = 150;

    // The two buttons at the foot of a popup card: the main one (slot 0) on the right.
    static Box PopupButton(Box card, int slot);

    static GameScreen BuildGame(UiBuilder& ui, engine::GameObject* parent, HintPrices prices);
    // The win panel; with coins instead of scores it shows the coins a win brings, `reward`.
    static EndScreen BuildLevelComplete(UiBuilder& ui, engine::GameObject* parent,
                                        EndNumbers numbers = EndNumbers::Scores, int reward = 0);
    // The loss panel; with coins instead of scores it shows the balance at the loss, the levels
    // mode's `coinText`.
    static EndScreen BuildGameover(UiBuilder& ui, engine::GameObject* parent,
                                   EndNumbers numbers = EndNumbers::Scores);
    // The mode's how-to-play panel, inactive until its help button shows it; its own button
    // closes it.
    static engine::GameObject* BuildTutorial(UiBuilder& ui, std::string name);
    // A coin counter: icon and a label named `labelName`.
    static engine::Text* CoinCounter(UiBuilder& ui, engine::GameObject* parent, Box box,
                                     std::string labelName);
    // A small caption over a counter with `icon` whose label is named `labelName`.
    static engine::Text* Figure(UiBuilder& ui, engine::GameObject* parent, Box box,
                                std::u16string_view caption, std::string labelName,
                                std::string_view icon);
    // A button inside an end panel's card, `slot` 0 on the right, 1 on the left.
    static engine::Button* EndButton(UiBuilder& ui, const EndScreen& screen, std::string name,
                                     std::u16string_view caption, int slot,
                                     ButtonLook look = ButtonLook::Primary);
    // The help button of a screen: a round "?", named after the operation it calls.
    static engine::Button* HelpButton(UiBuilder& ui, engine::GameObject* parent, Box box,
                                      std::string name = "ShowTutorial");

private:
    static HintPopups BuildHintPopups(UiBuilder& ui, engine::GameObject* parent, HintPrices prices);
};

}  // namespace scenes
