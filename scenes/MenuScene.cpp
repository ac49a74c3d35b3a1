#include "scenes/MenuScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/core/InputManager.h"
#include "game/core/KeyboardColorizer.h"
#include "game/economy/HintManager.h"
#include "game/economy/SettingsManager.h"
#include "game/economy/ShopManagerPopup.h"
#include "game/economy/SoundsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/flow/VozararManager.h"
#include "game/flow/WordManager.h"
#include "scenes/AssetFiles.h"
#include "scenes/ModeFamily.h"
#include "scenes/ModeScreens.h"
#include "scenes/Texts.h"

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
    engine::Button* showTutorial = nullptr;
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
    engine::Button* close = nullptr;
};

// A short notice in the menu: no shade, touches pass, inactive until shown.
GameObject* Toast(UiBuilder& ui, GameObject* parent, std::string name, Box box,
                  std::u16string_view message) {
    engine::Image* toast = ui.Picture(std::move(name), parent, box, Palette::ink, {}, 36);
    toast->SetRaycastTarget(false);
    ui.Label("message", &toast->gameObject(), {0, 0, box.width, box.height}, message, 46,
             Palette::onButton);
    toast->gameObject().SetActive(false);
    return &toast->gameObject();
}

MainMenu BuildMenu(UiBuilder& ui) {
    MainMenu menu;
    menu.menuCG = ui.Panel("menuCG", nullptr, Palette::background);
    GameObject* panel = &menu.menuCG->gameObject();

    menu.menuBestScore =
        ModeScreens::Figure(ui, panel, {40, 20, 300, 130}, Texts::bestScore, "menuBestScore");
    menu.menuCoins = ModeScreens::CoinCounter(ui, panel, {770, 50, 280, 80}, "menuCoins");
    ui.Label("title", panel, {0, 260, 1080, 220}, Texts::title, 150, Palette::primary)
        ->SetBold(true);

    constexpr float kLeft = 190;
    constexpr float kWidth = 700;
    constexpr float kHeight = 170;
    menu.vozararBtn = ui.TextButton("vozararBtn", panel, {kLeft, 640, kWidth, kHeight},
                                    Texts::recordMode, Palette::primary, 72);
    GameObject* record = &menu.vozararBtn->gameObject();
    engine::Image* lock = ui.Picture("locky", record, {40, 35, 100, 100}, engine::Color::White(),
                                     "pictures/lock.svg");
    lock->SetRaycastTarget(false);
    menu.locky = &lock->gameObject();
    menu.backHavij = ui.Node("backHavij", record, {0, kHeight + 6, kWidth, 60});
    ui.Label("caption", menu.backHavij, {0, 0, kWidth, 60}, Texts::lockedRecord, 38, Palette::ink);

    menu.goToLevels = ui.TextButton("GoToLevels", panel, {kLeft, 900, kWidth, kHeight},
                                    Texts::levelsMode, Palette::secondary, 72);
    menu.dailyButton = ui.TextButton("dailyButton", panel, {kLeft, 1120, kWidth, kHeight},
                                     Texts::dailyMode, Palette::primary, 72);
    menu.dailyTime = &ui.Label("dailyTime", panel, {kLeft, 1296, kWidth, 60}, Texts::dailyTime, 38)
                          ->gameObject();
    menu.dailyTime->SetActive(false);
    menu.retryFetch = ui.IconButton("retryFetch", panel, {kLeft + kWidth + 20, 1145, 120, 120},
                                    "pictures/icon_next.svg", Palette::secondary);
    menu.retryAnim = menu.retryFetch->gameObject().AddComponent<engine::Animator>();
    menu.retryFetch->gameObject().SetActive(false);
    menu.popupNetError =
        Toast(ui, panel, "popupNetError", {kLeft, 1360, kWidth, 90}, Texts::netError);
    menu.goToShop = ui.TextButton("GoToShop", panel, {kLeft, 1480, kWidth, kHeight}, Texts::shop,
                                  Palette::secondary, 72);

    menu.showSettings = ui.IconButton("ShowSettings", panel, {40, 1760, 120, 120},
                                      "pictures/icon_settings.svg", Palette::secondary);
    menu.showTutorial =
        ui.TextButton("ShowTutorial", panel, {920, 1760, 120, 120}, u"؟", Palette::secondary, 72);
    menu.popupFetchError =
        Toast(ui, panel, "popupFetchError", {140, 1640, 800, 100}, Texts::fetchError);
    menu.popupReceived =
        Toast(ui, panel, "popupReceived", {140, 1640, 800, 100}, Texts::alreadyPlayed);
    return menu;
}

