#pragma once

#include <cstdint>

namespace engine {

// Frame timing, set by the frame loop. Game time runs at `timeScale`; real time does not.
class Time {
public:
    static inline float deltaTime = 0;          // game seconds of the current frame
    static inline float unscaledDeltaTime = 0;  // real seconds of the current frame
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1;
    static inline double time = 0;                  // game seconds since start
    static inline double unscaledTime = 0;          // real seconds since start, per frame
    static inline double realtimeSinceStartup = 0;  // real seconds since start
    static inline double fixedTime = 0;
    static inline std::int64_t frameCount = 0;

    static void Reset();
};

}  // namespace engine
