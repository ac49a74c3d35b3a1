#pragma once

#include <string>
#include <vector>

namespace scenes {

// The game's scenes by build index, the headless driver's view of them, and the window.
class GameScenes {
public:
    // Registers every scene builder and the headless hooks. Call once at start-up.
    static void Register();
    // Opens the game window on the first scene and runs until it is closed.
    static int RunWindow(const std::vector<std::string>& args);
};

}  // namespace scenes