const char* const kSoundOn = "pictures/icon_sound_on.svg";
const char* const kSoundOff = "pictures/icon_sound_off.svg";
const char* const kMusicOn = "pictures/icon_music_on.svg";
const char* const kMusicOff = "pictures/icon_music_off.svg";
const char* const kChosenMark = "pictures/star.svg";
const char* const kOtherMark = "pictures/tile.svg";

Settings BuildSettings(UiBuilder& ui) {
    Settings settings;
    settings.settingsCG = ui.Panel("settingsCG", nullptr, Palette::shade);
    settings.settingsCG->SetAlpha(0);
    settings.settingsCG->SetInteractable(false);
    settings.settingsCG->SetBlocksRaycasts(false);
    GameObject* panel = &settings.settingsCG->gameObject();
    GameObject* card =
        &ui.Picture("card", panel, {90, 460, 900, 1000}, Palette::card, {}, 48)->gameObject();
    ui.Label("title", card, {0, 40, 900, 120}, Texts::settings, 80);

    // One row per setting: the caption on the right, its control on the left.
    auto row = [&](std::string name, float top, std::u16string_view caption, const char* picture,
                   engine::Button*& button) {
        ui.Label(name + "Caption", card, {330, top, 520, 140}, caption, 56, Palette::ink,
                 engine::Text::Alignment::Right);
        engine::Image* image =
            ui.Picture(std::move(name), card, {90, top, 140, 140}, Palette::secondary, picture, 30);
        button = image->gameObject().AddComponent<engine::Button>();
        return image;
    };
    settings.soundsImage = row("soundsImage", 220, Texts::sound, kSoundOn, settings.sounds);
    settings.hapticsImage = row("hapticsImage", 400, Texts::music, kMusicOn, settings.haptics);
    settings.ncBtn = row("ncBtn", 580, Texts::normalColours, kOtherMark, settings.normalColours);
    settings.acBtn =
        row("acBtn", 760, Texts::alternativeColours, kOtherMark, settings.alternativeColours);
    settings.close = ui.IconButton("HideSettings", card, {760, 40, 110, 110},
                                   "pictures/icon_close.svg", Palette::muted);
    return settings;
}

game::SettingsManager* AddSettingsManager(engine::World& world, const Settings& settings,
                                          GameObject* music) {
    auto* manager = world.CreateObject("SettingsManager")->AddComponent<game::SettingsManager>();
    manager->soundsImage = settings.soundsImage;
    manager->hapticsImage = settings.hapticsImage;
    manager->ncBtn = settings.ncBtn;
    manager->acBtn = settings.acBtn;
    manager->soundsSpriteOn = engine::Sprite::Get(kSoundOn);
    manager->soundsSpriteOff = engine::Sprite::Get(kSoundOff);
    manager->hepticsSpriteOn = engine::Sprite::Get(kMusicOn);
    manager->hepticsSpriteOff = engine::Sprite::Get(kMusicOff);
    manager->tooPorSprite = engine::Sprite::Get(kChosenMark);
    manager->tooKhaliprite = engine::Sprite::Get(kOtherMark);
    manager->backgroundMusic = music;
    return manager;
}

