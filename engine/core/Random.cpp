/*
 * Draws every number from one 64-bit Mersenne Twister, seeded from the system until InitState
 * reseeds it. Each draw advances the shared sequence, so adding or reordering calls changes later
 * results for a given seed. The generator has no lock.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

void Random::InitState(std::uint64_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Rejection sampling keeps the draw uniform and the same on every platform.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // The largest multiple of span that fits; draws from there up would favour low remainders. For
    // span 10 the top six values are redrawn.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = Generator()();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // The top 53 bits fill a double's precision exactly. The quotient stays below 1, but narrowing
    // to float can round it up to 1.
    return static_cast<float>(static_cast<double>(Generator()() >> 11) /
                              static_cast<double>(1ull << 53));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
