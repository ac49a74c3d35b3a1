#pragma once

#include <array>
#include <cstdint>

namespace game {

// The three modes a player keeps statistics for.
enum class StatsMode : std::int32_t { Levels = 0, Daily = 1, Record = 2 };

inline constexpr std::array<StatsMode, 3> kStatsModes{StatsMode::Levels, StatsMode::Daily,
                                                      StatsMode::Record};

// The mode's name in the headless state, as the mode families call themselves.
constexpr const char* StatsModeName(StatsMode mode) {
    switch (mode) {
        case StatsMode::Levels:
            return "levels";
        case StatsMode::Daily:
            return "daily";
        case StatsMode::Record:
            return "record";
    }
    return "levels";
}

}  // namespace game
