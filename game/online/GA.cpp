/*
 * Initializes the game-analytics service once, when the component starts.
 */
#include "game/online/GA.h"

#include "game/services/OutsideServices.h"

namespace game {

void GA::Start() {
    OutsideServices::GameAnalytics().Initialize();
}

}  // namespace game
