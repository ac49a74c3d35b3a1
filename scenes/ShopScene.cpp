/*
 * Assembles the shop scene: a card with the coin balance and three packs that are marked as coming
 * soon, two ways back, and a button that earns coins by watching an ad. Build creates the screen
 * first, then the DataManager and ShopManager, and hands the balance label to the ShopManager.
 * After that the label follows DataManager::onCoinsUpdated through a subscription held by an
 * EventLink object. Pack draws one pack row and binds no action to it.
 */
#include "scenes/ShopScene.h"

#include "game/core/CoinText.h"
#include "game/core/DataManager.h"
#include "game/economy/ShopManager.h"
#include "scenes/AdLayer.h"
#include "scenes/EventLink.h"
#include "scenes/ModeScreens.h"
#include "scenes/Texts.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {

using engine::GameObject;

constexpr float kPackHeight = 150;
constexpr float kPackCoin = 100;
constexpr float kPackCoinStep = 46;
// Must be at least the largest `piles` passed to Pack, since the number's column is placed to
// clear this many coins.
constexpr int kMostPiles = 3;

// One row of what the shop will sell: a coin pile and its price, closed for now. Every row keeps
// its number and word in the same columns, clear of the widest pile.
void Pack(UiBuilder& ui, GameObject* card, float top, int coins, int piles) {
    const float w = ModeScreens::kCardWidth - 120;
    const float h = kPackHeight;
    engine::Image* row = ui.Picture("pack", card, {60, top, w, h}, Palette::cardBorder, {}, 44);
    row->SetRaycastTarget(false);
    GameObject* object = &row->gameObject();
    // The face is inset by 4 on all sides, so the row's own colour shows round it as a border.
    ui.Picture("face", object, {4, 4, w - 8, h - 8}, {1, 1, 1, 0.85f}, {}, 40)
        ->SetRaycastTarget(false);
    const float pileRight = w - 40;
    // Coins are placed from the right edge leftwards. A step of 46 for coins 100 wide makes
    // neighbours overlap by 54, and three coins take 100 + 2 * 46 = 192.
    for (int i = 0; i < piles; ++i) {
        ui.Sticker(
            "coin", object,
            {pileRight - kPackCoin - i * kPackCoinStep, (h - kPackCoin) / 2, kPackCoin, kPackCoin},
            Art::coin);
    }
    // The number and the word in labels of their own, right to left: number, then "coins".
    const float widestPileLeft = pileRight - kPackCoin - (kMostPiles - 1) * kPackCoinStep;
    // Counted from the widest pile and not from this row's own: the number ends 192 + 36 = 228
    // left of pileRight, even in a row with a single coin.
    const float amountRight = widestPileLeft - 36;
    const float amountWidth = 170;
    // std::to_string gives plain ASCII digits here, so copying char by char into a u16string is a
    // complete conversion.
    const std::string digits = std::to_string(coins);
    ui.Label("amount", object, {amountRight - amountWidth, 0, amountWidth, h},
             std::u16string(digits.begin(), digits.end()), 60, Palette::ink,
             engine::Text::Alignment::Right)
        ->SetBold(true);
    const float wordRight = amountRight - amountWidth - 16;
    ui.Label("coinsWord", object, {wordRight - 170, 0, 170, h}, Texts::coins, 52, Palette::ink,
             engine::Text::Alignment::Right);
    // Centred in the row's height: (150 - 90) / 2 leaves 30 above and below.
    engine::Image* soon =
        ui.Picture("soon", object, {24, (h - 90) / 2, 190, 90}, Palette::muted, {}, 45);
    ui.Label("caption", &soon->gameObject(), {0, 0, 190, 90}, Texts::soon, 40, Palette::ink);
}

}  // namespace

void ShopScene::Build(engine::World& world) {
    UiBuilder ui(world);
    engine::CanvasGroup* screen =
        ui.Panel("shopCG", nullptr, engine::Color::White(), Art::backgroundMenu);
    GameObject* panel = &screen->gameObject();
    engine::Button* back =
        ui.IconButton("BackButtonShop", panel, ModeScreens::kBackBox, Art::iconBack);

    // The card, the ad button under it, and the way back at the foot.
    const float w = ModeScreens::kCardWidth;
    constexpr float kCardTop = 330;
    constexpr float kPacksTop = 430;
    // The card's height grows out of these constants. A pitch of 165 puts the notes at 430 + 3 *
    // 165 = 925, and two notes of 60 with 85 below them make the card 1130 high. A fourth pack
    // needs the 3 in kNotesTop raised, or it would lie over the notes.
    constexpr float kPackPitch = kPackHeight + 15;
    constexpr float kNotesTop = kPacksTop + 3 * kPackPitch;
    constexpr float kCardHeight = kNotesTop + 2 * 60 + 85;
    GameObject* card = &ui.Card("card", panel, {90, kCardTop, w, kCardHeight})->gameObject();
    ui.Sticker("basket", card, {(w - 260) / 2, -170, 260, 260}, Art::iconShop);
    ui.Label("title", card, {0, 100, w, 110}, Texts::shop, 80)->SetBold(true);
    ui.Label("balanceCaption", card, {0, 215, w, 56}, Texts::shopBalance, 44, Palette::quiet);
    engine::Text* coins =
        ModeScreens::CoinCounter(ui, card, {(w - 360) / 2, 275, 360, 120}, "coins");

    Pack(ui, card, kPacksTop, 100, 1);
    Pack(ui, card, kPacksTop + kPackPitch, 300, 2);
    Pack(ui, card, kPacksTop + 2 * kPackPitch, 1000, 3);
    ui.Label("closed", card, {60, kNotesTop, w - 120, 60}, Texts::shopClosed, 42, Palette::quiet);
    ui.Label("earn", card, {60, kNotesTop + 60, w - 120, 60}, Texts::shopEarn, 42, Palette::quiet);
    engine::Button* backBig =
        ui.TextButton("BackButtonShopBig", panel, {270, 1690, 540, 170, Pin::Bottom}, Texts::back,
                      ButtonLook::Secondary, 64, Art::iconBack);

    world.CreateObject("DataManager")->AddComponent<game::DataManager>();
    auto* shop = world.CreateObject("ShopManager")->AddComponent<game::ShopManager>();
    // The manager gets the same label that the subscription below updates, so there is one balance
    // on the screen.
    shop->coins = coins;

    // The small button at the top and the large one at the foot lead to the same operation.
    for (engine::Button* button : {back, backBig}) {
        UiBuilder::Bind(button, shop, &game::ShopManager::BackButtonShop);
    }

    // Coins for an ad, until coins can be bought; the balance follows.
    world.CreateObject("ShopCoinsLink")
        ->AddComponent<EventLink>()
        ->Hold(
            game::DataManager::onCoinsUpdated.Subscribe([label = engine::Ref<engine::Text>(coins)] {
                // The balance is read from the ledger when the event comes. With no DataManager
                // instance the label keeps its last text.
                if (game::DataManager* ledger = game::DataManager::instance.get()) {
                    game::CoinText::Show(label, ledger->coins);
                }
            }));
    // Placed from the card's foot, so it moves when the card's height changes: 330 + 1130 + 40
    // gives a top of 1500.
    engine::Button* watchAd =
        AdLayer::WatchAdButton(ui, panel, {190, kCardTop + kCardHeight + 40, 700, 150});
    AdLayer::AddRewarded(ui, {watchAd});
    AdLayer::AddHouseAdScreen(ui);
}

}  // namespace scenes
