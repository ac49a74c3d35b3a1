#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// Every preference key of the game with the default a read gets when the key was never written.
// Booleans are stored as int 1/0. Strings are UTF-8.
struct PrefsKeys {
    // Player numbers, kept by DataManager.
    static constexpr std::string_view kCoins = "coins";
    static constexpr std::int32_t kCoinsDefault = 100;
    static constexpr std::string_view kScore = "score";
    static constexpr std::int32_t kScoreDefault = 0;
    static constexpr std::string_view kBestScore = "bestScore";
    static constexpr std::int32_t kBestScoreDefault = 0;
    static constexpr std::string_view kLevel = "level";
    static constexpr std::int32_t kLevelDefault = 0;

    // Settings.
    static constexpr std::string_view kWordColor =
        "WordColor";  // 0 normal palette, else alternative
    static constexpr std::int32_t kWordColorDefault = 0;
    static constexpr std::string_view kSounds = "sounds";
    static constexpr std::int32_t kSoundsDefault = 1;
    static constexpr std::string_view kHaptics = "haptics";
    static constexpr std::int32_t kHapticsDefault = 1;

    // Daily mode.
    static constexpr std::string_view kDailyCount = "DailyCount";
    static constexpr std::int32_t kDailyCountDefault = 0;
    static constexpr std::string_view kIsDailyDone = "IsDailyDone";
    static constexpr std::int32_t kIsDailyDoneDefault = 0;
    static constexpr std::string_view kLastDateAttempted = "LastDateAttempted";  // "MM/dd/yyyy"
    static constexpr std::string_view kLastDateAttemptedDefault = "05/10/2024";
    static constexpr std::string_view kLastSecretWord = "LastSecretWord";
    static constexpr std::string_view kLastSecretWordDefault = "";
    // Read with two defaults: empty by the main menu, a fixed word by the daily evening check.
    static constexpr std::string_view kNewSecretWord = "NewSecretWord";
    static constexpr std::string_view kNewSecretWordDefaultMenu = "";
    static constexpr std::string_view kNewSecretWordDefaultSchedule = "رنگین";

    // Daily countdown.
    static constexpr std::string_view kTimerStarted = "TimerStarted";
    static constexpr std::int32_t kTimerStartedDefault = 0;
    static constexpr std::string_view kTimeDuration = "TimeDuration";  // float, seconds left
    static constexpr float kTimeDurationDefault = 0.0f;
    static constexpr std::string_view kWhichDay = "WhichDay";
    static constexpr std::int32_t kWhichDayDefault = 0;
    static constexpr std::string_view kDateOfPause = "DateOfPause";  // whole seconds since 1970
    static constexpr std::int32_t kDateOfPauseDefault = 0;
    // Float; only read when present, then deleted.
    static constexpr std::string_view kTimeOnExit = "TimeOnExit";

    // One-time explanations.
    static constexpr std::string_view kLetterHintTutorial = "LetterHintTutorial";
    static constexpr std::string_view kKeyboardHintTutorial = "KeyboardHintTutorial";
    static constexpr std::string_view kLetterHintTutorialDaily = "LetterHintTutorialDaily";
    static constexpr std::string_view kKeyboardHintTutorialDaily = "KeyboardHintTutorialDaily";
    static constexpr std::string_view kAdTutorial = "AdTutorial";
    static constexpr std::int32_t kTutorialShownDefault = 0;  // for the five keys above

    // Entry scene.
    static constexpr std::string_view kInternetGranted = "InternetGranted";
    static constexpr std::int32_t kInternetGrantedDefault = 0;
    static constexpr std::string_view kTutorial = "Tutorial";  // not 0: skip the introduction
    static constexpr std::int32_t kTutorialDefault = 0;
    // The first-time message stores under a key named by its own setting, default 0.
    static constexpr std::int32_t kFirstTimeMessageDefault = 0;

    // Keys of our own, beside the table above.
    // The high-contrast tile scheme; while on, "WordColor" is kept but not used.
    static constexpr std::string_view kContrastTiles = "ContrastTiles";
    static constexpr std::int32_t kContrastTilesDefault = 0;
    // The statistics of each mode are ints under "Stats" + mode + field ("StatsLevelsPlayed",
    // "StatsDailyRow4"); see ModeStatistics. Every one reads 0 when missing.
    static constexpr std::string_view kStatisticsPrefix = "Stats";
};

}  // namespace game
