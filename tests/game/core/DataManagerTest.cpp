/*
 * Checks how DataManager loads coins, score, best score and level from PlayerPrefs, changes them
 * and writes them back. A test puts values in the store first and then calls `Make`, because the
 * manager reads them as it is created. It then compares the manager's fields, the store and the
 * coin event. The later tests cover limits, and how the single instance is replaced when a scene
 * loads again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/DataManager.h"
#include "tests/game/core/PuzzleFixture.h"
#include "tests/support/ExpectLog.h"

namespace game {
namespace {

using engine::PlayerPrefs;

class DataManagerTest : public testing::PuzzleTest {
protected:
    // The world holds the manager; the reference is good until the object is destroyed or the
    // world is cleaned. Store values have to be set before this call to be picked up.
    DataManager& Make() {
        auto* manager = engine::World::Current().CreateObject("data")->AddComponent<DataManager>();
        return *manager;
    }
    // What the store holds, in SaveData's order.
    static std::vector<int> Saved() {
        // The default of -1 tells a missing key from a stored 0.
        return {PlayerPrefs::GetInt("coins", -1), PlayerPrefs::GetInt("score", -1),
                PlayerPrefs::GetInt("bestScore", -1), PlayerPrefs::GetInt("level", -1)};
    }
};

TEST_F(DataManagerTest, FirstStartGivesAHundredCoinsAndZeros) {
    DataManager& data = Make();
    EXPECT_EQ(DataManager::instance.get(), &data);
    EXPECT_EQ(data.GetCoins(), 100);
    EXPECT_EQ(data.GetScore(), 0);
    EXPECT_EQ(data.GetBestScore(), 0);
    EXPECT_EQ(data.GetLevel(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << "loading writes nothing";
}

TEST_F(DataManagerTest, LoadsWhatTheStoreHolds) {
    PlayerPrefs::SetInt("coins", 7);
    PlayerPrefs::SetInt("score", 3);
    PlayerPrefs::SetInt("bestScore", 12);
    PlayerPrefs::SetInt("level", 143);
    DataManager& data = Make();
    EXPECT_EQ((std::vector<int>{data.coins, data.score, data.bestScore, data.level}),
              (std::vector<int>{7, 3, 12, 143}));
}

TEST_F(DataManagerTest, EveryChangeIsSavedAtOnce) {
    DataManager& data = Make();
    int coinEvents = 0;
    // The event is static and the lambda captures a local, so the connection is scoped to end with
    // the test.
    engine::ScopedConnection listener =
        DataManager::onCoinsUpdated.Subscribe([&] { ++coinEvents; });

    data.AddCoins(15);
    // The zeros show that one change writes all four keys: an unwritten key would read as -1.
    EXPECT_EQ(Saved(), (std::vector<int>{115, 0, 0, 0}));
    data.IncreaseScore(4);
    // The best score started at 0, so it rises together with the score.
    EXPECT_EQ(Saved(), (std::vector<int>{115, 4, 4, 0}));
    data.increaseLevel();
    EXPECT_EQ(Saved(), (std::vector<int>{115, 4, 4, 1}));
    data.ResetScore();
    EXPECT_EQ(Saved(), (std::vector<int>{115, 0, 4, 1}));
    data.RemoveCoins(15);
    EXPECT_EQ(Saved(), (std::vector<int>{100, 0, 4, 1}));
    EXPECT_EQ(coinEvents, 2) << "only coin changes are announced";
}

TEST_F(DataManagerTest, RemovingMoreCoinsThanHeldStopsAtZeroAndStillAnnounces) {
    PlayerPrefs::SetInt("coins", 20);
    DataManager& data = Make();
    int coinEvents = 0;
    engine::ScopedConnection listener =
        DataManager::onCoinsUpdated.Subscribe([&] { ++coinEvents; });
    // 20 - 30 would give -10; the balance stops at 0, and the event is still raised once.
    data.RemoveCoins(30);
    EXPECT_EQ(data.coins, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 0);
    EXPECT_EQ(coinEvents, 1);
}

TEST_F(DataManagerTest, BestScoreFollowsOnlyWhenPassed) {
    PlayerPrefs::SetInt("score", 3);
    PlayerPrefs::SetInt("bestScore", 10);
    DataManager& data = Make();
    // 3 + 4 = 7 stays below the best of 10; the next 4 makes 11 and passes it.
    data.IncreaseScore(4);
    EXPECT_EQ(data.score, 7);
    EXPECT_EQ(data.bestScore, 10);
    data.IncreaseScore(4);
    EXPECT_EQ(data.score, 11);
    EXPECT_EQ(data.bestScore, 11);
    data.ResetScore();
    EXPECT_EQ(data.score, 0);
    EXPECT_EQ(data.bestScore, 11);
}

// Valid levels run from 0 to 143. Anything below loads as 0 and anything above as 143, while the
// stored number itself is left as it was.
TEST_F(DataManagerTest, ASavedLevelOutsideTheTableIsClampedWithAWarning) {
    struct Case {
        std::int32_t stored;
        std::int32_t loaded;
    };
    const Case cases[] = {{0, 0},
                          {143, 143},
                          {-1, 0},
                          {144, 143},
                          {5000, 143},
                          {std::numeric_limits<std::int32_t>::min(), 0},
                          {std::numeric_limits<std::int32_t>::max(), 143}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Set only for the cases that clamp, and before `Make`, since the warning is logged while
        // the manager loads. Being optional, it leaves the in-range cases with no warning to
        // expect.
        std::optional<testing_support::ExpectLog> expected;
        if (c.stored != c.loaded) {
            expected.emplace(engine::LogLevel::Warning,
                             "DataManager: the saved level " + std::to_string(c.stored) +
                                 " is outside 0 to 143; using " + std::to_string(c.loaded));
        }
        Clean();
        PlayerPrefs::SetInt("level", c.stored);
        DataManager& data = Make();
        EXPECT_EQ(data.level, c.loaded);
        const std::vector<engine::LogEntry> lines = engine::Log::TakeCaptured();
        const bool warned = std::any_of(lines.begin(), lines.end(), [](const auto& line) {
            return line.level == engine::LogLevel::Warning &&
                   line.text.find("level") != std::string::npos;
        });
        // Checks both directions: a clamped level must warn, and a level within the table must
        // stay quiet.
        EXPECT_EQ(warned, c.stored != c.loaded);
        EXPECT_EQ(PlayerPrefs::GetInt("level", -1), c.stored) << "reading writes nothing";
    }
}

TEST_F(DataManagerTest, CoinsAndScoresStopAtTheInt32LimitsInsteadOfWrapping) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        std::int32_t coins;
        std::int32_t score;
        std::function<void(DataManager&)> act;
        std::vector<int> saved;  // coins, score, bestScore, level
    };
    // The exact sums fall outside int32 in most rows: 5 - kMin would be 2147483653 and is held at
    // kMax. Adding coins can lead as low as kMin, whereas removing kMax from 5 stops at 0.
    // Lowering the score by kMin leaves the best score at 0.
    const std::vector<Case> cases = {
        {"AddCoins past the maximum",
         kMax - 5,
         0,
         [](DataManager& d) { d.AddCoins(10); },
         {kMax, 0, 0, 0}},
        {"AddCoins below the minimum",
         -10,
         0,
         [](DataManager& d) { d.AddCoins(kMin); },
         {kMin, 0, 0, 0}},
        {"RemoveCoins of the minimum",
         5,
         0,
         [](DataManager& d) { d.RemoveCoins(kMin); },
         {kMax, 0, 0, 0}},
        {"RemoveCoins of the maximum",
         5,
         0,
         [](DataManager& d) { d.RemoveCoins(kMax); },
         {0, 0, 0, 0}},
        {"IncreaseScore past the maximum",
         100,
         kMax - 1,
         [](DataManager& d) { d.IncreaseScore(6); },
         {100, kMax, kMax, 0}},
        {"IncreaseScore by the minimum",
         100,
         -1,
         [](DataManager& d) { d.IncreaseScore(kMin); },
         {100, kMin, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Best score and level are not set below, so each case relies on this to start them from
        // 0. Otherwise the best score of kMax from one case would reach the next.
        Clean();
        PlayerPrefs::SetInt("coins", c.coins);
        PlayerPrefs::SetInt("score", c.score);
        DataManager& data = Make();
        c.act(data);
        EXPECT_EQ((std::vector<int>{data.coins, data.score, data.bestScore, data.level}), c.saved);
        EXPECT_EQ(Saved(), c.saved);
    }
}

TEST_F(DataManagerTest, SecondManagerRemovesItselfAndTheNextSceneStartsFromTheSavedValues) {
    // Both managers are created in the same scene. The first becomes the instance, and the second
    // takes its whole object away, not just its component.
    engine::SceneManager::Register(90, "data", [](engine::World& world) {
        world.CreateObject("data")->AddComponent<DataManager>();
        world.CreateObject("duplicate")->AddComponent<DataManager>();
    });
    engine::SceneManager::LoadSceneNow(90);
    // The duplicate is looked for after a full frame has run, not straight after loading.
    Frame();
    engine::Ref<DataManager> first = DataManager::instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name(), "data");
    EXPECT_EQ(engine::World::Current().FindObject("duplicate"), nullptr);
    first->AddCoins(5);

    engine::SceneManager::LoadScene(90);
    Frame();
    // The old manager went with its scene, so the reference to it turns false while the static
    // instance points at the new one. The new one reads 105 from the store: the starting 100 plus
    // the 5 added before the reload.
    EXPECT_FALSE(first);
    ASSERT_TRUE(DataManager::instance);
    EXPECT_EQ(DataManager::instance->coins, 105);
}

}  // namespace
}  // namespace game
