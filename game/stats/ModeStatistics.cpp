/*
 * Counts one mode's results and moves them to and from the preference store. Load builds a record
 * from the stored ints, the Record methods change it in memory, and nothing is kept until Save
 * writes it back. For the daily, StartNight belongs before RecordWin or RecordLoss, because it
 * decides whether the running streak still holds.
 */
#include "game/stats/ModeStatistics.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsBatch.h"
#include "game/core/PrefsKeys.h"

namespace game {

namespace {

// These names are part of the stored keys; changing one would leave the values saved under the old
// name unread.
constexpr std::string_view ModeKey(StatsMode mode) {
    switch (mode) {
        case StatsMode::Levels:
            return "Levels";
        case StatsMode::Daily:
            return "Daily";
        case StatsMode::Record:
            return "Record";
    }
    return "Levels";
}

// A count never wraps round, however long someone plays.
void Increase(std::int32_t& count) {
    if (count < INT32_MAX) {
        ++count;
    }
}

// A key that was never written reads as 0, so a new player starts with an empty record.
std::int32_t ReadCount(StatsMode mode, std::string_view field) {
    const std::string key = ModeStatistics::Key(mode, field);
    const std::int32_t value = engine::PlayerPrefs::GetInt(key, 0);
    if (value < 0) {
        engine::Log::Warning("statistics: " + key + " holds " + std::to_string(value) +
                             ", read as 0");
        return 0;
    }
    return value;
}

std::string RowField(int row) {
    return "Row" + std::to_string(row);
}

}  // namespace

// Daily and "Row3" give the prefix followed by "DailyRow3".
std::string ModeStatistics::Key(StatsMode mode, std::string_view field) {
    std::string key(PrefsKeys::kStatisticsPrefix);
    key += ModeKey(mode);
    key += field;
    return key;
}

void ModeStatistics::RecordWin(int row) {
    if (row < 1 || row > kRows) {
        engine::Log::Warning("statistics: a win in row " + std::to_string(row) +
                             " is counted in row " + std::to_string(kRows));
        row = std::clamp(row, 1, kRows);
    }
    Increase(played);
    Increase(wins);
    Increase(currentStreak);
    // Must follow the increase of currentStreak, or the best streak would lag one win behind.
    bestStreak = std::max(bestStreak, currentStreak);
    Increase(distribution[static_cast<std::size_t>(row - 1)]);
}

void ModeStatistics::RecordLoss() {
    Increase(played);
    currentStreak = 0;
}

// After night 10, a game of night 10 or 11 keeps the streak and one of night 12 resets it. While
// lastNight is 0 there is nothing to compare with, so the streak stays. bestStreak is not touched.
void ModeStatistics::StartNight(std::int32_t night) {
    if (lastNight > 0 && night != lastNight && night != lastNight + 1) {
        currentStreak = 0;
    }
    lastNight = night;
}

std::int32_t ModeStatistics::WinRate() const {
    if (played <= 0) {
        return 0;
    }
    // 64-bit, because wins * 100 would overflow 32 bits above 21,474,836 wins. 2 wins in 3 games
    // give 200 / 3 = 66.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(wins) * 100 / played);
}

std::int32_t ModeStatistics::MostWins() const {
    return *std::max_element(distribution.begin(), distribution.end());
}

ModeStatistics ModeStatistics::Load(StatsMode mode) {
    ModeStatistics statistics;
    statistics.played = ReadCount(mode, "Played");
    statistics.wins = ReadCount(mode, "Wins");
    statistics.currentStreak = ReadCount(mode, "CurrentStreak");
    statistics.bestStreak = ReadCount(mode, "BestStreak");
    for (int row = 1; row <= kRows; ++row) {
        statistics.distribution[static_cast<std::size_t>(row - 1)] = ReadCount(mode, RowField(row));
    }
    // Read for each mode, though Save writes it only for the daily; a key without a value gives 0.
    statistics.lastNight = ReadCount(mode, "LastNight");
    return statistics;
}

void ModeStatistics::Save(StatsMode mode) const {
    // One commit: a crash never keeps a win without its row.
    engine::PrefsBatch batch;
    engine::PlayerPrefs::SetInt(Key(mode, "Played"), played);
    engine::PlayerPrefs::SetInt(Key(mode, "Wins"), wins);
    engine::PlayerPrefs::SetInt(Key(mode, "CurrentStreak"), currentStreak);
    engine::PlayerPrefs::SetInt(Key(mode, "BestStreak"), bestStreak);
    for (int row = 1; row <= kRows; ++row) {
        engine::PlayerPrefs::SetInt(Key(mode, RowField(row)),
                                    distribution[static_cast<std::size_t>(row - 1)]);
    }
    if (mode == StatsMode::Daily) {
        engine::PlayerPrefs::SetInt(Key(mode, "LastNight"), lastNight);
    }
}

}  // namespace game
