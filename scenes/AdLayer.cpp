/*
 * Builds the interface around rewarded ads and the house ad, and hands the pieces to the
 * components that run them. A scene makes its buttons with WatchAdButton, which leaves them
 * hidden, and passes them to AddRewarded, which adds the popups, the coin pile and the AdManager,
 * then shows and binds the buttons. AddHouseAdScreen works apart from these and wires its own
 * HouseAdScreen. Build order sets what stands above what, so the calls cannot be reordered freely.
 */
#include "scenes/AdLayer.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/economy/AdManager.h"
#include "game/economy/RewardManager.h"
#include "game/economy/RewardManagerAd.h"
#include "scenes/CoinRewardLook.h"
#include "scenes/HouseAdScreen.h"
#include "scenes/Texts.h"

namespace scenes {

namespace {

using engine::GameObject;

constexpr float kCoinSide = 110;

}  // namespace

CoinPileParts AdLayer::BuildCoinPile(UiBuilder& ui, std::string name, engine::Vec2 centre) {
    CoinPileParts parts;
    // The counter: a cream pill whose first child is its coin icon, then the number.
    const Box box = kCounterBox;
    engine::Image* pill =
        ui.Picture(name + "Counter", nullptr, box, Palette::card, {}, box.height / 2);
    pill->SetRaycastTarget(false);
    parts.counterRow = &pill->gameObject();
    // The icon is larger than its pill: a height of 100 gives a side of 110, placed at x 212 and
    // top -5, so it sticks out 22 past the right edge of the 300 wide pill.
    const float iconSide = box.height * 1.1f;
    const Box iconBox{box.width - iconSide * 0.8f, -box.height * 0.05f, iconSide, iconSide};
    ui.Sticker("icon", parts.counterRow, iconBox, Art::coin);
    parts.counter = ui.Label(name + "CounterText", parts.counterRow,
                             {box.height * 0.3f, 0, box.width - iconSide, box.height}, u"", 60);
    parts.counter->SetBold(true);
    parts.counterRow->SetActive(false);

    // The pile's frame puts the coins' common target, (420, 842) from its lower-left corner, on
    // the counter's coin.
    const engine::Vec2 icon{box.x + iconBox.x + iconSide / 2, box.top + iconBox.top + iconSide / 2};
    // With kCounterBox the coin's centre is at (303, 98). The frame's left is then 303 - 420 =
    // -117 and its top 98 + 842 - 1000 = -60, which puts its lower-left corner at (-117, 940); 420
    // right and 842 up from there is the coin again. Moving the counter moves the frame with it.
    constexpr float kFrame = 1000;
    GameObject* frame =
        ui.Node(name + "Frame", nullptr,
                {icon.x - 420, icon.y + 842 - kFrame, kFrame, kFrame, kCounterBox.pin});
    parts.pile = ui.Node(name, frame, {0, 0, kFrame, kFrame});
    for (int i = 0; i < kPileCoins; ++i) {
        // A loose heap: two rings around the centre, tilted every which way.
        const float angle = static_cast<float>(i) * 2.4f;
        // Coins 0 to 3 form the inner ring, the rest the outer one. The angle step of 2.4 radians,
        // about 137.5 degrees, puts successive coins on far sides of the heap instead of side by
        // side.
        const float radius = i < 4 ? 60.0f : 150.0f;
        const engine::Vec2 at{centre.x + radius * std::cos(angle),
                              centre.y + radius * std::sin(angle)};
        engine::Image* coin = ui.Sticker(UiBuilder::Indexed("coin", i), parts.pile,
                                         {0, 0, kCoinSide, kCoinSide}, Art::coin);
        engine::RectTransform& t = coin->gameObject().transform();
        // Anchoring to the lower-left corner turns the y axis round. For a pile centred on (540,
        // 900), coin 0 lies at (600, 900) from the top of the canvas, which becomes (717, 40) in
        // the frame.
        t.SetAnchors({0, 0}, {0, 0});
        t.SetPivot({0.5f, 0.5f});
        // In the frame's own coordinates: from its lower-left corner, y up.
        t.SetAnchoredPosition({at.x - (icon.x - 420), (icon.y + 842) - at.y});
        // A repeatable tilt between -30 and 29: coins 0, 1 and 2 get -30, 7 and -16.
        t.SetLocalRotation(static_cast<float>((i * 37) % 60 - 30));
        // The coins start at zero scale, so activating the pile does not by itself make them
        // visible.
        t.SetLocalScale({0, 0, 1});
    }
    parts.pile->SetActive(false);
    return parts;
}

// Puts the controller and its CoinRewardLook on one object. Both receive the same pile and
// counter, and the look also gets the counter's row, which BuildCoinPile left inactive.
template <class Pile>
Pile* AdLayer::AddCoinPile(UiBuilder& ui, std::string name, engine::Vec2 centre) {
    const CoinPileParts parts = BuildCoinPile(ui, name, centre);
    GameObject* object = ui.world().CreateObject(name + "Manager");
    auto* sound = ui.world().CreateObject("coinSound", object)->AddComponent<engine::AudioSource>();
    sound->SetClip(engine::AudioClip::Get("sounds/coin.wav"));
    auto* pile = object->AddComponent<Pile>();
    pile->pileOfCoins = parts.pile;
    pile->counter = parts.counter;
    pile->coinSound = sound;
    // Must match the number of coins BuildCoinPile put under the pile, hence the shared constant.
    pile->coinsAmount = kPileCoins;
    auto* look = object->AddComponent<CoinRewardLook>();
    look->pile = parts.pile;
    look->counterRow = parts.counterRow;
    look->counter = parts.counter;
    return pile;
}

// The template's body is in this source file, so any further kind of Pile used from another one
// needs its own instantiation here.
template game::RewardManager* AdLayer::AddCoinPile<game::RewardManager>(UiBuilder&, std::string,
                                                                        engine::Vec2);
template game::RewardManagerAd* AdLayer::AddCoinPile<game::RewardManagerAd>(UiBuilder&, std::string,
                                                                            engine::Vec2);

engine::Button* AdLayer::WatchAdButton(UiBuilder& ui, GameObject* parent, Box box, float fontSize) {
    engine::Button* button = ui.TextButton("ShowB4Ad", parent, box, Texts::watchAd,
                                           ButtonLook::Secondary, fontSize, Art::iconVideo);
    // Nothing is bound to the button yet, so if it were visible a press would do nothing.
    button->gameObject().SetActive(false);
    return button;
}

game::AdManager* AdLayer::AddRewarded(UiBuilder& ui, const std::vector<engine::Button*>& buttons) {
    constexpr Box kCard{90, 640, 900, 720};
    GameObject* before =
        ui.Popup("popupAdBefore", nullptr, kCard, Texts::adExplained, Art::iconVideo);
    // Half the card less 70 is 380: the back button spans 60 to 440 and the OK button 460 to 840,
    // which leaves 20 between them and 60 at either edge of the 900 wide card.
    const float width = kCard.width / 2 - 70;
    engine::Button* ok = ui.TextButton("ShowB4AdOKBtn", before,
                                       {kCard.width / 2 + 10, kCard.height - 220, width, 150},
                                       Texts::watchAdOk, ButtonLook::Primary, 54);
    engine::Button* back = ui.TextButton("BackButton", before, {60, kCard.height - 220, width, 150},
                                         Texts::back, ButtonLook::Quiet, 54);
    GameObject* watchAll =
        ui.Toast("popupAd", nullptr, {100, 1500, 880, 130}, Texts::watchWholeAd, Art::iconVideo);

    // The coins fly over the popups.
    AddCoinPile<game::RewardManagerAd>(ui, "adPileOfCoins", {540, 900});
    auto* ads = ui.world().CreateObject("AdManager")->AddComponent<game::AdManager>();
    // The buttons sit in the object that Popup returned, but the controller gets that object's
    // parent; for the toast it gets the returned object itself.
    ads->popupAdBefore = before->parent();
    ads->popupAd = watchAll;
    UiBuilder::Bind(ok, ads, &game::AdManager::ShowB4AdOKBtn);
    UiBuilder::Bind(back, ads, &game::AdManager::BackButton);
    for (engine::Button* button : buttons) {
        if (button) {
            button->gameObject().SetActive(true);
            UiBuilder::Bind(button, ads, &game::AdManager::ShowB4Ad);
        }
    }
    return ads;
}

void AdLayer::AddHouseAdScreen(UiBuilder& ui) {
    engine::CanvasGroup* screen = ui.Panel("houseAd", nullptr, Palette::sky, Art::backgroundMenu);
    GameObject* root = &screen->gameObject();
    const float w = 900;
    GameObject* card = &ui.Card("card", root, {90, 300, w, 1300})->gameObject();
    // The billboard rises 190 above the card and reaches 110 into it, ending 30 before the title
    // begins at 140.
    ui.Sticker("billboard", card, {(w - 300) / 2, -190, 300, 300}, "pictures/house_ad_frame.svg");
    ui.Label("title", card, {40, 140, w - 80, 120}, Texts::houseAdTitle, 76, Palette::orangeDark)
        ->SetBold(true);
    ui.Sticker("tiles", card, {(w - 600) / 2, 280, 600, 120}, "pictures/splash_tiles.svg");
    ui.Label("line", card, {40, 420, w - 80, 80}, Texts::houseAdLine, 50, Palette::quiet);
    struct Mode {
        const char* icon;
        const char* character;
        const std::u16string* text;
    };
    const Mode modes[] = {{Art::iconLevels, "pictures/veg_1.svg", &Texts::houseAdLevels},
                          {Art::iconDaily, "pictures/veg_2.svg", &Texts::houseAdDaily},
                          {Art::iconRecord, "pictures/veg_3.svg", &Texts::houseAdRecord}};
    for (int i = 0; i < 3; ++i) {
        // Rows 170 high in steps of 190 leave gaps of 20. Their tops are 540, 730 and 920, and the
        // last ends at 1090, just above the countdown at 1120.
        const float top = 540 + i * 190.0f;
        engine::Image* row = ui.Picture(UiBuilder::Indexed("mode", i), card,
                                        {60, top, w - 120, 170}, Palette::cardBorder, {}, 44);
        row->SetRaycastTarget(false);
        GameObject* object = &row->gameObject();
        // The face is inset by 4 on every side of the 780 by 170 row, so the row's own colour
        // shows round it as a border; the corner radius shrinks by the same 4.
        ui.Picture("face", object, {4, 4, w - 128, 162}, {1, 1, 1, 0.85f}, {}, 40)
            ->SetRaycastTarget(false);
        // Across the row the character takes 20 to 170, the text 170 to 610 and the icon 630 to
        // 750, so widening one means moving its neighbour.
        ui.Sticker("icon", object, {w - 120 - 150, 25, 120, 120}, modes[i].icon);
        ui.Label("text", object, {170, 0, w - 120 - 340, 170}, *modes[i].text, 50, Palette::ink,
                 engine::Text::Alignment::Right)
            ->SetBold(true);
        ui.Sticker("character", object, {20, 10, 150, 150}, modes[i].character);
    }
    engine::Text* countdown =
        ui.Label("houseAdCountdown", card, {40, 1120, w - 80, 80}, u"", 48, Palette::primaryDark);
    countdown->SetBold(true);
    // A child of root rather than of the card, which ends at 300 + 1300 = 1600, so the button
    // stands 60 below it.
    engine::Button* close = ui.TextButton("houseAdClose", root, {300, 1660, 480, 150}, Texts::close,
                                          ButtonLook::Secondary, 54, Art::iconClose);
    root->SetActive(false);

    // The screen's controller lives outside the panel it hides.
    auto* view = ui.world().CreateObject("HouseAdScreen")->AddComponent<HouseAdScreen>();
    view->root = root;
    view->countdown = countdown;
    // Relies on TextButton naming its caption's object "label"; a new name there has to be
    // followed here.
    view->closeCaption = close->gameObject().Find("label")->GetComponent<engine::Text>();
    UiBuilder::Bind(close, view, &HouseAdScreen::CloseButton);
}

}  // namespace scenes
