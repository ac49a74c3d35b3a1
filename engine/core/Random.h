#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one random generator; seed it for reproducible runs (the headless --seed option).
class Random {
public:
    static void InitState(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is
    // empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]

private:
    static std::mt19937_64& Generator();
};

}  // namespace engine
