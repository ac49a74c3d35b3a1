#include "scenes/ModeScreens.h"

#include "engine/ui/Image.h"
#include "scenes/Texts.h"

namespace scenes {

namespace {

constexpr float kWidth = 1080;
constexpr float kCardLeft = (kWidth - ModeScreens::kCardWidth) / 2;
constexpr Box kPopupCard{90, 620, 900, 620};

}  // namespace

engine::Text* ModeScreens::CoinCounter(UiBuilder& ui, engine::GameObject* parent, Box box,
                                       std::string labelName) {
    engine::GameObject* counter = ui.Node(labelName + "Counter", parent, box);
    ui.Picture("coin", counter, {box.width - box.height, 0, box.height, box.height},
               engine::Color::White(), "pictures/coin.svg")
        ->SetRaycastTarget(false);
    return ui.Label(std::move(labelName), counter, {0, 0, box.width - box.height - 12, box.height},
                    u"0", box.height * 0.6f, Palette::ink, engine::Text::Alignment::Right);
}

engine::Text* ModeScreens::Figure(UiBuilder& ui, engine::GameObject* parent, Box box,
                                  std::u16string_view caption, std::string labelName) {
    engine::GameObject* figure = ui.Node(labelName + "Figure", parent, box);
    ui.Label("caption", figure, {0, 0, box.width, box.height * 0.4f}, caption, box.height * 0.28f,
             Palette::muted);
    return ui.Label(std::move(labelName), figure,
                    {0, box.height * 0.4f, box.width, box.height * 0.6f}, u"0", box.height * 0.45f);
}

GameScreen ModeScreens::BuildGame(UiBuilder& ui, engine::GameObject* parent) {
    GameScreen screen;
    screen.gameCG = ui.Panel("gameCG", parent, Palette::background);
    engine::GameObject* panel = &screen.gameCG->gameObject();

    // Numbers bar: back on the left, score in the middle, coins on the right.
    screen.back = ui.IconButton("BackButtonCallback", panel, {30, 30, 110, 110},
                                "pictures/icon_back.svg", Palette::secondary);
    screen.gameScore = Figure(ui, panel, {390, 20, 300, 130}, Texts::score, "gameScore");
    screen.gameCoins = CoinCounter(ui, panel, {770, 50, 280, 80}, "gameCoins");

    screen.board = BoardBuilder::Build(ui, panel);

    // Hint buttons between the board and the keyboard, each with its price.
    struct HintButton {
        const char* name;
        const char* priceName;
        const std::u16string* caption;
        const char* icon;
        float x;
    };
    const HintButton hints[] = {
        {"LetterHint", "letterPriceText", &Texts::letterHint, "pictures/icon_hint_letter.svg", 560},
        {"KeyboardHint", "keyboardPriceText", &Texts::keyboardHint,
         "pictures/icon_hint_keyboard.svg", 80},
    };
    for (const HintButton& hint : hints) {
        engine::Button* button = ui.TextButton(hint.name, panel, {hint.x, 1100, 440, 110},
                                               *hint.caption, Palette::secondary, 44);
        engine::GameObject* object = &button->gameObject();
        // The caption moves over to make room for the icon and the price.
        engine::RectTransform& caption = object->Find("label")->transform();
        caption.SetSizeDelta({170, 110});
        caption.SetAnchoredPosition({240, -55});
        ui.Picture("icon", object, {330, 15, 80, 80}, engine::Color::White(), hint.icon)
            ->SetRaycastTarget(false);
        engine::Text* price = CoinCounter(ui, object, {20, 30, 130, 50}, hint.priceName);
        price->SetColor(Palette::onButton);
        (hint.x > 500 ? screen.letterHint : screen.keyboardHint) = button;
        (hint.x > 500 ? screen.letterPriceText : screen.keyboardPriceText) = price;
    }

    // The not-a-word notice sits over the board and lets touches through.
    engine::Image* notice =
        ui.Picture("popupUnMatchWindow", panel, {140, 560, 800, 150}, Palette::ink, {}, 40);
    notice->SetRaycastTarget(false);
    ui.Label("message", &notice->gameObject(), {0, 0, 800, 150}, Texts::notAccepted, 52,
             Palette::onButton);
    notice->gameObject().SetActive(false);
    screen.popupUnMatchWindow = &notice->gameObject();

    screen.popups = BuildHintPopups(ui, panel);
    return screen;
}

HintPopups ModeScreens::BuildHintPopups(UiBuilder& ui, engine::GameObject* parent) {
    HintPopups popups;
    const Box card = kPopupCard;
    const Box right{card.width / 2 + 20, card.height - 190, card.width / 2 - 60, 130};
    const Box left{40, card.height - 190, card.width / 2 - 60, 130};
    auto close = [&](engine::GameObject* cardObject, Box box) {
        engine::Button* button =
            ui.TextButton("HintPopupClose", cardObject, box, Texts::close, Palette::muted);
        popups.closeButtons.push_back(button);
    };

    engine::GameObject* letter = ui.Popup("popupLetter", parent, card, Texts::letterHintExplained);
    popups.popupLetter = letter->parent();
    popups.letterHintOk = ui.TextButton("LetterHintOKButton", letter, right, Texts::ok);
    close(letter, left);

    engine::GameObject* keyboard = ui.Popup("popupKB", parent, card, Texts::keyboardHintExplained);
    popups.popupKB = keyboard->parent();
    popups.keyboardHintOk = ui.TextButton("KeyboarHintOKButton", keyboard, right, Texts::ok);
    close(keyboard, left);

    engine::GameObject* noCoins = ui.Popup("popupNC", parent, card, Texts::notEnoughCoins);
    popups.popupNC = noCoins->parent();
    popups.shopPopup = ui.TextButton("ShopPopup", noCoins, right, Texts::toShop);
    close(noCoins, left);

    engine::GameObject* shop = ui.Popup("popupShop", parent, card, Texts::shopSoon);
    popups.popupShop = shop->parent();
    popups.shopCoins = CoinCounter(ui, shop, {300, 260, 300, 90}, "shopCoins");
    popups.shopBack = ui.TextButton("BackButtonShopPopup", shop,
                                    {card.width / 4, card.height - 190, card.width / 2, 130},
                                    Texts::back, Palette::muted);

    // The no-more-hints notice is a short toast: no shade, touches pass.
    engine::Image* allHints =
        ui.Picture("popupAllHints", parent, {140, 980, 800, 110}, Palette::ink, {}, 40);
    allHints->SetRaycastTarget(false);
    ui.Label("message", &allHints->gameObject(), {0, 0, 800, 110}, Texts::allHints, 48,
             Palette::onButton);
    allHints->gameObject().SetActive(false);
    popups.popupAllHints = &allHints->gameObject();
    return popups;
}

namespace {

EndScreen BuildEnd(UiBuilder& ui, engine::GameObject* parent, const char* name,
                   std::u16string_view title, engine::Color accent, bool withScore) {
    EndScreen screen;
    screen.cg = ui.Panel(name, parent, Palette::background);
    engine::GameObject* panel = &screen.cg->gameObject();
    engine::Image* card = ui.Picture(
        "card", panel, {kCardLeft, 360, ModeScreens::kCardWidth, ModeScreens::kCardHeight},
        Palette::card, {}, 48);
    screen.card = &card->gameObject();
    const std::string prefix =
        name == std::string("levelCompleteCG") ? "levelComplete" : "gameover";
    ui.Picture("banner", screen.card, {0, 0, ModeScreens::kCardWidth, 170}, accent, {}, 48);
    ui.Label("title", screen.card, {0, 30, ModeScreens::kCardWidth, 110}, title, 72,
             Palette::onButton);
    ui.Label("secretWordCaption", screen.card, {0, 210, ModeScreens::kCardWidth, 70},
             Texts::secretWordWas, 44, Palette::muted);
    screen.secretWord = ui.Label(prefix + "SecretWord", screen.card,
                                 {0, 280, ModeScreens::kCardWidth, 170}, u"", 130);
    screen.secretWord->SetBold(true);
    const float figuresTop = 500;
    if (withScore) {
        screen.score = ModeScreens::Figure(ui, screen.card, {600, figuresTop, 260, 170},
                                           Texts::score, prefix + "Score");
    }
    screen.bestScore =
        ModeScreens::Figure(ui, screen.card, {withScore ? 320.f : 480.f, figuresTop, 260, 170},
                            Texts::bestScore, prefix + "BestScore");
    engine::GameObject* coins =
        ui.Node("coinsFigure", screen.card, {withScore ? 40.f : 160.f, figuresTop, 260, 170});
    ui.Label("caption", coins, {0, 0, 260, 68}, Texts::coins, 48, Palette::muted);
    screen.coins = ModeScreens::CoinCounter(ui, coins, {0, 80, 260, 90}, prefix + "Coins");
    return screen;
}

}  // namespace

EndScreen ModeScreens::BuildLevelComplete(UiBuilder& ui, engine::GameObject* parent) {
    return BuildEnd(ui, parent, "levelCompleteCG", Texts::levelComplete, Palette::primary, true);
}

EndScreen ModeScreens::BuildGameover(UiBuilder& ui, engine::GameObject* parent) {
    return BuildEnd(ui, parent, "gameoverCG", Texts::gameover, Palette::secondary, false);
}

engine::GameObject* ModeScreens::BuildTutorial(UiBuilder& ui, std::string name) {
    engine::CanvasGroup* tutorial = ui.Panel(std::move(name), nullptr, Palette::shade);
    engine::GameObject* panel = &tutorial->gameObject();
    engine::GameObject* card =
        &ui.Picture("card", panel, {90, 360, 900, 1200}, Palette::card, {}, 48)->gameObject();
    ui.Label("title", card, {0, 50, 900, 120}, Texts::tutorialTitle, 72);
    ui.Label("body", card, {60, 220, 780, 700}, Texts::tutorialBody, 50);
    engine::Button* close =
        ui.TextButton("closeTutorial", card, {250, 1000, 400, 130}, Texts::close);
    close->AddListener([ref = engine::Ref<engine::GameObject>(panel)] {
        if (ref) {
            ref->SetActive(false);
        }
    });
    panel->SetActive(false);
    return panel;
}

engine::Button* ModeScreens::EndButton(UiBuilder& ui, const EndScreen& screen, std::string name,
                                       std::u16string_view caption, int slot, engine::Color color) {
    const float width = kCardWidth / 2 - 60;
    const float x = slot % 2 == 0 ? kCardWidth / 2 + 20 : 40;
    return ui.TextButton(std::move(name), screen.card,
                         {x, EndScreen::kButtonsTop + 140.f * (slot / 2), width, 130}, caption,
                         color);
}

}  // namespace scenes
