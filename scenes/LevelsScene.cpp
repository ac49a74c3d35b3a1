/*
 * Builds the levels scene in code: the level select and the game's panels first, then the
 * controllers that get pointers to them, then the button bindings. BuildLevelSelect returns its
 * controls in a LevelSelect, and Build passes them on to the level manager, the swipe controller
 * and the panels' controller. The order of the ModeFamily calls matters, as later steps read
 * controllers that earlier ones put into the family. After a win, the static LevelsWinHooks events
 * reach the managers through subscriptions held by EventLink objects in the scene.
 */
#include "scenes/LevelsScene.h"

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "game/core/DataManager.h"
#include "game/core/Fa.h"
#include "game/core/InputManagerLevels.h"
#include "game/core/KeyboardColorizerLevels.h"
#include "game/core/LevelsWinHooks.h"
#include "game/economy/GameOverAdManager.h"
#include "game/economy/HintManagerLevels.h"
#include "game/economy/RewardManager.h"
#include "game/economy/ShopManagerPopup.h"
#include "game/economy/SoundsManagerLevels.h"
#include "game/flow/GameManagerLevels.h"
#include "game/flow/LevelTable.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/SwipeController.h"
#include "game/flow/UIManagerLevels.h"
#include "game/flow/WordManagerLevels.h"
#include "scenes/AdLayer.h"
#include "scenes/AssetFiles.h"
#include "scenes/EventLink.h"
#include "scenes/LevelButtonLook.h"
#include "scenes/ModeFamily.h"
#include "scenes/ModeScreens.h"
#include "scenes/PageDots.h"
#include "scenes/StatisticsScreen.h"
#include "scenes/Texts.h"