// Full-screen transition shown for the two seconds before a mode scene loads.
GameObject* Cloud(UiBuilder& ui, std::string name, std::u16string_view caption,
                  engine::Color color) {
    engine::CanvasGroup* cloud = ui.Panel(std::move(name), nullptr, color);
    ui.Label("caption", &cloud->gameObject(), {0, 860, 1080, 200}, caption, 90, Palette::onButton);
    cloud->gameObject().SetActive(false);
    return &cloud->gameObject();
}

}  // namespace

void MenuScene::Build(engine::World& world) {
    UiBuilder ui(world);

    // Drawing order: the end panels lie under the menu, so a win or loss panel that the record
    // mode's Menu leaves up stays out of sight; the game panel, settings, tutorial and the
    // transitions come above.
    EndScreen levelComplete = ModeScreens::BuildLevelComplete(ui, nullptr);
    ModeScreens::EndButton(ui, levelComplete, "NextButtonCallback", Texts::next, 0);
    ModeScreens::EndButton(ui, levelComplete, "BackButtonCallback", Texts::back, 1, Palette::muted);
    EndScreen gameover = ModeScreens::BuildGameover(ui, nullptr);
    engine::Button* playAgain =
        ModeScreens::EndButton(ui, gameover, "NextButtonCallback", Texts::playAgain, 0);
    engine::Button* gameoverBack =
        ModeScreens::EndButton(ui, gameover, "BackButtonCallback", Texts::back, 1, Palette::muted);
    MainMenu menu = BuildMenu(ui);
    GameScreen game = ModeScreens::BuildGame(ui, nullptr);

    Settings settings = BuildSettings(ui);
    GameObject* tutorial = ModeScreens::BuildTutorial(ui, "T");
    GameObject* cloudLevels =
        Cloud(ui, "cloudDovaveruzB4Levels", Texts::toLevels, Palette::secondary);
    GameObject* cloudDaily = Cloud(ui, "cloudVivezB4Daily", Texts::toDaily, Palette::primary);

    GameObject* music = world.CreateObject("backgroundMusic");
    auto* musicSource = music->AddComponent<engine::AudioSource>();
    musicSource->SetClip(engine::AudioClip::Get("sounds/music_loop.wav"));
    musicSource->SetLoop(true);
    musicSource->SetPlayOnAwake(true);
    musicSource->SetVolume(0.4f);

    Family<game::RecordMode> family;
    using Record = ModeFamily<game::RecordMode>;
    Record::AddHead(world, family, game, levelComplete, gameover);
    game::GameManager* gm = family.gameManager;
    gm->T = tutorial;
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

    Record::Wire(world, family, game, levelComplete);
    UiBuilder::Bind(playAgain, gm, &game::GameManager::NextButtonCallback);
    UiBuilder::Bind(gameoverBack, gm, &game::GameManager::BackButtonCallback);
    UiBuilder::Bind(menu.vozararBtn, gm, &game::GameManager::PlayButtonCallback);
    UiBuilder::Bind(menu.goToLevels, gm, &game::GameManager::GoToLevels);
    UiBuilder::Bind(menu.dailyButton, gm, &game::GameManager::GoToDaily);
    UiBuilder::Bind(menu.goToShop, gm, &game::GameManager::GoToShop);
    UiBuilder::Bind(menu.showTutorial, gm, &game::GameManager::ShowTutorial);
    UiBuilder::Bind(menu.showSettings, panels, &game::UIManager::ShowSettings);
    UiBuilder::Bind(settings.close, panels, &game::UIManager::HideSettings);
    UiBuilder::Bind(settings.sounds, settingsManager, &game::SettingsManager::SoundsButtonCallback);
    UiBuilder::Bind(settings.haptics, settingsManager,
                    &game::SettingsManager::HapticsButtonCallback);
    UiBuilder::Bind(settings.normalColours, settingsManager, &game::SettingsManager::EnableNC);
    UiBuilder::Bind(settings.alternativeColours, settingsManager, &game::SettingsManager::EnableAC);
    Record::AddButtonSounds(world, family);
}

}  // namespace scenes
