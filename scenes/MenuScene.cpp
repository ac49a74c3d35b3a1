#include "scenes/MenuScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/PicturePrefetch.h"
#include "game/core/InputManager.h"
#include "game/core/KeyboardColorizer.h"
#include "game/economy/HintManager.h"
#include "game/economy/SettingsManager.h"
#include "game/economy/ShopManagerPopup.h"
#include "game/economy/SoundsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/UIManager.h"
#include "game/flow/VozararManager.h"
#include "game/flow/WordManager.h"
#include "game/online/GetRealDate.h"
#include "game/online/GlobalTimeScript.h"
#include "game/online/TimeCheck.h"
#include "scenes/AdLayer.h"
#include "scenes/AssetFiles.h"
#include "scenes/CloudDrift.h"
#include "scenes/ModeFamily.h"
#include "scenes/ModeScreens.h"
#include "scenes/NetworkTime.h"
#include "scenes/RecordTutorial.h"
#include "scenes/StatisticsScreen.h"
#include "scenes/Texts.h"
#include "scenes/TutorialBook.h"
#include "scenes/UpdatePopups.h"

namespace scenes {

namespace {

using engine::GameObject;

struct MainMenu {
    engine::CanvasGroup* menuCG = nullptr;
    engine::Text* menuCoins = nullptr;
    engine::Text* menuBestScore = nullptr;
    engine::Button* vozararBtn = nullptr;
    GameObject* locky = nullptr;
    GameObject* backHavij = nullptr;
    engine::Button* goToLevels = nullptr;
    engine::Button* dailyButton = nullptr;
    GameObject* dailyTime = nullptr;
    engine::Button* retryFetch = nullptr;
    engine::Animator* retryAnim = nullptr;
    engine::Button* goToShop = nullptr;
    engine::Button* showSettings = nullptr;
    engine::Button* showTutorial = nullptr;      // the record mode's panel
    engine::Button* showTutorialBook = nullptr;  // the six pages on how to play
    engine::Button* showStatistics = nullptr;
    GameObject* popupNetError = nullptr;
    GameObject* popupFetchError = nullptr;
    GameObject* popupReceived = nullptr;
};

struct Settings {
    engine::CanvasGroup* settingsCG = nullptr;
    engine::Image* soundsImage = nullptr;
    engine::Image* hapticsImage = nullptr;
    engine::Image* ncBtn = nullptr;
    engine::Image* acBtn = nullptr;
    engine::Button* sounds = nullptr;
    engine::Button* haptics = nullptr;
    engine::Button* normalColours = nullptr;
    engine::Button* alternativeColours = nullptr;
    engine::Image* hcBtn = nullptr;
    engine::Button* contrastColours = nullptr;
    engine::Button* close = nullptr;
};

const char* const kSoundOn = Art::iconSoundOn;
const char* const kSoundOff = Art::iconSoundOff;
const char* const kMusicOn = Art::iconMusicOn;
const char* const kMusicOff = Art::iconMusicOff;
const char* const kChosenMark = Art::markFilled;
const char* const kOtherMark = Art::markEmpty;
const char* const kIconPaletteContrast = "pictures/icon_palette_contrast.svg";

constexpr float kColumnLeft = 220;
constexpr float kColumnWidth = 640;
constexpr float kButtonHeight = 190;
constexpr float kCaptionFont = 40;
// The mode buttons stand at one pitch, each with room under it for its caption (the daily
// button's time, the record button's lock note), so the gaps between them are even.
constexpr float kFirstButtonTop = 570;
constexpr float kCaptionRoom = 92;
constexpr float ButtonTop(int slot) {
    return kFirstButtonTop + static_cast<float>(slot) * (kButtonHeight + kCaptionRoom);
}

MainMenu BuildMenu(UiBuilder& ui) {
    MainMenu menu;
    menu.menuCG = ui.Panel("menuCG", nullptr, engine::Color::White(), Art::backgroundMenu);
    GameObject* panel = &menu.menuCG->gameObject();

    menu.menuCoins = ModeScreens::CoinCounter(ui, panel, ModeScreens::kCoinsBox, "menuCoins");
    menu.menuBestScore =
        ui.Counter("menuBestScore", panel, {744, 48, 300, 100, Pin::Top}, Art::iconRecord);

    // The title in the ribbon's orange band.
    ui.Sticker("titleBadge", panel, {180, 180, 720, 360}, Art::titleBadge);
    ui.Label("title", panel, {180 + 110, 180 + 136, 500, 164}, Texts::title, 112, Palette::onButton)
        ->SetBold(true);

    // The modes, right under one another: levels first, the way in for a new player.
    const auto button = [&](const char* name, float top, const std::u16string& caption,
                            ButtonLook look, const char* icon) {
        return ui.TextButton(name, panel, {kColumnLeft, top, kColumnWidth, kButtonHeight}, caption,
                             look, 70, icon);
    };
    menu.goToLevels =
        button("GoToLevels", ButtonTop(0), Texts::levelsMode, ButtonLook::Primary, Art::iconLevels);
    const float dailyTop = ButtonTop(1);
    menu.dailyButton =
        button("dailyButton", dailyTop, Texts::dailyMode, ButtonLook::Secondary, Art::iconDaily);
    const float dailyFoot = dailyTop + kButtonHeight;
    menu.dailyTime = &ui.Label("dailyTime", panel, {kColumnLeft, dailyFoot + 6, kColumnWidth, 64},
                               Texts::dailyTime, kCaptionFont)
                          ->gameObject();
    menu.dailyTime->SetActive(false);
    menu.retryFetch =
        ui.IconButton("retryFetch", panel,
                      {kColumnLeft + kColumnWidth + 24, dailyTop + 30, 130, 130}, Art::iconRetry);
    menu.retryAnim = menu.retryFetch->gameObject().AddComponent<engine::Animator>();
    // A retry spins the arrow once round.
    menu.retryAnim->AddState("Rounding", [](GameObject& arrow) {
        engine::TweenManager::Kill(&arrow);
        arrow.transform().SetLocalRotation(0);
        engine::TweenManager::Rotate(&arrow, -360, 0.6f).SetEase(engine::Ease::InOutSine);
    });
    menu.retryFetch->gameObject().SetActive(false);
    menu.popupNetError =
        ui.Toast("popupNetError", panel, {kColumnLeft + 40, dailyFoot + 4, kColumnWidth - 80, 76},
                 Texts::netError, Art::iconNoNetwork);

    constexpr float kRecordTop = ButtonTop(2);
    menu.vozararBtn =
        button("vozararBtn", kRecordTop, Texts::recordMode, ButtonLook::Secondary, Art::iconRecord);
    // The lock and its sleeping carrot lie over the button, not in it: a locked button is drawn
    // dimmed, they are not. The lock takes the button's free left end, so the trophy on the
    // right still shows what opens.
    constexpr float kLockSide = 140;
    const float faceHeight = kButtonHeight * 0.925f;
    engine::Image* lock = ui.Sticker(
        "locky", panel,
        {kColumnLeft + 36, kRecordTop + (faceHeight - kLockSide) / 2, kLockSide, kLockSide},
        Art::lock);
    menu.locky = &lock->gameObject();
    menu.backHavij = ui.Node("backHavij", panel, {0, kRecordTop - 40, 1080, 340});
    ui.Sticker("carrot", menu.backHavij, {10, 0, 220, 220}, Art::carrotBack);
    engine::Image* note = ui.Picture(
        "note", menu.backHavij, {kColumnLeft + 60, 40 + kButtonHeight + 10, kColumnWidth - 120, 60},
        {1, 1, 1, 0.7f}, {}, 32);
    note->SetRaycastTarget(false);
    ui.Label("caption", &note->gameObject(), {0, 0, kColumnWidth - 120, 60}, Texts::lockedRecord,
             kCaptionFont, Palette::ink);
    // What the record mode is, beside its button: open or locked, a player wonders.
    menu.showTutorial = ModeScreens::HelpButton(
        ui, panel, {kColumnLeft + kColumnWidth + 24, kRecordTop + 30, 130, 130});

    menu.goToShop =
        button("GoToShop", ButtonTop(3), Texts::shop, ButtonLook::Secondary, Art::iconShop);

    menu.showSettings =
        ui.IconButton("ShowSettings", panel, {40, 1740, 150, 150, Pin::Bottom}, Art::iconSettings);
    menu.showStatistics = ui.IconButton("ShowStatistics", panel, {220, 1745, 140, 140, Pin::Bottom},
                                        StatisticsScreen::kIconStats);
    menu.showTutorialBook =
        ModeScreens::HelpButton(ui, panel, {890, 1750, 140, 140, Pin::Bottom}, "ShowTutorialBook");
    menu.popupFetchError = ui.Toast("popupFetchError", panel, {140, 1630, 800, 96},
                                    Texts::fetchError, Art::iconNoNetwork);
    menu.popupReceived = ui.Toast("popupReceived", panel, {140, 1630, 800, 96},
                                  Texts::alreadyPlayed, Art::iconDaily);
    return menu;
}

// One row of the settings card: the whole row is the button; its caption on the right, its
// picture on the left. Returns the picture.
engine::Image* SettingsRow(UiBuilder& ui, GameObject* card, std::string name,
                           std::string buttonName, float top, std::u16string_view caption,
                           const char* icon, const char* picture, engine::Button*& button) {
    const float width = ModeScreens::kCardWidth - 120;
    engine::Image* row =
        ui.Picture(std::move(buttonName), card, {60, top, width, 150}, {1, 1, 1, 0.55f}, {}, 40);
    GameObject* object = &row->gameObject();
    button = object->AddComponent<engine::Button>();
    float captionRight = width - 30;
    if (icon != nullptr) {
        ui.Sticker("icon", object, {width - 130, 15, 120, 120}, icon);
        captionRight = width - 150;
    }
    ui.Label("caption", object, {200, 0, captionRight - 200, 150}, caption, 52, Palette::ink,
             engine::Text::Alignment::Right);
    engine::Image* image = ui.Sticker(std::move(name), object, {30, 15, 120, 120}, picture);
    return image;
}

Settings BuildSettings(UiBuilder& ui) {
    Settings settings;
    settings.settingsCG = ui.Panel("settingsCG", nullptr, Palette::shade);
    settings.settingsCG->SetAlpha(0);
    settings.settingsCG->SetInteractable(false);
    settings.settingsCG->SetBlocksRaycasts(false);
    GameObject* panel = &settings.settingsCG->gameObject();
    const float w = ModeScreens::kCardWidth;
    GameObject* card = &ui.Card("card", panel, {90, 340, w, 1230})->gameObject();
    ui.Sticker("gear", card, {(w - 200) / 2, -110, 200, 200}, Art::iconSettings);
    ui.Label("title", card, {0, 100, w, 110}, Texts::settings, 74)->SetBold(true);
    settings.close = ui.IconButton("HideSettings", card, {40, 40, 120, 120}, Art::iconClose);

    settings.soundsImage = SettingsRow(ui, card, "soundsImage", "SoundsButtonCallback", 230,
                                       Texts::sound, nullptr, kSoundOn, settings.sounds);
    settings.hapticsImage = SettingsRow(ui, card, "hapticsImage", "HapticsButtonCallback", 395,
                                        Texts::music, nullptr, kMusicOn, settings.haptics);
    ui.Label("coloursTitle", card, {60, 568, w - 120, 80}, Texts::tileColours, 46, Palette::quiet);
    settings.ncBtn = SettingsRow(ui, card, "ncBtn", "EnableNC", 655, Texts::normalColours,
                                 Art::iconPaletteNormal, kOtherMark, settings.normalColours);
    settings.acBtn = SettingsRow(ui, card, "acBtn", "EnableAC", 820, Texts::alternativeColours,
                                 Art::iconPaletteAlt, kOtherMark, settings.alternativeColours);
    settings.hcBtn = SettingsRow(ui, card, "hcBtn", "EnableHC", 985, Texts::contrastColours,
                                 kIconPaletteContrast, kOtherMark, settings.contrastColours);
    return settings;
}

game::SettingsManager* AddSettingsManager(engine::World& world, const Settings& settings,
                                          GameObject* music) {
    auto* manager = world.CreateObject("SettingsManager")->AddComponent<game::SettingsManager>();
    manager->soundsImage = settings.soundsImage;
    manager->hapticsImage = settings.hapticsImage;
    manager->ncBtn = settings.ncBtn;
    manager->acBtn = settings.acBtn;
    manager->hcBtn = settings.hcBtn;
    manager->soundsSpriteOn = engine::Sprite::Get(kSoundOn);
    manager->soundsSpriteOff = engine::Sprite::Get(kSoundOff);
    manager->hepticsSpriteOn = engine::Sprite::Get(kMusicOn);
    manager->hepticsSpriteOff = engine::Sprite::Get(kMusicOff);
    manager->tooPorSprite = engine::Sprite::Get(kChosenMark);
    manager->tooKhaliprite = engine::Sprite::Get(kOtherMark);
    manager->backgroundMusic = music;
    return manager;
}

// The transition shown for the two seconds before a mode scene loads: a smiling cloud in the
// sky with a character peeking over it.
GameObject* Cloud(UiBuilder& ui, std::string name, std::u16string_view caption,
                  const std::string& character) {
    engine::CanvasGroup* sky = ui.Panel(std::move(name), nullptr, Palette::sky);
    GameObject* object = &sky->gameObject();
    engine::Image* peeking = ui.Sticker("character", object, {370, 400, 340, 340}, character);
    engine::Image* cloud = ui.Sticker("cloud", object, {0, 600, 1080, 720}, Art::cloud);
    ui.Label("caption", object, {60, 1360, 960, 140}, caption, 84, Palette::ink)->SetBold(true);
    auto* drift = object->AddComponent<CloudDrift>();
    drift->cloud = &cloud->gameObject();
    drift->character = &peeking->gameObject();
    object->SetActive(false);
    return object;
}

}  // namespace

void MenuScene::Build(engine::World& world) {
    UiBuilder ui(world);
    // The network date first: the menu asks it for the date from its first tick. The first one
    // of the run stays across scenes; a later one removes itself.
    NetworkTime::Ensure(world);

    // Drawing order: the end panels lie under the menu, so a win or loss panel that the record
    // mode's Menu leaves up stays out of sight; the game panel, settings, tutorial and the
    // transitions come above.
    EndScreen levelComplete = ModeScreens::BuildLevelComplete(ui, nullptr);
    ModeScreens::EndButton(ui, levelComplete, "NextButtonCallback", Texts::next, 0);
    ModeScreens::EndButton(ui, levelComplete, "BackButtonCallback", Texts::back, 1,
                           ButtonLook::Secondary);
    EndScreen gameover = ModeScreens::BuildGameover(ui, nullptr);
    engine::Button* playAgain =
        ModeScreens::EndButton(ui, gameover, "NextButtonCallback", Texts::playAgain, 0);
    engine::Button* gameoverBack = ModeScreens::EndButton(ui, gameover, "BackButtonCallback",
                                                          Texts::back, 1, ButtonLook::Secondary);
    MainMenu menu = BuildMenu(ui);
    GameScreen game = ModeScreens::BuildGame(
        ui, nullptr, {.letter = kLetterHintPrice, .keyboard = kKeyboardHintPrice});

    Settings settings = BuildSettings(ui);
    GameObject* book = TutorialBook::Build(ui, "T");
    GameObject* recordTutorial = RecordTutorial::Build(ui, "TVozarar");
    // The record mode's puzzles, counted and shared from its end panels; the menu's statistics
    // open on the levels.
    game::StatisticsPanel* statistics = StatisticsScreen::Add<game::RecordMode>(
        ui, game::StatsMode::Levels, levelComplete, gameover);
    GameObject* cloudLevels =
        Cloud(ui, "cloudDovaveruzB4Levels", Texts::toLevels, Art::Page("veg", 1));
    GameObject* cloudDaily = Cloud(ui, "cloudVivezB4Daily", Texts::toDaily, Art::Page("veg", 2));

    // The two time probes only write to the log.
    GameObject* probes = world.CreateObject("TimeProbes");
    probes->AddComponent<game::GetRealDate>();
    probes->AddComponent<game::GlobalTimeScript>();

    GameObject* music = world.CreateObject("backgroundMusic");
    auto* musicSource = music->AddComponent<engine::AudioSource>();
    musicSource->SetClip(engine::AudioClip::Get(kMusicClip));
    musicSource->SetLoop(true);
    musicSource->SetVolume(kMusicVolume);  // under the effects
    // Not on awake: the settings controller starts it, or keeps it off, when it starts.

    // The evening window ticks before the menu's own gate, so the network date has the last
    // word on the daily button in every tick.
    world.CreateObject("TimeCheck")->AddComponent<game::TimeCheck>()->dailyBtn = menu.dailyButton;

    Family<game::RecordMode> family;
    using Record = ModeFamily<game::RecordMode>;
    Record::AddHead(world, family, game, levelComplete, gameover);
    game::GameManager* gm = family.gameManager;
    gm->T = recordTutorial;
    gm->cloudDovaveruzB4Levels = cloudLevels;
    gm->cloudVivezB4Daily = cloudDaily;
    gm->dailyButton = menu.dailyButton;
    gm->dailyTime = menu.dailyTime;
    gm->retryFetch = &menu.retryFetch->gameObject();
    gm->popupFetchError = menu.popupFetchError;
    gm->popupNetError = menu.popupNetError;
    gm->popupReceived = menu.popupReceived;
    gm->retryAnim = menu.retryAnim;
    game::UIManager* panels = family.uiManager;
    panels->menuCG = menu.menuCG;
    panels->menuCoins = menu.menuCoins;
    panels->menuBestScore = menu.menuBestScore;
    panels->settingsCG = settings.settingsCG;

    auto* unlock = world.CreateObject("VozararManager")->AddComponent<game::VozararManager>();
    unlock->vozararBtn = menu.vozararBtn;
    unlock->locky = menu.locky;
    unlock->backHavij = menu.backHavij;

    Record::AddPuzzle(world, family, game,
                      {.letter = kLetterHintPrice, .keyboard = kKeyboardHintPrice},
                      AssetFiles::ReadTextOrEmpty("words/accepted.txt"));
    // The settings start after the sounds controller they switch.
    game::SettingsManager* settingsManager = AddSettingsManager(world, settings, music);
    auto* shop = game.popups.popupShop->AddComponent<game::ShopManagerPopup>();
    shop->gameCoins = game.gameCoins;
    shop->shopCoins = game.popups.shopCoins;

    auto* words = world.CreateObject("WordManager")->AddComponent<game::WordManager>();
    words->wordsText = AssetFiles::ReadTextOrEmpty("words/record.txt");

    UiBuilder::Bind(menu.showStatistics, statistics, &game::StatisticsPanel::ShowStatistics);

    Record::Wire(world, family, game, levelComplete);
    UiBuilder::Bind(playAgain, gm, &game::GameManager::NextButtonCallback);
    UiBuilder::Bind(gameoverBack, gm, &game::GameManager::BackButtonCallback);
    UiBuilder::Bind(menu.vozararBtn, gm, &game::GameManager::PlayButtonCallback);
    UiBuilder::Bind(menu.goToLevels, gm, &game::GameManager::GoToLevels);
    UiBuilder::Bind(menu.dailyButton, gm, &game::GameManager::GoToDaily);
    UiBuilder::Bind(menu.retryFetch, gm, &game::GameManager::RetryFetching);
    UiBuilder::Bind(menu.goToShop, gm, &game::GameManager::GoToShop);
    UiBuilder::Bind(menu.showTutorial, gm, &game::GameManager::ShowTutorial);
    // The book opens on its first page (its pager sees to that).
    menu.showTutorialBook->AddListener([ref = engine::Ref<GameObject>(book)] {
        if (GameObject* live = ref.get()) {
            live->SetActive(true);
        }
    });
    UiBuilder::Bind(menu.showSettings, panels, &game::UIManager::ShowSettings);
    UiBuilder::Bind(settings.close, panels, &game::UIManager::HideSettings);
    UiBuilder::Bind(settings.sounds, settingsManager, &game::SettingsManager::SoundsButtonCallback);
    UiBuilder::Bind(settings.haptics, settingsManager,
                    &game::SettingsManager::HapticsButtonCallback);
    UiBuilder::Bind(settings.normalColours, settingsManager, &game::SettingsManager::EnableNC);
    UiBuilder::Bind(settings.alternativeColours, settingsManager, &game::SettingsManager::EnableAC);
    UiBuilder::Bind(settings.contrastColours, settingsManager, &game::SettingsManager::EnableHC);
    // Rewarded ads where a player short of coins looks.
    AdLayer::AddRewarded(ui, {game.popups.watchAd});
    UpdatePopups::Add(ui);
    AdLayer::AddHouseAdScreen(ui);
    // Where the menu most often leads: the window makes the level select's textures while the
    // menu is idle, so that its first frame after the cloud does not.
    engine::PicturePrefetch::AskScene(game::SceneIndex::Levels);
    Record::AddButtonSounds(world, family, game.board);
}

}  // namespace scenes
