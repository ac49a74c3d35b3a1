#include "scenes/GameScenes.h"

#include <iostream>

namespace scenes {

void GameScenes::Register() {}

int GameScenes::RunWindow(const std::vector<std::string>&) {
    std::cerr << "tirvandel: the window is not built yet; run with --headless" << std::endl;
    return 1;
}

}  // namespace scenes
