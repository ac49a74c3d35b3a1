#include "scenes/DailyScene.h"

#include <string>

#include "engine/core/Utf.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Appear.h"
#include "engine/ui/Image.h"
#include "game/core/InputManagerDaily.h"
#include "game/core/KeyboardColorizerDaily.h"
#include "game/core/RtlText.h"
#include "game/economy/HintManagerDaily.h"
#include "game/economy/ShopManagerPopup.h"
#include "game/economy/SoundsManagerDaily.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/UIManagerDaily.h"
#include "game/flow/WordManagerDaily.h"
#include "game/online/DailyManager.h"
#include "game/online/PersistentCountdown.h"
#include "scenes/AdLayer.h"
#include "scenes/AssetFiles.h"
#include "scenes/EventLink.h"
#include "scenes/ModeFamily.h"
#include "scenes/ModeScreens.h"
#include "scenes/NetworkTime.h"
#include "scenes/Spinner.h"
#include "scenes/StatisticsScreen.h"
#include "scenes/Texts.h"

namespace scenes {

namespace {

using engine::GameObject;

constexpr const char* kMoon = "pictures/moon.svg";
constexpr const char* kIconStreak = "pictures/icon_streak.svg";
constexpr const char* kIconHourglass = "pictures/icon_hourglass.svg";
constexpr const char* kIconLoading = "pictures/icon_loading.svg";

constexpr Box kPopupCard = ModeScreens::kPopupCard;
constexpr float kPopupButtonHeight = ModeScreens::kPopupButtonHeight;

// The daily start panel: the night, the streak, the countdown and the way in.
struct StartPanel {
    engine::CanvasGroup* menuCG = nullptr;
    engine::Text* menuCoins = nullptr;
    engine::Text* menuBestScore = nullptr;
    engine::Text* dayCount = nullptr;
    engine::Text* dailyCount = nullptr;
    engine::Text* timerText = nullptr;
    engine::Button* dailyButton = nullptr;  // PlayButtonCallback, open once the word is here
    engine::Button* gotoMenu = nullptr;
    engine::Button* showTutorial = nullptr;
};

// What the daily word service shows while it works and when it fails.
struct WordPopups {
    GameObject* loadingWordPopup = nullptr;
    GameObject* errorPopup = nullptr;
    engine::Button* retryButton = nullptr;
    engine::Animator* retryAnimator = nullptr;
};

StartPanel BuildStart(UiBuilder& ui) {
    StartPanel start;
    start.menuCG = ui.Panel("menuCG", nullptr, engine::Color::White(), Art::backgroundMenu);
    GameObject* panel = &start.menuCG->gameObject();

    start.gotoMenu = ui.IconButton("GotoMenu", panel, ModeScreens::kBackBox, Art::iconBack);
    start.menuCoins = ModeScreens::CoinCounter(ui, panel, ModeScreens::kCoinsBox, "menuCoins");
    // The daily has no score: the label is kept for the panels' controller, unseen.
    start.menuBestScore =
        ui.Counter("menuBestScore", panel, ModeScreens::kMiddleBox, Art::iconRecord);
    start.menuBestScore->gameObject().parent()->SetActive(false);

    ui.Sticker("titleBadge", panel, {180, 170, 720, 360}, Art::titleBadge);
    ui.Label("title", panel, {180 + 110, 170 + 136, 500, 164}, Texts::dailyMode, 84,
             Palette::onButton)
        ->SetBold(true);

    // Tonight's number under its moon.
    ui.Sticker("moon", panel, {390, 560, 300, 300}, kMoon);
    engine::Image* ribbon =
        ui.Picture("dayCountRibbon", panel, {240, 870, 600, 120}, {1, 1, 1, 0.8f}, {}, 60);
    ribbon->SetRaycastTarget(false);
    start.dayCount =
        ui.RawLabel("dayCount", &ribbon->gameObject(), {20, 0, 560, 120}, u"", 80, Palette::ink);
    start.dayCount->SetBold(true);

    // The streak on the right, the time to the next challenge on the left.
    start.dailyCount = ModeScreens::Figure(ui, panel, {560, 1040, 420, 200}, Texts::dailyStreak,
                                           "dailyCount", kIconStreak);
    start.timerText = ModeScreens::Figure(ui, panel, {100, 1040, 420, 200}, Texts::dailyCountdown,
                                          "timerText", kIconHourglass);

    start.dailyButton = ui.TextButton("dailyButton", panel, {220, 1330, 640, 190}, Texts::dailyPlay,
                                      ButtonLook::Primary, 70, Art::iconPlay);
    start.showTutorial = ModeScreens::HelpButton(ui, panel, {470, 1705, 140, 140, Pin::Bottom});
    return start;
}

// A popup with a question and two answers, the main one on the right.
GameObject* Question(UiBuilder& ui, std::string name, std::u16string_view message,
                     std::string_view icon, engine::Button*& yes, std::string yesName,
                     std::u16string_view yesCaption, engine::Button*& no, std::string noName,
                     std::u16string_view noCaption) {
    GameObject* card = ui.Popup(std::move(name), nullptr, kPopupCard, message, icon);
    yes = ui.TextButton(std::move(yesName), card, ModeScreens::PopupButton(kPopupCard, 0),
                        yesCaption, ButtonLook::Primary, 54);
    no = ui.TextButton(std::move(noName), card, ModeScreens::PopupButton(kPopupCard, 1), noCaption,
                       ButtonLook::Quiet, 54);
    return card->parent();
}

WordPopups BuildWordPopups(UiBuilder& ui) {
    WordPopups popups;
    const Box loadingCard{140, 720, 800, 480};
    GameObject* loading =
        ui.Popup("loadingWordPopup", nullptr, loadingCard, Texts::dailyLoading, kIconLoading);
    loading->Find("icon")->AddComponent<Spinner>();
    engine::RectTransform& message = loading->Find("message")->transform();
    message.SetSizeDelta({loadingCard.width - 120, loadingCard.height - 200});
    message.SetAnchoredPosition({loadingCard.width / 2, -(120 + (loadingCard.height - 200) / 2)});
    popups.loadingWordPopup = loading->parent();

    GameObject* error =
        ui.Popup("errorPopup", nullptr, kPopupCard, Texts::dailyWordError, Art::iconNoNetwork);
    popups.errorPopup = error->parent();
    // The retry button is an object of its own over the error card's foot: the word service
    // shows and hides it apart from the popup.
    const float width = 480;
    popups.retryButton = ui.TextButton(
        "retryButton", nullptr,
        {kPopupCard.x + (kPopupCard.width - width) / 2,
         kPopupCard.top + kPopupCard.height - kPopupButtonHeight - 70, width, kPopupButtonHeight},
        Texts::retry, ButtonLook::Secondary, 56, Art::iconRetry);
    GameObject* arrow = popups.retryButton->gameObject().Find("icon");
    popups.retryAnimator = popups.retryButton->gameObject().AddComponent<engine::Animator>();
    // A retry spins the arrow once round.
    popups.retryAnimator->AddState("Rounding", [ref = engine::Ref<GameObject>(arrow)](GameObject&) {
        if (GameObject* spin = ref.get()) {
            engine::TweenManager::Kill(spin);
            spin->transform().SetLocalRotation(0);
            engine::TweenManager::Rotate(spin, -360, 0.6f).SetEase(engine::Ease::InOutSine);
        }
    });
    popups.retryButton->gameObject().SetActive(false);
    return popups;
}

// The win panel's line with the streak the win made.
engine::Text* StreakLine(UiBuilder& ui, const EndScreen& levelComplete) {
    const float w = ModeScreens::kCardWidth;
    return ModeScreens::Figure(ui, levelComplete.card, {(w - 420) / 2, 560, 420, 200},
                               Texts::dailyStreak, "levelCompleteDailyCount", kIconStreak);
}

}  // namespace

void DailyScene::Build(engine::World& world) {
    UiBuilder ui(world);
    // The daily word asks for the network date as soon as the scene starts.
    NetworkTime::Ensure(world);

    StartPanel start = BuildStart(ui);
    GameScreen game = ModeScreens::BuildGame(
        ui, nullptr, {.letter = kLetterHintPrice, .keyboard = kKeyboardHintPrice});
    game.back->gameObject().SetName("ChefEscape");
    // No score in the daily: the label stays for the panels' controller, unseen.
    game.gameScore->gameObject().parent()->SetActive(false);
    EndScreen levelComplete = ModeScreens::BuildLevelComplete(ui, nullptr, EndNumbers::None);
    engine::Text* winStreak = StreakLine(ui, levelComplete);
    ModeScreens::EndButton(ui, levelComplete, "NextButtonCallback", Texts::next, 0);
    ModeScreens::EndButton(ui, levelComplete, "BackButtonCallback", Texts::back, 1,
                           ButtonLook::Secondary);
    EndScreen gameover = ModeScreens::BuildGameover(ui, nullptr, EndNumbers::Coins);
    engine::Button* give400 =
        ModeScreens::EndButton(ui, gameover, "give400Coins", Texts::give400Coins, 0);
    engine::Button* gameoverToMenu = ModeScreens::EndButton(
        ui, gameover, "GotoMenu", Texts::toMainMenu, 1, ButtonLook::Secondary);
    GameObject* tutorial = ModeScreens::BuildTutorial(ui, "tutorial");
    StatisticsScreen::Add<game::DailyMode>(ui, game::StatsMode::Daily, levelComplete, gameover);

    engine::Button* leave = nullptr;
    engine::Button* stay = nullptr;
    GameObject* surePopUp =
        Question(ui, "surePopUp", Texts::dailyLeaveQuestion, kIconStreak, stay, "ChefEscapeNoBtn",
                 Texts::dailyStay, leave, "ChefEscapeOKBtn", Texts::dailyLeave);
    GameObject* ncCard =
        ui.Popup("ncPopUp", nullptr, kPopupCard, Texts::dailyNotEnoughCoins, Art::coin);
    GameObject* ncPopUp = ncCard->parent();
    engine::Button* ncClose =
        ui.TextButton("ncPopUpClose", ncCard,
                      {(kPopupCard.width - 420) / 2, kPopupCard.height - kPopupButtonHeight - 70,
                       420, kPopupButtonHeight},
                      Texts::close, ButtonLook::Primary, 54);
    // The popup is the screen's to close.
    ncClose->AddListener(
        [ref = engine::Ref<GameObject>(ncPopUp)] { engine::Appear::Hide(ref.get()); });
    // Short of the 400 coins, or of a hint's price: an ad brings a few.
    engine::Button* ncWatchAd = AdLayer::WatchAdButton(
        ui, ncPopUp,
        {kPopupCard.x + 60, kPopupCard.top + kPopupCard.height + 40, kPopupCard.width - 120, 150});
    WordPopups wordPopups = BuildWordPopups(ui);

    Family<game::DailyMode> family;
    using Daily = ModeFamily<game::DailyMode>;
    // The streak label is set when the state machine is created: it must be there first.
    Daily::AddHead(world, family, game, levelComplete, gameover);
    game::GameManagerDaily* gm = family.gameManager;
    gm->tutorial = tutorial;
    gm->dailyCount = start.dailyCount;
    gm->give400Coins = give400;
    gm->ncPopUp = ncPopUp;
    gm->surePopUp = surePopUp;
    game::UIManagerDaily* panels = family.uiManager;
    panels->menuCG = start.menuCG;
    panels->menuCoins = start.menuCoins;
    panels->menuBestScore = start.menuBestScore;

    Daily::AddPuzzle(world, family, game,
                     {.letter = kLetterHintPrice, .keyboard = kKeyboardHintPrice},
                     AssetFiles::ReadTextOrEmpty("words/accepted.txt"));
    family.inputManager->coinText = gameover.balance;
    // A solved daily puts the hints away: there is nothing left to find today.
    family.inputManager->letterContainersWin.emplace_back(&game.letterHint->gameObject());
    family.inputManager->letterContainersWin.emplace_back(&game.keyboardHint->gameObject());
    auto* shop = game.popups.popupShop->AddComponent<game::ShopManagerPopup>();
    shop->gameCoins = game.gameCoins;
    shop->shopCoins = game.popups.shopCoins;

    // The win panel shows the streak the win made: the count read at the start, plus one.
    world.CreateObject("DailyWinLink")
        ->AddComponent<EventLink>()
        ->Hold(game::GameManagerDaily::onGameStateChanged.Subscribe(
            [label = engine::Ref<engine::Text>(winStreak),
             input = engine::Ref<game::InputManagerDaily>(family.inputManager)](
                game::GameStateDaily state) {
                if (state != game::GameStateDaily::LevelComplete || !label || !input) {
                    return;
                }
                const std::string days = std::to_string(input->dailyCountNow + 1);
                label->SetText(game::RtlText::Shape(engine::Utf::ToUtf16(days) + u" روز"));
            }));

    // Last, as in the other modes: the word source follows the board and keyboard resets.
    auto* words = world.CreateObject("WordManagerDaily")->AddComponent<game::WordManagerDaily>();
    words->dailyButton = start.dailyButton;
    words->errorPopup = wordPopups.errorPopup;
    words->loadingWordPopup = wordPopups.loadingWordPopup;
    words->retryButton = &wordPopups.retryButton->gameObject();
    words->retryAnimator = wordPopups.retryAnimator;
    // Until the word is in, there is nothing to play.
    start.dailyButton->SetInteractable(false);

    world.CreateObject("DailyManager")->AddComponent<game::DailyManager>()->dayCount =
        start.dayCount;
    world.CreateObject("PersistentCountdown")
        ->AddComponent<game::PersistentCountdown>()
        ->timerText = start.timerText;

    Daily::Wire(world, family, game, levelComplete, &game::GameManagerDaily::ChefEscape);
    UiBuilder::Bind(start.dailyButton, gm, &game::GameManagerDaily::PlayButtonCallback);
    UiBuilder::Bind(start.gotoMenu, gm, &game::GameManagerDaily::GotoMenu);
    UiBuilder::Bind(start.showTutorial, gm, &game::GameManagerDaily::ShowTutorial);
    UiBuilder::Bind(gameoverToMenu, gm, &game::GameManagerDaily::GotoMenu);
    UiBuilder::Bind(give400, gm, &game::GameManagerDaily::Give400Coins);
    UiBuilder::Bind(leave, gm, &game::GameManagerDaily::ChefEscapeOKBtn);
    UiBuilder::Bind(stay, gm, &game::GameManagerDaily::ChefEscapeNoBtn);
    UiBuilder::Bind(wordPopups.retryButton, words, &game::WordManagerDaily::RetryButton);
    AdLayer::AddRewarded(ui, {ncWatchAd, game.popups.watchAd});
    AdLayer::AddHouseAdScreen(ui);
    Daily::AddButtonSounds(world, family, game.board);
}

}  // namespace scenes
