#include "scenes/GameScenes.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/headless/HeadlessHooks.h"
#include "engine/headless/HeadlessOptions.h"
#include "engine/platform/KeyLayout.h"
#include "engine/platform/KeyboardInput.h"
#include "engine/platform/PictureCache.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/UiRenderer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "game/core/PersianKeyLayout.h"
#include "game/flow/SceneIndex.h"
#include "game/services/AttributionService.h"
#include "game/services/OutsideServices.h"
#include "scenes/DailyScene.h"
#include "scenes/EntryScene.h"
#include "scenes/HeadlessState.h"
#include "scenes/LevelsScene.h"
#include "scenes/MenuScene.h"
#include "scenes/ShopScene.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {
constexpr engine::Color kLetterbox = Palette::cardBorder;
}  // namespace

void GameScenes::Register() {
    engine::KeyLayout::fromTyped = &game::PersianKeyLayout::FromTyped;
    engine::KeyLayout::fromLatin = &game::PersianKeyLayout::FromLatin;
    engine::SceneManager::Register(game::SceneIndex::Entry, "entry", &EntryScene::Build);
    engine::SceneManager::Register(game::SceneIndex::Menu, "menu", &MenuScene::Build);
    engine::SceneManager::Register(game::SceneIndex::Levels, "levels", &LevelsScene::Build);
    engine::SceneManager::Register(game::SceneIndex::Shop, "shop", &ShopScene::Build);
    engine::SceneManager::Register(game::SceneIndex::Daily, "daily", &DailyScene::Build);
    HeadlessState::Install();
    engine::HeadlessHooks::screenshot = &engine::Screenshot::Capture;
    engine::HeadlessHooks::pressKey = &engine::KeyboardInput::PressNamedKey;
    // The canvas fills the screen; a window being resized shows the pictures' cream around it
    // until it is laid out again.
    engine::UiRenderer::SetColors(kLetterbox, Palette::background);
    // The shaper's texts carry Arabic-Indic digits; a Persian reader expects the Persian shapes.
    engine::UiRenderer::SetDigitShapes(engine::UiRenderer::DigitShapes::Persian);
}

int GameScenes::RunWindow(const std::vector<std::string>& args) {
    std::filesystem::path prefs = engine::PlayerPrefs::DefaultPath();
    int scene = engine::SceneManager::FirstRegistered();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--prefs" && i + 1 < args.size()) {
            prefs = args[++i];
        } else if (args[i] == "--scene" && i + 1 < args.size()) {
            const std::optional<int> index = engine::HeadlessOptions::ParseScene(args[++i]);
            if (!index || !engine::SceneManager::IsRegistered(*index)) {
                std::cerr << "tirvandel: --scene takes a scene's build index, got " << args[i]
                          << std::endl;
                return 2;
            }
            scene = *index;
        } else {
            std::cerr << "tirvandel: unknown option " << args[i]
                      << " (the window takes --prefs FILE and --scene N; see --headless for "
                         "scripts)"
                      << std::endl;
            return 2;
        }
    }
    // Attribution and analytics lines go beside the preferences in use.
    game::AttributionService::UseLogFile(prefs);
    game::OutsideServices::UseLogFile(prefs);
    engine::Random::InitState(std::random_device{}());

    int status = 1;
    {
        engine::SdlPlatform platform;
        engine::SdlPlatform::Options options;
        options.letterbox = kLetterbox;
        options.canvas = Palette::background;
        options.pictureCache = engine::PictureCache::DefaultFolder();
        options.firstScene = scene;
        const bool open = platform.Open(options);
        // The store opens once the window is made, before the first scene reads it. Opened on a
        // thread of its own while the window was being made, it slowed SDL's start by more than
        // it took itself.
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::SqlitePrefsBackend>(prefs));
        if (!open) {
            std::cerr << "tirvandel: cannot open the window; run with --headless" << std::endl;
            return 1;
        }
        engine::SceneManager::LoadSceneNow(scene);
        status = platform.Run();
        // Scenes go while the platform (and its sound) is still there.
        engine::Engine::Reset();
    }
    return status;
}

}  // namespace scenes
