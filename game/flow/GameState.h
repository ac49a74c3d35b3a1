#pragma once

#include <cstdint>

namespace game {

// One state enumeration per mode; they are distinct types so a value of one mode never reaches
// another mode's controllers.
enum class GameState : std::int32_t {
    Menu = 0,
    Game = 1,
    LevelComplete = 2,
    Gameover = 3,
    Idle = 4
};
enum class GameStateLevels : std::int32_t {
    Menu = 0,
    Game = 1,
    LevelComplete = 2,
    Gameover = 3,
    Idle = 4
};
enum class GameStateDaily : std::int32_t {
    Menu = 0,
    Game = 1,
    LevelComplete = 2,
    Gameover = 3,
    Idle = 4
};

const char* GameStateName(int state);

}  // namespace game
