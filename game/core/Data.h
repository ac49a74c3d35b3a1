#pragma once

#include <string>

#include "engine/core/Clock.h"

namespace game {

// Session flags and values that live for one run and carry information from scene to scene.
// Nothing here is saved.
struct Data {
    static inline bool isInLevels = false;      // the levels mode is active
    static inline bool isInDaily = false;       // the daily mode is active
    static inline bool isFetchingOkay = false;  // the last network date fetch succeeded
    // Date and time of the last successful network fetch; starts at the minimum date-time.
    static inline engine::Clock::LocalTime realTimeNow{1, 1, 1, 0, 0, 0};
    static inline bool isUpdateAvailable = false;
    static inline bool soundOff = false;
    static inline std::u16string dailyWord;

    // Back to the start-of-run values (for tests).
    static void Reset();
};

}  // namespace game