namespace scenes {

namespace {

using engine::GameObject;

constexpr float kPageWidth = 1080;
constexpr float kGridCell = 200;
constexpr float kGridGap = 30;
constexpr int kGridSide = 4;
constexpr float kStripTop = 650;
// Four cells and the three gaps between them: 4 * 200 + 3 * 30 = 890.
constexpr float kStripHeight = kGridSide * kGridCell + (kGridSide - 1) * kGridGap;

// Carries the controls from BuildLevelSelect to Build; the pointers are borrowed, as the objects
// belong to the world. The three lists at the end are indexed by level from 0, vegs and dots by
// page from 0.
struct LevelSelect {
    engine::CanvasGroup* menuCG = nullptr;
    engine::Text* menuCoins = nullptr;
    engine::Text* menuBestScore = nullptr;
    engine::Button* gotoMenu = nullptr;
    engine::Button* showTutorial = nullptr;
    engine::Button* next = nullptr;
    engine::Button* previous = nullptr;
    GameObject* pageArea = nullptr;
    GameObject* levelPagesRect = nullptr;
    engine::Image* circleImage = nullptr;
    engine::Text* levelText = nullptr;
    std::vector<GameObject*> vegs;
    std::vector<engine::Image*> dots;
    std::vector<engine::Button*> levelButtons;
    std::vector<GameObject*> levelButtonTxt;
    std::vector<GameObject*> wordButtonTxt;
};

std::u16string Digits(int number) {
    const std::string digits = std::to_string(number);
    // The decimal text is plain ASCII, so widening it character by character gives correct UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

// One level's place on the strip: its picture and labels, then the button over them.
void BuildLevelButton(UiBuilder& ui, LevelSelect& select, int level) {
    // Levels count from 0. If a page holds 16 buttons, level 21 is on page 1 in cell 5, which is
    // row 1 and column 2, counted from the left. A page must not hold more than 16, since a fifth
    // row would start at 920, below the strip's height of 890.
    const int page = level / LevelsScene::kButtonsPerPage;
    const int cell = level % LevelsScene::kButtonsPerPage;
    const int row = cell / kGridSide;
    const int column = kGridSide - 1 - cell % kGridSide;  // the first level of a row on the right
    // Centres the grid on its page: (1080 - 800 - 90) / 2 = 95.
    const float gridLeft = (kPageWidth - kGridSide * kGridCell - (kGridSide - 1) * kGridGap) / 2;
    // The position is measured on the whole strip, not on the page. Page 1, column 2, row 1 gives
    // x = 1080 + 95 + 2 * 230 = 1635 and y = 230.
    const Box box{page * kPageWidth + gridLeft + column * (kGridCell + kGridGap),
                  row * (kGridCell + kGridGap), kGridCell, kGridCell};
    GameObject* place = ui.Node(UiBuilder::Indexed("levelCell", level), select.levelPagesRect, box);
    const Box inside{0, 0, kGridCell, kGridCell};
    engine::Image* picture = ui.Sticker("picture", place, inside, Art::levelButtonLocked);
    // The pictures' faces end a little above their foot: labels centre on the face.
    const Box face{0, 0, kGridCell, kGridCell * 0.9f};
    engine::Text* number = ui.Label(UiBuilder::Indexed("levelButtonTxt", level), place, face,
                                    Digits(level + 1), 84, Palette::locked);
    number->SetBold(true);
    // A level without a row in the table still gets its button, with an empty word.
    const game::LevelRow* row0 = game::LevelTable::Row(level);
    engine::Text* word =
        ui.Label(UiBuilder::Indexed("wordButtonTxt", level), place,
                 {14, 0, kGridCell - 28, kGridCell * 0.9f},
                 row0 ? std::u16string(row0->word) : std::u16string(), 50, Palette::onButton);
    word->SetBold(true);
    // LevelButtonLook takes an active word label to mean a solved level, so the word must stay
    // hidden until the level manager shows it.
    word->gameObject().SetActive(false);
    // The button sits on a clear picture of its own, made after the labels and covering the whole
    // cell.
    engine::Image* hit =
        ui.Picture(UiBuilder::Indexed("levelButtons", level), place, inside, Palette::clear);
    engine::Button* button = hit->gameObject().AddComponent<engine::Button>();
    button->SetInteractable(false);  // the level manager opens the current one
    auto* look = place->AddComponent<LevelButtonLook>();
    look->button = button;
    look->picture = picture;
    look->number = number;
    look->word = word;
    // The lists grow in step and the caller goes through the levels in order, so index i is level
    // i in all three.
    select.levelButtons.push_back(button);
    select.levelButtonTxt.push_back(&number->gameObject());
    select.wordButtonTxt.push_back(&word->gameObject());
}

LevelSelect BuildLevelSelect(UiBuilder& ui) {
    LevelSelect select;
    // The background is the page's picture, set by the swipe controller.
    select.menuCG = ui.Panel("menuCG", nullptr, engine::Color::White(), Art::Page("page_bg", 1));
    GameObject* panel = &select.menuCG->gameObject();

    select.gotoMenu = ui.IconButton("GotoMenu", panel, ModeScreens::kBackBox, Art::iconBack);
    // The levels have no score: the best-score label is kept for the panels' controller, unseen.
    select.menuBestScore =
        ui.Counter("menuBestScore", panel, ModeScreens::kMiddleBox, Art::iconRecord);
    select.menuBestScore->gameObject().parent()->SetActive(false);
    select.menuCoins = ModeScreens::CoinCounter(ui, panel, ModeScreens::kCoinsBox, "menuCoins");

    // The page's emblem with its character beside it, and its caption.
    select.circleImage =
        ui.Sticker("circleImage", panel, {380, 190, 320, 320}, Art::Page("page_circle", 1));
    for (int p = 0; p < LevelsScene::kPages; ++p) {
        engine::Image* veg = ui.Sticker(UiBuilder::Indexed("vegs", p), panel, {700, 250, 260, 260},
                                        Art::Page("veg", p + 1));
        // The first page's character starts visible; the swipe controller receives the whole list
        // later.
        veg->gameObject().SetActive(p == 0);
        select.vegs.push_back(&veg->gameObject());
    }
    engine::Image* ribbon =
        ui.Picture("levelTextRibbon", panel, {270, 530, 540, 96}, {1, 1, 1, 0.75f}, {}, 48);
    // The ribbon is decoration, so it must not catch the pointer.
    ribbon->SetRaycastTarget(false);
    select.levelText = ui.Label("levelText", &ribbon->gameObject(), {20, 0, 500, 96},
                                Texts::pageCaptions[0], 60, Palette::ink);
    select.levelText->SetBold(true);

    // The page strip: page p stands p - 1 page widths to the right; the drag area holds it.
    select.pageArea =
        ui.Node("levelPages", panel, {0, kStripTop - 20, kPageWidth, kStripHeight + 40});
    select.pageArea->AddComponent<engine::Image>()->SetColor(Palette::clear);
    // On a screen wider than a page, the neighbouring pages stay out of sight.
    select.pageArea->AddComponent<engine::RectMask>();
    // The offset of 20 undoes the area's earlier start, so the strip's top lies at 650 on the
    // panel. Its width is that of all the pages side by side.
    select.levelPagesRect = ui.Node("levelPagesRect", select.pageArea,
                                    {0, 20, kPageWidth * LevelsScene::kPages, kStripHeight});
    for (int level = 0; level < LevelsScene::kLevelCount; ++level) {
        BuildLevelButton(ui, select, level);
    }

    // Under the pages: where we are, and the page buttons on either side.
    constexpr float kDot = 26;
    constexpr float kDotGap = 18;
    // Centres the row of dots with the gaps between them. With five pages, for example, the row is
    // 5 * 26 + 4 * 18 = 202 wide and starts at 439.
    const float dotsLeft =
        (kPageWidth - LevelsScene::kPages * kDot - (LevelsScene::kPages - 1) * kDotGap) / 2;
    for (int p = 0; p < LevelsScene::kPages; ++p) {
        engine::Image* dot =
            ui.Picture(UiBuilder::Indexed("pageDot", p), panel,
                       {dotsLeft + p * (kDot + kDotGap), kStripTop + kStripHeight + 50, kDot, kDot},
                       Palette::muted, {}, kDot / 2);
        // Dots show the page and take no presses.
        dot->SetRaycastTarget(false);
        select.dots.push_back(dot);
    }
    select.previous =
        ui.IconButton("Previous", panel, {70, 1690, 170, 170, Pin::Bottom}, Art::iconPrev);
    // Mirrors the previous button: 840 + 170 leaves 70 at the right edge, the same as on the left.
    // The help button between them is centred on 540.
    select.next = ui.IconButton("Next", panel, {840, 1690, 170, 170, Pin::Bottom}, Art::iconNext);
    select.showTutorial = ModeScreens::HelpButton(ui, panel, {470, 1705, 140, 140, Pin::Bottom});
    return select;
}

}  // namespace

void LevelsScene::Build(engine::World& world) {
    UiBuilder ui(world);

    LevelSelect select = BuildLevelSelect(ui);
    // The same two hint prices are passed to AddPuzzle further down; the two calls must stay in
    // agreement.
    GameScreen game = ModeScreens::BuildGame(
        ui, nullptr, {.letter = kLetterHintPrice, .keyboard = kKeyboardHintPrice});
    EndScreen levelComplete = ModeScreens::BuildLevelComplete(ui, nullptr, EndNumbers::Coins,
                                                              game::InputManagerLevels::kWinCoins);
    ModeScreens::EndButton(ui, levelComplete, "NextButtonCallback", Texts::next, 0);
    ModeScreens::EndButton(ui, levelComplete, "BackButtonCallback", Texts::back, 1,
                           ButtonLook::Secondary);
    EndScreen gameover = ModeScreens::BuildGameover(ui, nullptr, EndNumbers::Coins);
    engine::Button* give5Btn =
        ModeScreens::EndButton(ui, gameover, "give5Btn", Texts::give5Coins, 0);
    // The level select's back button is also named GotoMenu, so this one is kept by pointer for
    // the bindings below instead of being looked up by name.
    engine::Button* gameoverToMenu = ModeScreens::EndButton(
        ui, gameover, "GotoMenu", Texts::toMainMenu, 1, ButtonLook::Secondary);
    // The balance on the loss card doubles as the input manager's coin text, set once that manager
    // exists.
    engine::Text* coinText = gameover.balance;
    GameObject* tutorial = ModeScreens::BuildTutorial(ui, "tutorial");
    StatisticsScreen::Add<game::LevelsMode>(ui, game::StatsMode::Levels, levelComplete, gameover);

    Family<game::LevelsMode> family;
    using Levels = ModeFamily<game::LevelsMode>;
    // AddHead must come first: the game manager and the panels' controller are taken from the
    // family on the next lines.
    Levels::AddHead(world, family, game, levelComplete, gameover);
    game::GameManagerLevels* gm = family.gameManager;
    gm->tutorial = tutorial;
    game::UIManagerLevels* panels = family.uiManager;
    panels->menuCG = select.menuCG;
    panels->menuCoins = select.menuCoins;
    // The label sits under a hidden parent, but the controller still gets a valid reference to
    // write to.
    panels->menuBestScore = select.menuBestScore;

    auto* levels = world.CreateObject("LevelsManager")->AddComponent<game::LevelsManager>();
    // Relies on BuildLevelSelect having made exactly kLevelCount entries in each list, in level
    // order.
    for (int i = 0; i < kLevelCount; ++i) {
        levels->levelButtons.emplace_back(select.levelButtons[i]);
        levels->levelButtonTxt.emplace_back(select.levelButtonTxt[i]);
        levels->wordButtonTxt.emplace_back(select.wordButtonTxt[i]);
    }

    // A solved level refreshes the level buttons.
    world.CreateObject("LevelsWinLink")
        ->AddComponent<EventLink>()
        ->Hold(game::LevelsWinHooks::levelSetter.Subscribe(
            [ref = engine::Ref<game::LevelsManager>(levels)] {
                // The event is static and outlives the scene. The link object holds the
                // subscription, and the reference is tested in case the manager is gone before the
                // link is.
                if (ref) {
                    ref->LevelSetter();
                }
            }));

    auto* swipe = select.pageArea->AddComponent<game::SwipeController>();
    swipe->maxPage = kPages;
    // Going one page forward moves the strip one page width to the left, hence the minus sign.
    swipe->pageStep = {-kPageWidth, 0, 0};
    swipe->levelPagesRect = select.levelPagesRect;
    swipe->tweenTime = 0.4f;
    swipe->tweenType = engine::Ease::OutCubic;
    swipe->backgroundImage = select.menuCG->gameObject().GetComponent<engine::Image>();
    swipe->circleImage = select.circleImage;
    swipe->levelText = select.levelText;
    for (int p = 0; p < kPages; ++p) {
        // Page pictures are numbered from 1 and the lists from 0, so index p takes picture p + 1;
        // the captions are indexed from 0 like the lists.
        swipe->backgroundSprite.push_back(engine::Sprite::Get(Art::Page("page_bg", p + 1)));
        swipe->circleSprite.push_back(engine::Sprite::Get(Art::Page("page_circle", p + 1)));
        swipe->levelTexts.push_back(game::Fa::faConvert(Texts::pageCaptions[p]));
        swipe->vegs.emplace_back(select.vegs[p]);
        // The characters go into both lists: vegs holds one for each page, while decoration also
        // takes the emblem and the ribbon after the loop.
        swipe->decoration.emplace_back(select.vegs[p]);
    }
    swipe->decoration.emplace_back(&select.circleImage->gameObject());
    // The caption's parent is the ribbon, so the caption and its background are handled as one
    // piece.
    swipe->decoration.emplace_back(select.levelText->gameObject().parent());
    swipe->levelsPerPage = kButtonsPerPage;
    // After a win the select is ready on the page of the level that comes next.
    world.CreateObject("LevelPageLink")
        ->AddComponent<EventLink>()
        ->Hold(game::LevelsWinHooks::levelSetter.Subscribe(
            [ref = engine::Ref<game::SwipeController>(swipe)] {
                // The level is read when the event fires, not when the scene is built, so the page
                // follows the player's current number. Without a data manager there is no level to
                // go to and the page stays.
                if (ref && game::DataManager::instance) {
                    ref->JumpToPageOf(game::DataManager::instance->level);
                }
            }));
    auto* dots = select.pageArea->AddComponent<PageDots>();
    dots->swipe = swipe;
    // Dots are added in page order, so a dot's index is its page counted from 0.
    for (engine::Image* dot : select.dots) {
        dots->dots.emplace_back(dot);
    }
    dots->current = Palette::orange;
    dots->other = Palette::muted;

    // The next lines write to the input manager held in the family, so they cannot move above this
    // call.
    Levels::AddPuzzle(world, family, game,
                      {.letter = kLetterHintPrice, .keyboard = kKeyboardHintPrice},
                      AssetFiles::ReadTextOrEmpty("words/accepted.txt"));
    family.inputManager->coinText = coinText;
    family.inputManager->give5Btn = give5Btn;
    // The shop's controller lives on the popup and gets two coin labels, the game screen's and the
    // popup's own.
    auto* shop = game.popups.popupShop->AddComponent<game::ShopManagerPopup>();
    shop->gameCoins = game.gameCoins;
    shop->shopCoins = game.popups.shopCoins;

    // Last: the level's free letters and greyed keys must follow the board and keyboard resets.
    auto* words = world.CreateObject("WordManagerLevels")->AddComponent<game::WordManagerLevels>();
    words->keyboard = game.board.keyboard;

    // Wiring waits until the head, the puzzle and the word manager are all in the scene.
    Levels::Wire(world, family, game, levelComplete);
    // The buttons share one callback and pass no level number. That works because the level
    // manager makes just the current level's button pressable.
    for (engine::Button* button : select.levelButtons) {
        UiBuilder::Bind(button, gm, &game::GameManagerLevels::PlayButtonCallback);
    }
    UiBuilder::Bind(select.gotoMenu, gm, &game::GameManagerLevels::GotoMenu);
    UiBuilder::Bind(gameoverToMenu, gm, &game::GameManagerLevels::GotoMenu);
    UiBuilder::Bind(give5Btn, gm, &game::GameManagerLevels::Give5CoinsAndBack);
    UiBuilder::Bind(select.showTutorial, gm, &game::GameManagerLevels::ShowTutorial);
    UiBuilder::Bind(select.next, swipe, &game::SwipeController::Next);
    UiBuilder::Bind(select.previous, swipe, &game::SwipeController::Previous);
    // Coins, rewarded ads where a player short of coins looks, and the interstitial when a
    // finished round goes back to the level select.
    auto* pile = AdLayer::AddCoinPile<game::RewardManager>(ui, "pileOfCoins", {540, 1050});
    world.CreateObject("CountCoinsLink")
        ->AddComponent<EventLink>()
        ->Hold(game::LevelsWinHooks::countCoins.Subscribe(
            [ref = engine::Ref<game::RewardManager>(pile)] {
                if (ref) {
                    ref->CountCoins();
                }
            }));
    // The button stands 60 below the end card and is centred on the 1080 wide page, with 190 free
    // on either side.
    engine::Button* lossWatchAd = AdLayer::WatchAdButton(
        ui, &gameover.cg->gameObject(),
        {190, ModeScreens::kEndCardTop + ModeScreens::kEndCardHeight + 60, 700, 150});
    // The loss panel's button and the one in the shop popup are handed over together.
    AdLayer::AddRewarded(ui, {lossWatchAd, game.popups.watchAd});
    auto* interstitial =
        world.CreateObject("GameOverAdManager")->AddComponent<game::GameOverAdManager>();
    // The pointer to this button was not kept when it was made, so it is found by name on its
    // card. The name must match the one given to EndButton above.
    UiBuilder::Bind(levelComplete.card->Find("BackButtonCallback")->GetComponent<engine::Button>(),
                    interstitial, &game::GameOverAdManager::ShowGameOverAd);
    // This button is bound twice: GotoMenu was bound above, and the ad request is added after it.
    UiBuilder::Bind(gameoverToMenu, interstitial, &game::GameOverAdManager::ShowGameOverAd);
    AdLayer::AddHouseAdScreen(ui);
    Levels::AddButtonSounds(world, family, game.board);
}

}  // namespace scenes
