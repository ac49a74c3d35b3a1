/*
 * Lays out the screens shared by the game modes in fixed reference-canvas coordinates: the game
 * panel with its hint popups, the win and loss panels, and the tutorial. Widgets are created
 * through UiBuilder, and the builders for the game and end panels return structs of pointers,
 * through which a scene hands labels to its controllers and binds buttons. BuildGame makes the
 * board first, since the hint buttons and the board's centring are then tied to its keyboard
 * panel. The win and loss panels share one routine, which picks positions, captions and figures by
 * outcome and by what the mode counts.
 */
#include "scenes/ModeScreens.h"

#include "engine/ui/Appear.h"
#include "engine/ui/CentreBetween.h"
#include "engine/ui/Image.h"
#include "engine/ui/StackAbove.h"
#include "game/core/Validity.h"
#include "game/flow/GameOverManager.h"
#include "scenes/AdLayer.h"
#include "scenes/ContrastMarks.h"
#include "scenes/SchemeSample.h"
#include "scenes/Texts.h"

namespace scenes {

namespace {

constexpr float kWidth = 1080;
// Centres the card: (1080 - 900) / 2 leaves 90 on each side.
constexpr float kCardLeft = (kWidth - ModeScreens::kCardWidth) / 2;
}  // namespace

// The result is relative to the card, so the card's own x and top are not used. For a card of 900
// by 720 each button is 380 wide at top 500: slot 0 spans 460 to 840, any other slot 60 to 440.
Box ModeScreens::PopupButton(Box card, int slot) {
    const float width = card.width / 2 - 70;
    return {slot == 0 ? card.width / 2 + 10 : 60, card.height - kPopupButtonHeight - 70, width,
            kPopupButtonHeight};
}

engine::Text* ModeScreens::CoinCounter(UiBuilder& ui, engine::GameObject* parent, Box box,
                                       std::string labelName) {
    return ui.Counter(std::move(labelName), parent, box, Art::coin);
}

// The label ends up two levels below the figure's node: label, counter pill, figure. BuildEnd
// climbs that chain to hide a whole figure, so keep the nesting if this changes.
engine::Text* ModeScreens::Figure(UiBuilder& ui, engine::GameObject* parent, Box box,
                                  std::u16string_view caption, std::string labelName,
                                  std::string_view icon) {
    engine::GameObject* figure = ui.Node(labelName + "Figure", parent, box);
    // The caption takes the top 36 percent and the counter the rest: a box 190 tall gives 68.4 and
    // 121.6.
    const float captionHeight = box.height * 0.36f;
    ui.Label("caption", figure, {0, 0, box.width, captionHeight}, caption, captionHeight * 0.7f,
             Palette::quiet);
    return ui.Counter(std::move(labelName), figure,
                      {0, captionHeight, box.width, box.height - captionHeight}, icon);
}

engine::Button* ModeScreens::HelpButton(UiBuilder& ui, engine::GameObject* parent, Box box,
                                        std::string name) {
    return ui.RoundButton(std::move(name), parent, box, u"؟", Palette::secondary,
                          Palette::secondaryDark);
}

// Buttons come back unbound, apart from what UiBuilder does itself; the scene binds them later
// through the returned struct. Prices only go into the popup texts here, while the price labels
// are left for the hint controller to fill.
GameScreen ModeScreens::BuildGame(UiBuilder& ui, engine::GameObject* parent, HintPrices prices) {
    GameScreen screen;
    screen.gameCG = ui.Panel("gameCG", parent, engine::Color::White(), Art::backgroundGame);
    engine::GameObject* panel = &screen.gameCG->gameObject();

    screen.back = ui.IconButton("BackButtonCallback", panel, kBackBox, Art::iconBack);
    screen.gameScore = ui.Counter("gameScore", panel, kMiddleBox, Art::star);
    screen.gameCoins = CoinCounter(ui, panel, kCoinsBox, "gameCoins");

    screen.board = BoardBuilder::Build(ui, panel);

    // The two hint buttons between the board and the keyboard, each with its price.
    struct HintButton {
        const char* name;
        const char* priceName;
        const std::u16string* caption;
        const char* icon;
        float x;
    };
    // Captions are held by pointer so that the table doesn't copy the strings. The x values put
    // the letter hint at 548 to 1048 and the keyboard hint at 32 to 532, leaving 16 between them.
    const HintButton hints[] = {
        {"LetterHint", "letterPriceText", &Texts::letterHint, Art::iconHintLetter, 548},
        {"KeyboardHint", "keyboardPriceText", &Texts::keyboardHint, Art::iconHintKeyboard, 32},
    };
    constexpr float kHintTop = 1138;
    constexpr float kHintWidth = 500;
    constexpr float kHintHeight = 124;
    for (const HintButton& hint : hints) {
        engine::Button* button = ui.TextButton(
            hint.name, panel, {hint.x, kHintTop, kHintWidth, kHintHeight, Pin::Bottom},
            *hint.caption, ButtonLook::Secondary, 46, hint.icon);
        engine::GameObject* object = &button->gameObject();
        // Right over the keyboard, wherever the layout puts it.
        auto* stack = object->AddComponent<engine::StackAbove>();
        stack->below = screen.board.keyboardPanel;
        // Keeps the designed distance: the buttons end at 1138 + 124 = 1262, and the gap is what
        // remains from there to the keyboard's reference top.
        stack->gap = BoardBuilder::kKeyboardTop - (kHintTop + kHintHeight);
        // The caption makes room on its left for the price.
        const float face = kHintHeight * 0.925f;
        const float captionLeft = 172;
        // With a height of 124 the face is 114.7 and this comes to about 384.6, which leaves room
        // for the icon on the right. The caption then runs from 172, just past the price counter
        // that ends at 16 + 150 = 166.
        const float captionRight = kHintWidth - face * 0.72f - kHintHeight * 0.2f - 8;
        const float captionMiddle = kHintHeight * 0.53f;
        struct Layer {
            const char* name;
            float drop;
        };
        for (const Layer layer : {Layer{"labelShadow", 4}, Layer{"label", 0}}) {
            // The result of Find is used unchecked, so both names must match the children that
            // TextButton creates. The shadow gets the same box as the label, 4 units lower, since
            // a more negative y is further down.
            engine::RectTransform& caption = object->Find(layer.name)->transform();
            const float drop = layer.drop;
            caption.SetSizeDelta({captionRight - captionLeft, kHintHeight * 0.74f});
            caption.SetAnchoredPosition(
                {(captionLeft + captionRight) / 2, -(captionMiddle + drop)});
        }
        engine::Text* price =
            CoinCounter(ui, object, {16, (face - 76) / 2, 150, 76}, hint.priceName);
        // Tells the two buttons apart by position: the threshold is 540 - 250 = 290, so 548 is the
        // letter hint and 32 the keyboard hint. Moving either button across 290 would swap the
        // returned pointers.
        const bool letter = hint.x > kWidth / 2 - kHintWidth / 2;
        (letter ? screen.letterHint : screen.keyboardHint) = button;
        (letter ? screen.letterPriceText : screen.keyboardPriceText) = price;
    }

    // The board shares out the room between the top bar and the keyboard as on the reference
    // screen: a little more of it under the board, where the hints stand. Measured from the
    // coin counter's pill and the keyboard's panel, which no pressed look squashes.
    auto* between = screen.board.rows->AddComponent<engine::CentreBetween>();
    between->above = screen.gameCoins->gameObject().parent();
    between->below = screen.board.keyboardPanel;
    const float barFoot = kCoinsBox.top + kCoinsBox.height * 0.9f;  // the pill's foot
    // The fraction of the way from the pill's foot, 48 + 90 = 138, to the keyboard's top at which
    // the middle of the board stands in the reference layout. Being a ratio, it carries over to
    // other heights.
    between->share = (BoardBuilder::kBoardTop + BoardBuilder::kBoardHeight / 2 - barFoot) /
                     (BoardBuilder::kKeyboardTop - barFoot);

    // The not-a-word notice sits over the board and lets touches through.
    screen.popupUnMatchWindow =
        ui.Toast("popupUnMatchWindow", panel, {140, 560, 800, 130}, Texts::notAccepted);

    screen.popups = BuildHintPopups(ui, panel, prices);
    return screen;
}

// Popup returns the card, while the fields that show and hide a popup need the whole of it, hence
// the parent() calls. Buttons and labels are placed inside the card.
HintPopups ModeScreens::BuildHintPopups(UiBuilder& ui, engine::GameObject* parent,
                                        HintPrices prices) {
    HintPopups popups;
    const Box card = kPopupCard;
    // Adds the close button in slot 1 and collects it, as three popups share one close operation.
    // The shop isn't among them: it has a back button of its own.
    auto close = [&](engine::GameObject* cardObject) {
        engine::Button* button = ui.TextButton("HintPopupClose", cardObject, PopupButton(card, 1),
                                               Texts::close, ButtonLook::Quiet, 54);
        popups.closeButtons.push_back(button);
    };

    engine::GameObject* letter = ui.Popup(
        "popupLetter", parent, card,
        Texts::letterHintExplained + u"\n" + Texts::HintPrice(prices.letter), Art::iconHintLetter);
    popups.popupLetter = letter->parent();
    popups.letterHintOk =
        ui.TextButton("LetterHintOKButton", letter, PopupButton(card, 0), Texts::ok);
    close(letter);

    engine::GameObject* keyboard =
        ui.Popup("popupKB", parent, card,
                 Texts::keyboardHintExplained + u"\n" + Texts::HintPrice(prices.keyboard),
                 Art::iconHintKeyboard);
    popups.popupKB = keyboard->parent();
    popups.keyboardHintOk =
        ui.TextButton("KeyboarHintOKButton", keyboard, PopupButton(card, 0), Texts::ok);
    close(keyboard);

    engine::GameObject* noCoins =
        ui.Popup("popupNC", parent, card, Texts::notEnoughCoins, Art::coin);
    popups.popupNC = noCoins->parent();
    popups.shopPopup = ui.TextButton("ShopPopup", noCoins, PopupButton(card, 0), Texts::toShop,
                                     ButtonLook::Primary, 54, Art::iconShop);
    close(noCoins);
    // Hangs on the popup rather than on its card, so these are panel coordinates: left 150, top
    // 1400, which is 40 below the card's foot at 1360.
    popups.watchAd = AdLayer::WatchAdButton(
        ui, popups.popupNC, {card.x + 60, card.top + card.height + 40, card.width - 120, 150});

    // The in-game shop: the balance as the game screen shows it, and the way back.
    const Box shopCard{card.x, card.top - 60, card.width, card.height + 120};
    // This card is 120 taller than the others and starts 60 higher, so its centre stays the same.
    engine::GameObject* shop =
        ui.Popup("popupShop", parent, shopCard, Texts::shopSoon, Art::iconShop);
    popups.popupShop = shop->parent();
    engine::RectTransform& message = shop->Find("message")->transform();
    // Moves the message up to make room for the balance: 120 tall around a centre 190 below the
    // card's top, it fills 130 to 250, and the balance caption starts at 280.
    message.SetSizeDelta({shopCard.width - 120, 120});
    message.SetAnchoredPosition({shopCard.width / 2, -(130 + 60)});
    ui.Label("balanceCaption", shop, {0, 280, shopCard.width, 60}, Texts::shopBalance, 42,
             Palette::quiet);
    popups.shopCoins =
        CoinCounter(ui, shop, {(shopCard.width - 320) / 2, 350, 320, 110}, "shopCoins");
    ui.Label("earn", shop, {60, 490, shopCard.width - 120, 80}, Texts::shopEarn, 40,
             Palette::quiet);
    popups.shopBack = ui.TextButton("BackButtonShopPopup", shop,
                                    {shopCard.width / 4, shopCard.height - kPopupButtonHeight - 70,
                                     shopCard.width / 2, kPopupButtonHeight},
                                    Texts::back, ButtonLook::Secondary, 54);

    // The no-more-hints notice is a short toast: no shade, touches pass.
    popups.popupAllHints = ui.Toast("popupAllHints", parent, {140, 990, 800, 120}, Texts::allHints);
    return popups;
}

namespace {

// The prefix keeps the label names of the two panels apart. `reward` is read only for a win that
// counts coins, and `score` stays null on a loss.
EndScreen BuildEnd(UiBuilder& ui, engine::GameObject* parent, bool win, EndNumbers numbers,
                   int reward) {
    EndScreen screen;
    const char* name = win ? "levelCompleteCG" : "gameoverCG";
    const std::string prefix = win ? "levelComplete" : "gameover";
    screen.cg = ui.Panel(name, parent, engine::Color::White(), Art::backgroundGame);
    engine::GameObject* panel = &screen.cg->gameObject();
    screen.coins = ModeScreens::CoinCounter(ui, panel, ModeScreens::kCoinsBox, prefix + "Coins");

    const float w = ModeScreens::kCardWidth;
    screen.card = &ui.Card("card", panel,
                           {kCardLeft, ModeScreens::kEndCardTop, w, ModeScreens::kEndCardHeight})
                       ->gameObject();
    // Stands 150 above the card's top edge and reaches 90 into it, so the title at 120 clears it.
    ui.Sticker("emblem", screen.card, {(w - 240) / 2, -150, 240, 240},
               win ? Art::star : Art::carrotBack);
    ui.Label("title", screen.card, {40, 120, w - 80, 110},
             win ? Texts::levelComplete : Texts::gameover, 76,
             win ? Palette::primaryDark : Palette::orangeDark)
        ->SetBold(true);
    ui.Label("secretWordCaption", screen.card, {0, 250, w, 60}, Texts::secretWordWas, 44,
             Palette::quiet);
    // Starts empty; the panels' controller receives this label and writes the word.
    screen.secretWord =
        ui.Label(prefix + "SecretWord", screen.card, {40, 310, w - 80, 180}, u"", 130);
    screen.secretWord->SetBold(true);

    // The numbers, right to left.
    constexpr float kFiguresTop = 540;
    constexpr Box kRight{480, kFiguresTop, 300, 190};
    constexpr Box kLeft{120, kFiguresTop, 300, 190};
    constexpr Box kMiddle{300, kFiguresTop, 300, 190};
    const bool scores = numbers == EndNumbers::Scores;
    if (win) {
        screen.score =
            ModeScreens::Figure(ui, screen.card, kRight, Texts::score, prefix + "Score", Art::star);
    }
    // A win shows two figures side by side, so the best score goes left; on a loss it is the sole
    // score and takes the middle.
    screen.bestScore = ModeScreens::Figure(ui, screen.card, win ? kLeft : kMiddle, Texts::bestScore,
                                           prefix + "BestScore", Art::iconRecord);
    if (!scores) {
        // The labels are kept, filled by the panels' controller, but a mode without scores does
        // not show them.
        for (engine::Text* label : {screen.score, screen.bestScore}) {
            // The loss panel has no score label, so the list can hold a null.
            if (label != nullptr) {
                // Hides the whole figure, caption included: the first parent is the counter's
                // pill, the second the figure's node.
                label->gameObject().parent()->parent()->SetActive(false);
            }
        }
        if (numbers == EndNumbers::None) {
            // Nothing more: the scene adds its own line.
        } else if (win) {
            engine::GameObject* line =
                ui.Node("reward", screen.card, {120, kFiguresTop + 40, w - 240, 130});
            ui.Sticker("coin", line, {w - 240 - 130, 0, 130, 130}, Art::coin);
            ui.Label("caption", line, {0, 0, w - 240 - 150, 130}, Texts::Reward(reward), 54,
                     Palette::ink, engine::Text::Alignment::Right)
                ->SetBold(true);
        } else {
            // Created after the loop above, so it stays visible, in the place the hidden best
            // score would take.
            screen.balance = ModeScreens::Figure(ui, screen.card, kMiddle, Texts::yourCoins,
                                                 "coinText", Art::coin);
        }
    }
    return screen;
}

}  // namespace

EndScreen ModeScreens::BuildLevelComplete(UiBuilder& ui, engine::GameObject* parent,
                                          EndNumbers numbers, int reward) {
    return BuildEnd(ui, parent, true, numbers, reward);
}

EndScreen ModeScreens::BuildGameover(UiBuilder& ui, engine::GameObject* parent,
                                     EndNumbers numbers) {
    // Passes a reward of 0, as the loss branch never reads it.
    EndScreen screen = BuildEnd(ui, parent, false, numbers, 0);
    screen.cg->gameObject().AddComponent<game::GameOverManager>();
    return screen;
}

// Built without a parent, and the only builder here that binds its own button, so a scene needs
// just the returned panel to show it.
engine::GameObject* ModeScreens::BuildTutorial(UiBuilder& ui, std::string name) {
    engine::CanvasGroup* tutorial = ui.Panel(std::move(name), nullptr, Palette::shade);
    engine::GameObject* panel = &tutorial->gameObject();
    const float w = kCardWidth;
    engine::GameObject* card =
        &ui.Card("card", panel, {kCardLeft, 300, w, kCardHeight})->gameObject();
    ui.Label("title", card, {40, 60, w - 80, 120}, Texts::tutorialTitle, 72)->SetBold(true);
    ui.Label("goal", card, {60, 200, w - 120, 90}, Texts::tutorialGoal, 48);

    // One line per colour: a sample tile on the right, what it means to its left.
    struct Line {
        game::Validity validity;
        const std::u16string* text;
        char16_t letter;
    };
    const Line lines[] = {
        {game::Validity::Valid, &Texts::tutorialValid, u'\u0633'},
        {game::Validity::Potential, &Texts::tutorialPotential, u'\u0628'},
        {game::Validity::Invalid, &Texts::tutorialInvalid, u'\u0646'},
    };
    float top = 320;
    for (const Line& line : lines) {
        const float side = 124;
        // Sits 90 from the card's right edge, at 686 to 810; the meaning beside it ends at 656,
        // leaving a gap of 30.
        engine::Image* tile =
            ui.Picture("sample", card, {w - 90 - side, top, side, side}, Palette::tile, Art::tile);
        tile->SetRaycastTarget(false);
        ui.RawLabel("letter", &tile->gameObject(), {0, 0, side, side * 0.9f},
                    std::u16string(1, line.letter), 76, engine::Color::Black())
            ->SetBold(true);
        // In the player's tile scheme, whenever the panel opens.
        ContrastMarks::Add(ui, tile, side, side);
        auto* sample = tile->gameObject().AddComponent<SchemeSample>();
        sample->tile = tile;
        sample->validity = line.validity;
        ui.Label("meaning", card, {60, top, w - 90 - side - 90, side}, *line.text, 46, Palette::ink,
                 engine::Text::Alignment::Right);
        // Rows are 154 apart: 320, 474, 628. The loop leaves `top` at 782, which places the hints
        // line at 788, above the close button at 905.
        top += side + 30;
    }
    ui.Label("hints", card, {60, top + 6, w - 120, 80}, Texts::tutorialHints, 44, Palette::quiet);
    engine::Button* close =
        ui.TextButton("closeTutorial", card, {(w - 420) / 2, kCardHeight - 220, 420, 150},
                      Texts::close, ButtonLook::Primary);
    // Captures the panel as an engine::Ref and resolves it at each press. Hide gets the panel, not
    // the card, so the shade goes too.
    close->AddListener(
        [ref = engine::Ref<engine::GameObject>(panel)] { engine::Appear::Hide(ref.get()); });
    // The fields are set before the panel is switched off; only the card is given as the part to
    // scale, not the shade.
    panel->AddComponent<engine::Appear>()->scaled = card;
    panel->SetActive(false);
    return panel;
}

// Even slots stand on the right and odd ones on the left, two to a row. Slots 0 to 3 fit the card:
// a third row would start at 1180 and run past its height of 1240.
engine::Button* ModeScreens::EndButton(UiBuilder& ui, const EndScreen& screen, std::string name,
                                       std::u16string_view caption, int slot, ButtonLook look) {
    const float width = kCardWidth / 2 - 80;
    const float x = slot % 2 == 0 ? kCardWidth / 2 + 20 : 60;
    // The integer division picks the row: slots 2 and 3 both give 1, so their top is 840 + 170 =
    // 1010.
    return ui.TextButton(std::move(name), screen.card,
                         {x, EndScreen::kButtonsTop + 170.f * (slot / 2), width, 150}, caption,
                         look, 54);
}

}  // namespace scenes
