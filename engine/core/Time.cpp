/*
 * Puts the shared clocks back to the values they have at program start.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    deltaTime = 0;
    unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    time = 0;
    unscaledTime = 0;
    realtimeSinceStartup = 0;
    fixedTime = 0;
    frameCount = 0;
}

}  // namespace engine
