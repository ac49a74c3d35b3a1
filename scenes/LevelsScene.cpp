#include "scenes/LevelsScene.h"

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/core/Fa.h"
#include "game/core/InputManagerLevels.h"
#include "game/core/KeyboardColorizerLevels.h"
#include "game/core/LevelsWinHooks.h"
#include "game/economy/HintManagerLevels.h"
#include "game/economy/ShopManagerPopup.h"
#include "game/economy/SoundsManagerLevels.h"
#include "game/flow/GameManagerLevels.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/SwipeController.h"
#include "game/flow/UIManagerLevels.h"
#include "game/flow/WordManagerLevels.h"
#include "scenes/AssetFiles.h"
#include "scenes/EventLink.h"
#include "scenes/ModeFamily.h"
#include "scenes/ModeScreens.h"
#include "scenes/Texts.h"

namespace scenes {

namespace {

using engine::GameObject;

constexpr float kPageWidth = 1080;
constexpr float kGridCell = 200;
constexpr float kGridGap = 30;
constexpr int kGridSide = 4;

// The characters of the nine pages, until their pictures are drawn: one colour each.
constexpr engine::Color kPageColours[LevelsScene::kPages] = {
    engine::Color::Rgb8(240, 140, 60),  engine::Color::Rgb8(225, 70, 60),
    engine::Color::Rgb8(120, 80, 150),  engine::Color::Rgb8(110, 170, 80),
    engine::Color::Rgb8(235, 190, 70),  engine::Color::Rgb8(210, 50, 50),
    engine::Color::Rgb8(200, 160, 120), engine::Color::Rgb8(150, 190, 110),
    engine::Color::Rgb8(230, 120, 150),
};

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
    std::vector<engine::Button*> levelButtons;
    std::vector<GameObject*> levelButtonTxt;
    std::vector<GameObject*> wordButtonTxt;
};

std::u16string Digits(int number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

LevelSelect BuildLevelSelect(UiBuilder& ui) {
    LevelSelect select;
    select.menuCG = ui.Panel("menuCG", nullptr, Palette::background);
    GameObject* panel = &select.menuCG->gameObject();

    select.gotoMenu = ui.IconButton("GotoMenu", panel, {30, 30, 110, 110}, "pictures/icon_back.svg",
                                    Palette::secondary);
    select.menuBestScore =
        ModeScreens::Figure(ui, panel, {390, 20, 300, 130}, Texts::bestScore, "menuBestScore");
    select.menuCoins = ModeScreens::CoinCounter(ui, panel, {770, 50, 280, 80}, "menuCoins");
    ui.Label("title", panel, {0, 170, 1080, 110}, Texts::levelSelect, 76, Palette::primary);

    select.circleImage =
        ui.Picture("circleImage", panel, {390, 300, 300, 300}, Palette::card, {}, 150);
    GameObject* circle = &select.circleImage->gameObject();
    for (int p = 0; p < LevelsScene::kPages; ++p) {
        engine::Image* veg = ui.Picture(UiBuilder::Indexed("vegs", p), circle, {50, 50, 200, 200},
                                        kPageColours[p], {}, 100);
        veg->SetRaycastTarget(false);
        veg->gameObject().SetActive(p == 0);
        select.vegs.push_back(&veg->gameObject());
    }
    select.levelText =
        ui.Label("levelText", panel, {0, 610, 1080, 100}, Texts::pageCaptions[0], 60);

    // The page strip: page p stands p - 1 page widths to the right; the drag area holds it.
    select.pageArea = ui.Node("levelPages", panel, {0, 740, kPageWidth, 890});
    select.pageArea->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
    select.levelPagesRect =
        ui.Node("levelPagesRect", select.pageArea, {0, 0, kPageWidth * LevelsScene::kPages, 890});
    const float gridLeft = (kPageWidth - kGridSide * kGridCell - (kGridSide - 1) * kGridGap) / 2;
    for (int level = 0; level < LevelsScene::kLevelCount; ++level) {
        const int page = level / LevelsScene::kButtonsPerPage;
        const int cell = level % LevelsScene::kButtonsPerPage;
        const int row = cell / kGridSide;
        const int column =
            kGridSide - 1 - cell % kGridSide;  // the first level of a row on the right
        const Box box{page * kPageWidth + gridLeft + column * (kGridCell + kGridGap),
                      row * (kGridCell + kGridGap), kGridCell, kGridCell};
        engine::Image* image = ui.Picture(UiBuilder::Indexed("levelButtons", level),
                                          select.levelPagesRect, box, Palette::secondary, {}, 40);
        GameObject* object = &image->gameObject();
        engine::Button* button = object->AddComponent<engine::Button>();
        button->SetInteractable(false);  // the level manager opens the current one
        engine::Text* number =
            ui.Label(UiBuilder::Indexed("levelButtonTxt", level), object,
                     {0, 0, kGridCell, kGridCell}, Digits(level + 1), 80, Palette::onButton);
        engine::Text* word = ui.RawLabel(UiBuilder::Indexed("wordButtonTxt", level), object,
                                         {0, 0, kGridCell, kGridCell}, u"", 48, Palette::onButton);
        word->gameObject().SetActive(false);
        select.levelButtons.push_back(button);
        select.levelButtonTxt.push_back(&number->gameObject());
        select.wordButtonTxt.push_back(&word->gameObject());
    }

    select.previous = ui.IconButton("Previous", panel, {60, 1680, 180, 160},
                                    "pictures/icon_prev.svg", Palette::primary);
    select.next = ui.IconButton("Next", panel, {840, 1680, 180, 160}, "pictures/icon_next.svg",
                                Palette::primary);
    select.showTutorial =
        ui.TextButton("ShowTutorial", panel, {450, 1700, 180, 120}, u"؟", Palette::secondary, 72);
    return select;
}

}  // namespace

void LevelsScene::Build(engine::World& world) {
    UiBuilder ui(world);

    LevelSelect select = BuildLevelSelect(ui);
    GameScreen game = ModeScreens::BuildGame(ui, nullptr);
    EndScreen levelComplete = ModeScreens::BuildLevelComplete(ui, nullptr);
    ModeScreens::EndButton(ui, levelComplete, "NextButtonCallback", Texts::next, 0);
    ModeScreens::EndButton(ui, levelComplete, "BackButtonCallback", Texts::back, 1, Palette::muted);
    EndScreen gameover = ModeScreens::BuildGameover(ui, nullptr);
    engine::Button* give5Btn =
        ModeScreens::EndButton(ui, gameover, "give5Btn", Texts::give5Coins, 0);
    engine::Button* gameoverToMenu =
        ModeScreens::EndButton(ui, gameover, "GotoMenu", Texts::toMainMenu, 1, Palette::muted);
    engine::Text* coinText = ModeScreens::CoinCounter(
        ui, gameover.card,
        {ModeScreens::kCardWidth / 2 + 60, EndScreen::kButtonsTop + 150, 280, 80}, "coinText");
    GameObject* tutorial = ModeScreens::BuildTutorial(ui, "tutorial");

    Family<game::LevelsMode> family;
    using Levels = ModeFamily<game::LevelsMode>;
    Levels::AddHead(world, family, game, levelComplete, gameover);
    game::GameManagerLevels* gm = family.gameManager;
    gm->tutorial = tutorial;
    game::UIManagerLevels* panels = family.uiManager;
    panels->menuCG = select.menuCG;
    panels->menuCoins = select.menuCoins;
    panels->menuBestScore = select.menuBestScore;

    auto* levels = world.CreateObject("LevelsManager")->AddComponent<game::LevelsManager>();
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
                if (ref) {
                    ref->LevelSetter();
                }
            }));

    auto* swipe = select.pageArea->AddComponent<game::SwipeController>();
    swipe->maxPage = kPages;
    swipe->pageStep = {-kPageWidth, 0, 0};
    swipe->levelPagesRect = select.levelPagesRect;
    swipe->tweenTime = 0.4f;
    swipe->tweenType = engine::Ease::OutCubic;
    swipe->backgroundImage = select.menuCG->gameObject().GetComponent<engine::Image>();
    swipe->circleImage = select.circleImage;
    swipe->levelText = select.levelText;
    for (int p = 0; p < kPages; ++p) {
        // Full-screen pictures wait for the software renderer to draw them; plain pages until then.
        swipe->backgroundSprite.push_back(nullptr);
        swipe->circleSprite.push_back(nullptr);
        swipe->levelTexts.push_back(game::Fa::faConvert(Texts::pageCaptions[p]));
        swipe->vegs.emplace_back(select.vegs[p]);
    }

    Levels::AddPuzzle(world, family, game,
                      {.letter = kLetterHintPrice, .keyboard = kKeyboardHintPrice},
                      AssetFiles::ReadTextOrEmpty("words/accepted.txt"));
    family.inputManager->coinText = coinText;
    family.inputManager->give5Btn = give5Btn;
    auto* shop = game.popups.popupShop->AddComponent<game::ShopManagerPopup>();
    shop->gameCoins = game.gameCoins;
    shop->shopCoins = game.popups.shopCoins;

    // Last: the level's free letters and greyed keys must follow the board and keyboard resets.
    auto* words = world.CreateObject("WordManagerLevels")->AddComponent<game::WordManagerLevels>();
    words->keyboard = game.board.keyboard;

    Levels::Wire(world, family, game, levelComplete);
    for (engine::Button* button : select.levelButtons) {
        UiBuilder::Bind(button, gm, &game::GameManagerLevels::PlayButtonCallback);
    }
    UiBuilder::Bind(select.gotoMenu, gm, &game::GameManagerLevels::GotoMenu);
    UiBuilder::Bind(gameoverToMenu, gm, &game::GameManagerLevels::GotoMenu);
    UiBuilder::Bind(give5Btn, gm, &game::GameManagerLevels::Give5CoinsAndBack);
    UiBuilder::Bind(select.showTutorial, gm, &game::GameManagerLevels::ShowTutorial);
    UiBuilder::Bind(select.next, swipe, &game::SwipeController::Next);
    UiBuilder::Bind(select.previous, swipe, &game::SwipeController::Previous);
    Levels::AddButtonSounds(world, family);
}

}  // namespace scenes
