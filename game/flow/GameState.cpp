/*
 * Names a state by its number; the three mode enumerations share the values 0 to 4, so one switch
 * serves them all.
 */
#include "game/flow/GameState.h"

namespace game {

const char* GameStateName(int state) {
    switch (state) {
        case 0:
            return "Menu";
        case 1:
            return "Game";
        case 2:
            return "LevelComplete";
        case 3:
            return "Gameover";
        case 4:
            return "Idle";
    }
    return "Unknown";
}

}  // namespace game
