/*
 * Assigns the same values as the initializers in Data.h; the two lists must be kept in step.
 */
#include "game/core/Data.h"

namespace game {

void Data::Reset() {
    isInLevels = false;
    isInDaily = false;
    isFetchingOkay = false;
    realTimeNow = {1, 1, 1, 0, 0, 0};
    isUpdateAvailable = false;
    soundOff = false;
    dailyWord.clear();
}

}  // namespace game
