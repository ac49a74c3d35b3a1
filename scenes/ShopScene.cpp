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

// One row of what the shop will sell: a coin pile and its price, closed for now.
void Pack(UiBuilder& ui, GameObject* card, float top, int coins, int piles) {
    const float w = ModeScreens::kCardWidth - 120;
    engine::Image* row = ui.Picture("pack", card, {60, top, w, 170}, Palette::cardBorder, {}, 44);
    row->SetRaycastTarget(false);
    GameObject* object = &row->gameObject();
    ui.Picture("face", object, {4, 4, w - 8, 162}, {1, 1, 1, 0.85f}, {}, 40)
        ->SetRaycastTarget(false);
    for (int i = 0; i < piles; ++i) {
        ui.Sticker("coin", object, {w - 150 - i * 46.f, 30, 110, 110}, Art::coin);
    }
    // The number and the word in labels of their own, right to left: number, then "coins".
    const std::string digits = std::to_string(coins);
    ui.Label("amount", object, {w - 440, 0, 200, 170}, std::u16string(digits.begin(), digits.end()),
             60, Palette::ink, engine::Text::Alignment::Right)
        ->SetBold(true);
    ui.Label("coinsWord", object, {w - 640, 0, 190, 170}, Texts::coins, 52, Palette::ink,
             engine::Text::Alignment::Right);
    engine::Image* soon = ui.Picture("soon", object, {24, 38, 200, 94}, Palette::muted, {}, 47);
    ui.Label("caption", &soon->gameObject(), {0, 0, 200, 94}, Texts::soon, 40, Palette::ink);
}

}  // namespace

void ShopScene::Build(engine::World& world) {
    UiBuilder ui(world);
    engine::CanvasGroup* screen =
        ui.Panel("shopCG", nullptr, engine::Color::White(), Art::backgroundMenu);
    GameObject* panel = &screen->gameObject();
    engine::Button* back =
        ui.IconButton("BackButtonShop", panel, ModeScreens::kBackBox, Art::iconBack);

    const float w = ModeScreens::kCardWidth;
    GameObject* card =
        &ui.Card("card", panel, {90, 330, w, ModeScreens::kCardHeight + 120})->gameObject();
    ui.Sticker("basket", card, {(w - 260) / 2, -170, 260, 260}, Art::iconShop);
    ui.Label("title", card, {0, 110, w, 110}, Texts::shop, 80)->SetBold(true);
    ui.Label("balanceCaption", card, {0, 240, w, 60}, Texts::shopBalance, 44, Palette::quiet);
    engine::Text* coins =
        ModeScreens::CoinCounter(ui, card, {(w - 360) / 2, 310, 360, 120}, "coins");

    Pack(ui, card, 470, 100, 1);
    Pack(ui, card, 655, 300, 2);
    Pack(ui, card, 840, 1000, 3);
    ui.Label("closed", card, {60, 1025, w - 120, 64}, Texts::shopClosed, 42, Palette::quiet);
    ui.Label("earn", card, {60, 1090, w - 120, 64}, Texts::shopEarn, 42, Palette::quiet);
    engine::Button* backBig =
        ui.TextButton("BackButtonShopBig", panel, {270, 1690, 540, 170, Pin::Bottom}, Texts::back,
                      ButtonLook::Secondary, 64, Art::iconBack);

    world.CreateObject("DataManager")->AddComponent<game::DataManager>();
    auto* shop = world.CreateObject("ShopManager")->AddComponent<game::ShopManager>();
    shop->coins = coins;

    for (engine::Button* button : {back, backBig}) {
        UiBuilder::Bind(button, shop, &game::ShopManager::BackButtonShop);
    }

    // Coins for an ad, until coins can be bought; the balance follows.
    world.CreateObject("ShopCoinsLink")
        ->AddComponent<EventLink>()
        ->Hold(
            game::DataManager::onCoinsUpdated.Subscribe([label = engine::Ref<engine::Text>(coins)] {
                if (game::DataManager* ledger = game::DataManager::instance.get()) {
                    game::CoinText::Show(label, ledger->coins);
                }
            }));
    engine::Button* watchAd = AdLayer::WatchAdButton(ui, panel, {190, 1505, 700, 150});
    AdLayer::AddRewarded(ui, {watchAd});
    AdLayer::AddHouseAdScreen(ui);
}

}  // namespace scenes
