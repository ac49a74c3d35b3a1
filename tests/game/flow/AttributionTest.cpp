/*
 * Tests where attribution events end up and which event ids are accepted. Settings come from
 * environment variables that BuildSettings reads on Reload, so a test changes a variable, reloads,
 * and then lets AttributionService send events to a log file or to a recorder held in memory.
 * Results are read back from the file, the recorder or the captured log. The fixture gives each
 * test its own temporary directory and afterwards returns the service and the settings to their
 * defaults.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/AttributionService.h"
#include "game/services/BuildSettings.h"
#include "game/services/MemoryAttributionRecorder.h"
#include "tests/support/ExpectLog.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Taking the captured lines also removes them, including those after the match. A second call
// therefore sees only what was logged since, and two fragments from the same batch cannot be
// looked for one after the other.
bool LoggedAt(engine::LogLevel level, const std::string& fragment) {
    for (const auto& line : engine::Log::TakeCaptured()) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Each test sets the two variables it needs and leaves the built-in settings behind it.
class AttributionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, which keeps the tests' files apart.
        dir_ = fs::temp_directory_path() /
               ("tirvandel-attribution-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left. The directory is not created again here,
        // so a test that needs it to exist must make it.
        fs::remove_all(dir_);
        engine::Log::TakeCaptured();
    }
    void TearDown() override {
        unsetenv("TIRVANDEL_ATTRIBUTION_EVENTS");
        unsetenv("TIRVANDEL_ATTRIBUTION_LOG");
        // Has to follow the two unsetenv calls, because the settings keep the values they read at
        // the last reload.
        BuildSettings::Reload();
        AttributionService::SetRecorder(nullptr);
        fs::remove_all(dir_);
    }

    fs::path dir_;
};

TEST_F(AttributionTest, TheLogFileGetsOneJsonLineAnEventInOrder) {
    // Neither directory exists yet, so the lines can only be read back if the service creates the
    // missing parents.
    const fs::path file = dir_ / "nested" / "attribution.jsonl";
    setenv("TIRVANDEL_ATTRIBUTION_LOG", file.c_str(), 1);
    BuildSettings::Reload();
    ASSERT_EQ(BuildSettings::AttributionLogPath(), file);
    AttributionService::UseLogFile(dir_ / "elsewhere" / "prefs.sqlite3");  // the setting wins
    AttributionService::TrackEvent("abcde");
    AttributionService::TrackEvent("fghij");

    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        // The parser throws on malformed text, so a line that is not complete JSON fails the test
        // here.
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "attribution");
    EXPECT_EQ(lines[0]["event"], "abcde");
    EXPECT_EQ(lines[1]["event"], "fghij");
    // The time changes from run to run, so just its type is checked.
    EXPECT_TRUE(lines[1]["time"].is_number_integer());
}

TEST_F(AttributionTest, AnUnwritableFileKeepsTheEventInTheLog) {
    testing_support::ExpectLog expected(engine::LogLevel::Error, "attribution: cannot append to");
    // A directory stands where the log file should be, so opening it for writing fails even for a
    // user whom file permissions would not stop.
    fs::create_directories(dir_ / "a-directory");
    setenv("TIRVANDEL_ATTRIBUTION_LOG", (dir_ / "a-directory").c_str(), 1);
    BuildSettings::Reload();
    AttributionService::UseLogFile(engine::PlayerPrefs::DefaultPath());
    AttributionService::TrackEvent("abcde");
    // The error has to carry the event's JSON as well as the failure, since the log is then the
    // one place where the event is kept.
    EXPECT_TRUE(LoggedAt(engine::LogLevel::Error, "\"event\":\"abcde\""));
}

// A game started with its own preference store (--prefs FILE) keeps its lines beside that store,
// not beside the player's default one.
TEST_F(AttributionTest, WithoutASettingTheLinesGoBesideThePreferenceStoreInUse) {
    // A value inherited from the shell would take the place of the path derived from the store, so
    // both variables are removed before the reload.
    unsetenv("TIRVANDEL_ATTRIBUTION_LOG");
    unsetenv("TIRVANDEL_ANALYTICS_LOG");
    BuildSettings::Reload();
    const fs::path store = dir_ / "mine" / "prefs.sqlite3";
    EXPECT_EQ(BuildSettings::AttributionLogPath(store), dir_ / "mine" / "attribution.jsonl");
    EXPECT_EQ(BuildSettings::AnalyticsLogPath(store), dir_ / "mine" / "analytics.jsonl");
    // Naming the default store must give the same path as naming none.
    EXPECT_EQ(BuildSettings::AttributionLogPath(engine::PlayerPrefs::DefaultPath()),
              BuildSettings::AttributionLogPath());

    AttributionService::UseLogFile(store);
    AttributionService::TrackEvent("abcde");
    std::ifstream in(dir_ / "mine" / "attribution.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << "nothing beside the store";
    EXPECT_EQ(nlohmann::json::parse(line)["event"], "abcde");
}

TEST_F(AttributionTest, EventIdsAreFiveLowerCaseLettersAndOnlyAWellFormedOverrideReplacesThem) {
    testing_support::ExpectLog expected(
        engine::LogLevel::Warning,
        "TIRVANDEL_ATTRIBUTION_EVENTS must be five ids of five lower-case letters joined with "
        "commas; keeping the built-in ids, not");
    // A copy, because the reloads below replace the current ids and the built-in ones are needed
    // for comparison.
    const BuildSettings::AttributionEventIds defaults = BuildSettings::AttributionEvents();
    for (const std::string& id : defaults) {
        EXPECT_TRUE(BuildSettings::IsAttributionEventId(id)) << id;
    }

    setenv("TIRVANDEL_ATTRIBUTION_EVENTS", "aaaaa,bbbbb,ccccc,ddddd,eeeee", 1);
    BuildSettings::Reload();
    EXPECT_EQ(BuildSettings::AttributionEvents(),
              (BuildSettings::AttributionEventIds{"aaaaa", "bbbbb", "ccccc", "ddddd", "eeeee"}));

    // In turn: four ids, six ids, an upper-case letter, an id of four letters, and a digit. The
    // valid override above was in force before the first of them, so getting the defaults shows a
    // return to the built-in ids and not to the last good ones.
    for (const char* bad : {"aaaaa,bbbbb,ccccc,ddddd", "aaaaa,bbbbb,ccccc,ddddd,eeeee,fffff",
                            "Aaaaa,bbbbb,ccccc,ddddd,eeeee", "aaaa,bbbbb,ccccc,ddddd,eeeee",
                            "aaaaa,bbbbb,ccccc,ddddd,eee1e"}) {
        setenv("TIRVANDEL_ATTRIBUTION_EVENTS", bad, 1);
        BuildSettings::Reload();
        EXPECT_EQ(BuildSettings::AttributionEvents(), defaults) << bad;
        // The captured lines are taken in each round, so every bad value has to log a warning of
        // its own.
        EXPECT_TRUE(LoggedAt(engine::LogLevel::Warning, "TIRVANDEL_ATTRIBUTION_EVENTS")) << bad;
    }
}

TEST_F(AttributionTest, AnEventWithoutAnIdIsNotSent) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning,
                                        "attribution: an event without an id was not sent");
    auto recorder = std::make_unique<MemoryAttributionRecorder>();
    // Ownership passes to the service on the next line; this pointer stays usable until TearDown
    // replaces the recorder.
    MemoryAttributionRecorder* events = recorder.get();
    AttributionService::SetRecorder(std::move(recorder));
    // The empty id is dropped with a warning, and the valid event after it must still arrive, as
    // the recorder's single entry shows.
    AttributionService::TrackEvent("");
    AttributionService::TrackEvent("abcde");
    EXPECT_EQ(events->events(), std::vector<std::string>{"abcde"});
    EXPECT_TRUE(LoggedAt(engine::LogLevel::Warning, "without an id"));
}

}  // namespace
}  // namespace game
