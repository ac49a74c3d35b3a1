#include "scenes/GameScenes.h"

#include <iostream>

#include "engine/core/SceneManager.h"
#include "game/flow/SceneIndex.h"
#include "scenes/HeadlessState.h"
#include "scenes/LevelsScene.h"
#include "scenes/MenuScene.h"

namespace scenes {

void GameScenes::Register() {
    engine::SceneManager::Register(game::SceneIndex::Menu, "menu", &MenuScene::Build);
    engine::SceneManager::Register(game::SceneIndex::Levels, "levels", &LevelsScene::Build);
    HeadlessState::Install();
}

int GameScenes::RunWindow(const std::vector<std::string>&) {
    std::cerr << "tirvandel: the window is not built yet; run with --headless" << std::endl;
    return 1;
}

}  // namespace scenes
