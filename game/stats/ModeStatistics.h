#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/stats/StatsMode.h"

namespace game {

// One mode's record of finished puzzles: how many were played and won, the runs of wins, and in
// which row the wins came. Saved in the preference store under keys of its own, one int each:
// "Stats" + "Levels" | "Daily" | "Record" + "Played" | "Wins" | "CurrentStreak" |
// "BestStreak" | "Row1".."Row6" | "LastNight".
class ModeStatistics {
public:
    static constexpr int kRows = 6;

    std::int32_t played = 0;
    std::int32_t wins = 0;
    std::int32_t currentStreak = 0;
    std::int32_t bestStreak = 0;
    // Wins by the row they were won in, row 1 first.
    std::array<std::int32_t, kRows> distribution{};
    // The daily's night of the last finished game; 0 while there was none.
    std::int32_t lastNight = 0;

    // A win in row `row`, 1 to 6. A row outside that is logged and counted as row 6, so the win
    // is not lost.
    void RecordWin(int row);
    void RecordLoss();
    // The daily, before a game of night `night` (1 or more) is recorded: a night skipped since
    // the last game ends the streak, as a missed day would.
    void StartNight(std::int32_t night);
    // Whole percent of games won, rounded down; 0 before the first game.
    std::int32_t WinRate() const;
    // The row with the most wins; 0 before the first win.
    std::int32_t MostWins() const;

    // A damaged value (below 0) is logged and read as 0; the others are kept.
    static ModeStatistics Load(StatsMode mode);
    void Save(StatsMode mode) const;
    static std::string Key(StatsMode mode, std::string_view field);
};

}  // namespace game
