/*
 * Plays whole puzzles in freshly loaded mode scenes and checks what the round recorder leaves in
 * the stored statistics. Play loads a scene through Load, starts the game and submits guesses; the
 * test then reads the totals back with ModeStatistics::Load, so the preferences are what carries a
 * streak from one scene to the next. The two tests outside the fixture work on ModeStatistics
 * directly, for the change of night and for damaged stored numbers.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/LevelTable.h"
#include "game/stats/ModeStatistics.h"
#include "game/stats/RoundRecorderT.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/ExpectLog.h"

namespace game::testing {
namespace {

using engine::PlayerPrefs;
using Rows = std::array<std::int32_t, ModeStatistics::kRows>;

const std::u16string kSecret = u"ستاره";
// Guesses that are never a secret of these tests.
const std::vector<std::u16string> kWrong = {u"ججججج", u"ححححح", u"خخخخخ",
                                            u"چچچچچ", u"ععععع", u"غغغغغ"};

SceneSetup DefaultSetup() {
    SceneSetup setup;
    for (const auto& word : kWrong) {
        setup.accepted += word + u"\n";
    }
    setup.accepted += kSecret + u"\n";
    // Play wins a level by typing that level's own word, so the words of the first twelve levels
    // have to be accepted guesses too.
    for (int level = 0; level < 12; ++level) {
        setup.accepted += std::u16string(LevelTable::Row(level)->word) + u"\n";
    }
    setup.recordWords = kSecret + u"\r\n";
    setup.dailyWord = kSecret;
    return setup;
}

class StatisticsTest : public FlowTest {
protected:
    // A mode scene as the game builds it, with the mode's round recorder.
    template <class Mode>
    void Load() {
        const SceneSetup setup = DefaultSetup();
        // The reply is scripted before the scene is loaded, so that it is ready when the daily
        // word is asked for.
        if constexpr (std::is_same_v<Mode, DailyMode>) {
            http->ScriptBody(DailyUrlPrefix(), DailyReply(setup.dailyWord),
                             engine::FakeHttpBackend::Match::Prefix);
        }
        // The builder holds its own copy of the setup, since the local one is gone once Load
        // returns.
        engine::SceneManager::Register(
            kTestScene, "statistics test", [setup](engine::World& world) {
                BuildModeScene<Mode>(world, setup);
                world.CreateObject("recorder")->AddComponent<RoundRecorderT<Mode>>();
            });
        engine::SceneManager::LoadSceneNow(kTestScene);
        Frame();
        // The daily's word comes from the (fake) backend a few frames later.
        for (int i = 0;
             i < 10 && WordManagerDaily::instance && WordManagerDaily::instance->IsFetching();
             ++i) {
            // Ten frames at most, so a fetch that does not finish cannot hang the test; a null
            // instance ends the loop at once.
            Frame();
        }
    }

    // One puzzle from the start of the mode's game: a win in row `row`, or a loss when 0.
    template <class Mode>
    void Play(int row) {
        Load<Mode>();
        ModeTraits<Mode>::GameManager::instance->PlayButtonCallback();
        Frame();
        // A loss uses up all six words of kWrong; a win in row 4 takes three of them and then the
        // secret. The row has to stay within 0 to 6, as the count also indexes kWrong.
        const int wrong = row == 0 ? 6 : row - 1;
        for (int i = 0; i < wrong; ++i) {
            // A failed ASSERT leaves only Play, not the test that called it.
            ASSERT_TRUE(Submit<Mode>(kWrong[static_cast<std::size_t>(i)])) << "guess " << i;
        }
        if (row != 0) {
            // Taking the secret from the running word manager lets the same line win in each mode,
            // whatever its word is.
            ASSERT_TRUE(Submit<Mode>(ModeTraits<Mode>::WordManager::instance->secretWord));
        }
        Frame();
    }
};

TEST_F(StatisticsTest, WinsAndLossesCountPerModeWithEachModesStreakApart) {
    struct Step {
        StatsMode mode;
        int row;  // 0: a loss
    };
    // The levels' run of wins goes on across the record mode's loss, and the other way round.
    const Step steps[] = {
        {StatsMode::Levels, 2}, {StatsMode::Record, 1}, {StatsMode::Levels, 4},
        {StatsMode::Record, 0}, {StatsMode::Levels, 6}, {StatsMode::Daily, 3},
        {StatsMode::Record, 2}, {StatsMode::Levels, 0}, {StatsMode::Levels, 2},
        {StatsMode::Record, 6}, {StatsMode::Daily, 0},  {StatsMode::Record, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(StatsModeName(step.mode)) + " row " + std::to_string(step.row));
        // Play needs its mode at compile time, so the step's runtime value is mapped to a template
        // argument here.
        switch (step.mode) {
            case StatsMode::Levels:
                Play<LevelsMode>(step.row);
                break;
            case StatsMode::Daily:
                Play<DailyMode>(step.row);
                break;
            case StatsMode::Record:
                Play<RecordMode>(step.row);
                break;
        }
    }
    struct Expected {
        StatsMode mode;
        int played, wins, current, best, winRate;
        Rows distribution;
    };
    // Levels wins in rows 2, 4 and 6 (a run of 3), loses, then wins in row 2: current 1, best 3,
    // and 4 wins of 5 make 80 percent. Record wins once, loses, then wins three times, so its
    // current run equals its best.
    const Expected expected[] = {
        {StatsMode::Levels, 5, 4, 1, 3, 80, {0, 2, 0, 1, 0, 1}},
        {StatsMode::Record, 5, 4, 3, 3, 80, {2, 1, 0, 0, 0, 1}},
        {StatsMode::Daily, 2, 1, 0, 1, 50, {0, 0, 1, 0, 0, 0}},
    };
    for (const Expected& want : expected) {
        SCOPED_TRACE(StatsModeName(want.mode));
        const ModeStatistics got = ModeStatistics::Load(want.mode);
        EXPECT_EQ(got.played, want.played);
        EXPECT_EQ(got.wins, want.wins);
        EXPECT_EQ(got.currentStreak, want.current);
        EXPECT_EQ(got.bestStreak, want.best);
        EXPECT_EQ(got.WinRate(), want.winRate);
        EXPECT_EQ(got.distribution, want.distribution);
    }
    // Our own keys only: the original ones hold what they always did.
    EXPECT_EQ(PlayerPrefs::GetInt("StatsLevelsPlayed"), 5);
    // The row keys count from 1: this is distribution[0], the two record wins in the first row.
    EXPECT_EQ(PlayerPrefs::GetInt("StatsRecordRow1"), 2);
    // Four of the five level games were won; the lost one does not move the player on.
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
}

TEST_F(StatisticsTest, ThePuzzleIsCountedOnceHoweverOftenItsEndIsAnnounced) {
    Play<RecordMode>(2);
    GameManager::instance->SetGameState(GameState::LevelComplete);
    GameManager::instance->SetGameState(GameState::Menu);
    // Going through Menu makes this a real change of state into LevelComplete and not a mere
    // repeat, yet it must not add a second game.
    GameManager::instance->SetGameState(GameState::LevelComplete);
    const ModeStatistics record = ModeStatistics::Load(StatsMode::Record);
    EXPECT_EQ(record.played, 1);
    EXPECT_EQ(record.distribution, (Rows{0, 1, 0, 0, 0, 0}));
}

TEST(ModeStatistics, ASkippedNightEndsTheDailyStreak) {
    struct Case {
        const char* name;
        std::int32_t lastNight;
        std::int32_t night;
        std::int32_t streakAfter;
    };
    // Night 10 keeps the streak of 3 after night 9 or after night 10 itself. After night 8 one
    // night is missing, and after night 12 the step is backwards, so both give 0. A lastNight of 0
    // means no earlier night, so nothing was skipped.
    const Case cases[] = {
        {"first game", 0, 10, 3},
        {"the next night", 9, 10, 3},
        {"the same night again", 10, 10, 3},
        {"a night skipped", 8, 10, 0},
        {"the clock went back", 12, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeStatistics daily;
        daily.currentStreak = 3;
        daily.bestStreak = 5;
        daily.lastNight = c.lastNight;
        daily.StartNight(c.night);
        EXPECT_EQ(daily.currentStreak, c.streakAfter);
        // A broken run leaves the best streak alone, and the new night is noted in each case, even
        // when it is the earlier one.
        EXPECT_EQ(daily.bestStreak, 5);
        EXPECT_EQ(daily.lastNight, c.night);
    }
}

TEST(ModeStatistics, DamagedStoredNumbersReadAsZeroAndTheRestIsKept) {
    testing_support::ExpectLog negative(engine::LogLevel::Warning,
                                        "statistics: StatsDailyWins holds -3, read as 0");
    testing_support::ExpectLog pastTheRows(engine::LogLevel::Warning,
                                           "statistics: a win in row 9 is counted in row 6");
    PlayerPrefs::SetBackend(nullptr);
    // Takes out lines captured before this point, so that only the Load below can satisfy the
    // search for the warning.
    engine::Log::TakeCaptured();
    PlayerPrefs::SetInt("StatsDailyPlayed", 7);
    PlayerPrefs::SetInt("StatsDailyWins", -3);
    PlayerPrefs::SetString("StatsDailyRow2", "four");  // another type reads as missing
    PlayerPrefs::SetInt("StatsDailyRow5", 2);
    const ModeStatistics daily = ModeStatistics::Load(StatsMode::Daily);
    EXPECT_EQ(daily.played, 7);
    // Each number is judged by itself: the wins fall to 0 while the 2 in row 5 stays, and the two
    // are not made to agree.
    EXPECT_EQ(daily.wins, 0);
    EXPECT_EQ(daily.distribution, (Rows{0, 0, 0, 0, 2, 0}));
    bool warned = false;
    for (const auto& line : engine::Log::TakeCaptured()) {
        warned |= line.level == engine::LogLevel::Warning &&
                  line.text.find("StatsDailyWins") != std::string::npos;
    }
    EXPECT_TRUE(warned);

    // A win outside the six rows still counts, in the last one.
    ModeStatistics levels;
    levels.RecordWin(9);
    EXPECT_EQ(levels.wins, 1);
    EXPECT_EQ(levels.distribution, (Rows{0, 0, 0, 0, 0, 1}));
    PlayerPrefs::SetBackend(nullptr);
}

}  // namespace
}  // namespace game::testing
