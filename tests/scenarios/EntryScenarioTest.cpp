#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "engine/core/Utf.h"
#include "game/core/Fa.h"
#include "tests/support/ExpectLog.h"

namespace scenario {
namespace {

constexpr int kEntryScene = 0;

// The game as a player first meets it: the story, the splash, the question, the menu.
TEST(EntryScenario, AFreshInstallGoesFromTheStoryThroughTheSplashAndConsentToTheMenu) {
    // With consent the services go online, and this run has no backend: the remote
    // configuration and the version check each say they could not reach it.
    using testing_support::ExpectLog;
    const ExpectLog configUnreachable(engine::LogLevel::Warning,
                                      "remote config: Failed to connect to 127.0.0.1 port 1");
    const ExpectLog fetchFailed(engine::LogLevel::Error,
                                "FetchComplete was unsuccessful\nLastFetchStatus: Failure");
    const ExpectLog versionUnreachable(engine::LogLevel::Error,
                                       "Failed to connect to 127.0.0.1 port 1");
    const RunResult run = GameProcess::Run(R"(state
wait 27.4
state
wait 0.2
state
wait 3
state
tap PermissionOKBTN
state
wait 1.9
state
wait 0.2
state
net-wait
prefs
)",
                                           7, "", kEntryScene);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 8u);
    const auto& start = run.lines[0];
    EXPECT_EQ(start["scene"], 0);
    EXPECT_EQ(start["entry"]["state"], "Scenario");
    EXPECT_EQ(start["entry"]["scenario"], true);
    EXPECT_EQ(start["entry"]["splash"], false);
    EXPECT_EQ(run.lines[1]["entry"]["state"], "Scenario");
    const auto& splash = run.lines[2]["entry"];
    EXPECT_EQ(splash["state"], "Splash");
    EXPECT_EQ(splash["splash"], true);
    EXPECT_EQ(splash["tip"], true);
    EXPECT_EQ(splash["scenario"], false);
    EXPECT_EQ(splash["popUpPermission"], false);
    const auto& asking = run.lines[3]["entry"];
    EXPECT_EQ(asking["state"], "AwaitingConsent");
    EXPECT_EQ(asking["popUpPermission"], true);
    EXPECT_EQ(asking["servicesOn"], false);
    const auto& given = run.lines[4]["entry"];
    EXPECT_EQ(given["state"], "ConsentGiven");
    EXPECT_EQ(given["servicesOn"], true);
    EXPECT_EQ(given["internetGranted"], true);
    EXPECT_EQ(run.lines[5]["scene"], 0);
    EXPECT_EQ(run.lines[6]["scene"], 1);
    EXPECT_TRUE(run.lines[6]["entry"].is_null());
    const auto& prefs = run.lines[7]["prefs"];
    EXPECT_EQ(prefs["InternetGranted"]["value"], 1);
    EXPECT_EQ(prefs["Tutorial"]["value"], 1);
}

// "Not now" lets the player in offline; the next launch shows the splash and asks again.
TEST(EntryScenario, NotNowGoesOnOfflineAndTheNextLaunchAsksAgain) {
    const RunResult run = GameProcess::Run(R"(pref-set Tutorial int 1
load 0
state
tap PermissionNotNowBTN
state
wait 2.1
state
prefs
)",
                                           7, "", kEntryScene);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_EQ(run.lines[0]["entry"]["state"], "AwaitingConsent");
    EXPECT_EQ(run.lines[0]["entry"]["splash"], true);
    EXPECT_EQ(run.lines[0]["entry"]["scenario"], false);
    EXPECT_EQ(run.lines[1]["entry"]["state"], "Offline");
    EXPECT_EQ(run.lines[1]["entry"]["servicesOn"], false);
    EXPECT_EQ(run.lines[1]["entry"]["declinedThisRun"], true);
    EXPECT_EQ(run.lines[2]["scene"], 1);
    EXPECT_FALSE(run.lines[3]["prefs"].contains("InternetGranted"));
}

TEST(EntryScenario, TheDriverStartsAtTheEntrySceneUnlessToldAnother) {
    const RunResult menu = GameProcess::Run("state\n", 1);  // the tests' default: the menu
    ASSERT_EQ(menu.status, 0) << menu.err;
    EXPECT_EQ(menu.lines.at(0)["scene"], 1);
    const RunResult entry = GameProcess::Run("state\n", 1, "", kEntryScene);
    ASSERT_EQ(entry.status, 0) << entry.err;
    EXPECT_EQ(entry.lines.at(0)["scene"], 0);
    const RunResult missing = GameProcess::Run("state\n", 1, "", 9);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no scene with build index 9"), std::string::npos) << missing.err;
}

// A rewarded house ad from the shop: the explanation once, the ad's countdown, 5 coins for an
// ad watched to the end and none for one closed early.
TEST(EntryScenario, AHouseAdWatchedToTheEndPaysFiveCoinsAndOneClosedEarlyNothing) {
    const RunResult run = GameProcess::Run(R"(load 3
state
wait 1.6
state
tap ShowB4Ad
tap ShowB4AdOKBtn
wait 5
state
tap houseAdClose
wait 0.1
state
wait 1.6
tap ShowB4Ad
wait 15.1
state
tap houseAdClose
wait 2
state
)",
                                           3);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 6u);
    EXPECT_EQ(run.lines[0]["ads"]["rewarded"], "loading");
    EXPECT_EQ(run.lines[1]["ads"]["rewarded"], "loaded");
    const auto& watching = run.lines[2]["ads"];
    EXPECT_EQ(watching["showing"], "rewarded");
    EXPECT_NEAR(watching["secondsLeft"].get<double>(), 10, 0.1);
    EXPECT_EQ(watching["earned"], false);
    EXPECT_EQ(run.lines[3]["ads"]["showing"], nullptr);
    EXPECT_EQ(run.lines[3]["dataManager"]["coins"], 100);  // closed early
    EXPECT_EQ(run.lines[4]["ads"]["earned"], true);
    EXPECT_EQ(run.lines[5]["dataManager"]["coins"], 105);
    EXPECT_EQ(run.lines[5]["ads"]["rewarded"], "loaded");  // the next one
}

// Told to have no fill, or to fail, the house network loads nothing: the error is logged, the
// button changes nothing.
TEST(EntryScenario, WithoutAFillTheWatchAnAdButtonChangesNothing) {
    for (const char* fill : {"none", "error"}) {
        SCOPED_TRACE(fill);
        RunOptions options;
        options.scene = 3;
        options.environment = std::string("TIRVANDEL_BACKEND_URL=http://127.0.0.1:1 ") +
                              "TIRVANDEL_HOUSE_AD_FILL=" + fill;
        const RunResult run = GameProcess::Run(
            "pref-set AdTutorial int 1\nload 3\nwait 1.6\ntap ShowB4Ad\nwait 0.5\nstate\nlog\n", 3,
            options);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 2u);
        EXPECT_EQ(run.lines[0]["ads"]["rewarded"], "idle");
        EXPECT_EQ(run.lines[0]["ads"]["showing"], nullptr);
        EXPECT_EQ(run.lines[0]["dataManager"]["coins"], 100);
        int errors = 0;
        for (const auto& line : run.lines[1]["log"]) {
            const std::string text = line["text"];
            errors += text.starts_with("placement: ") &&
                      text.ends_with(std::string(" error: ") +
                                     (fill == std::string("none") ? "no fill" : "network error"));
        }
        EXPECT_EQ(errors, 1);
    }
}

std::string ShapedNumber(int number) {
    return engine::Utf::ToUtf8(game::Fa::faConvert(engine::Utf::ToUtf16(std::to_string(number))));
}

// A solved level flies its coins to the counter, which counts from the new balance - 5 up to it;
// the way back to the level select shows the interstitial.
TEST(EntryScenario, ASolvedLevelCountsItsCoinsAndTheWayBackShowsTheInterstitial) {
    Scenario game(11);
    game.Add("tap GoToLevels\nwait 2.1\ntap levelButtons[0]");
    const std::string word = game.State()["secretWord"];
    // The coins come with the win panel, once the solved row has turned and jumped (1.09 s).
    game.Add("type " + word + "\ntap tryButton\nwait 1.07");
    EXPECT_EQ(Object(game.Dump(), "pileOfCoins")["active"], false);
    game.Add("wait 0.55");
    nlohmann::json dump = game.Dump();
    EXPECT_EQ(Object(dump, "pileOfCoins")["active"], true);
    EXPECT_EQ(Object(dump, "pileOfCoinsCounterText")["text"], ShapedNumber(105));
    game.Add("wait 1");
    dump = game.Dump();
    EXPECT_EQ(Object(dump, "pileOfCoinsCounterText")["text"], ShapedNumber(110));
    EXPECT_EQ(Object(dump, "coin[0]")["active"], true);
    game.Add("wait 2");
    dump = game.Dump();
    EXPECT_EQ(Object(dump, "pileOfCoins")["active"], false);  // put away for the next win
    // The way back from a finished round: the interstitial, then the level select.
    game.Add("tap BackButtonCallback");
    nlohmann::json state = game.State();
    EXPECT_EQ(state["gameState"], "Menu");
    EXPECT_EQ(state["ads"]["showing"], "interstitial");
    game.Add("tap houseAdClose\nwait 0.1");
    EXPECT_EQ(game.State()["ads"]["showing"], nullptr);
}

// A level lost with 2 coins: the way back is shut; an ad watched from the loss panel shows in
// its balance and opens the way back, which then takes its 5 coins.
TEST(EntryScenario, AnAdWatchedOnTheLossPanelPaysForTheWayBack) {
    std::string script =
        "pref-set coins int 2\npref-set AdTutorial int 1\nload 2\ntap levelButtons[0]\n";
    for (const std::string& word : WrongWords("لبخند", 6)) {
        script += "type " + word + "\ntap tryButton\n";
    }
    script +=
        "dump\nwait 1.6\ntap ShowB4Ad\nwait 1.1\ntap houseAdClose\nwait 2\ndump\n"
        "tap give5Btn\nstate\n";
    RunOptions options;
    options.environment =
        "TIRVANDEL_BACKEND_URL=http://127.0.0.1:1 TIRVANDEL_WORLD_TIME_URL=http://127.0.0.1:1 "
        "TIRVANDEL_TIME_FILE_URL=http://127.0.0.1:1 TIRVANDEL_HOUSE_AD_SECONDS=1";
    const RunResult run = GameProcess::Run(script, 5, options);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(Object(run.lines[0], "give5Btn")["interactable"], false);
    EXPECT_EQ(Object(run.lines[0], "coinText")["text"], ShapedNumber(2));
    EXPECT_EQ(Object(run.lines[1], "give5Btn")["interactable"], true);
    EXPECT_EQ(Object(run.lines[1], "coinText")["text"], ShapedNumber(7));
    EXPECT_EQ(Object(run.lines[1], "gameoverCoins")["text"], ShapedNumber(7));
    EXPECT_EQ(run.lines[2]["gameState"], "Menu");
    EXPECT_EQ(run.lines[2]["dataManager"]["coins"], 2);
}

struct CountCase {
    const char* name;
    std::string script;  // ends with the tap that starts the count
    const char* counter;
    const char* counterRow;  // the pill the counter lies in
    int firstShown;
    // Frames run between the call of the count and the end of that tap: a win counts in the
    // tap's frame, an ad's close reaches the game in the frame after.
    int framesBefore;
};

// With 40 coins, the counter counts six steps at the times of the coin reward: 45 to 50 after a
// level win, 40 to 45 after an ad; each value shows from 0.5, 0.55, 0.65, 0.8, 1.0 and 1.25 s
// after the call, and the last one stays.
TEST(EntryScenario, TheCounterCountsSixStepsAtItsTimesAfterAWinAndAfterAnAd) {
    const CountCase cases[] = {
        // The count starts with the win panel, once the row has turned and jumped: the frame
        // at 1.1 s.
        {"level win",
         "pref-set coins int 40\nload 2\ntap levelButtons[0]\ntype لبخند\ntap tryButton\n"
         "wait 1.1\n",
         "pileOfCoinsCounterText", "pileOfCoinsCounter", 45, 1},
        {"ad",
         "pref-set coins int 40\npref-set AdTutorial int 1\nload 3\nwait 1.6\n"
         "tap ShowB4Ad\nwait 1.1\ntap houseAdClose\n",
         "adPileOfCoinsCounterText", "adPileOfCoinsCounter", 40, 0},
    };
    // Midway between the steps; before the first and long after the last.
    const double samples[] = {0.45, 0.525, 0.6, 0.725, 0.9, 1.125, 1.4, 2.5};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = c.script;
        double now = c.framesBefore / 60.0;
        for (double at : samples) {
            script += "wait " + std::to_string(at - now) + "\ndump\n";
            now = at;
        }
        RunOptions options;
        options.environment =
            "TIRVANDEL_BACKEND_URL=http://127.0.0.1:1 TIRVANDEL_WORLD_TIME_URL=http://127.0.0.1:1 "
            "TIRVANDEL_TIME_FILE_URL=http://127.0.0.1:1 TIRVANDEL_HOUSE_AD_SECONDS=1";
        const RunResult run = GameProcess::Run(script, 5, options);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), std::size(samples));
        std::vector<std::string> shown;
        std::vector<bool> rowShown;
        for (const auto& dump : run.lines) {
            shown.push_back(Object(dump, c.counter).at("text"));
            rowShown.push_back(Object(dump, c.counterRow).at("shown"));
        }
        std::vector<std::string> expected = {""};
        for (int step = 0; step < 6; ++step) {
            expected.push_back(ShapedNumber(c.firstShown + step));
        }
        expected.push_back(ShapedNumber(c.firstShown + 5));
        EXPECT_EQ(shown, expected);
        // The pile's counter lies over the screen's own: not shown blank before the count.
        const std::vector<bool> expectedRow = {false, true, true, true, true, true, true, true};
        EXPECT_EQ(rowShown, expectedRow);
    }
}

// The window, as a player starts it (at the entry scene): past the story to the consent
// question. With consent the analytics and game analytics start and write their lines beside
// the preferences; "not now" leaves them off.
TEST(EntryScenario, TheWindowRecordsAnalyticsBesideThePreferencesOnlyAfterConsent) {
    struct Case {
        const char* button;
        std::vector<std::string> services;  // of the lines written, in order
    };
    const Case cases[] = {
        {"PermissionOKBTN", {"game_analytics", "analytics"}},
        {"PermissionNotNowBTN", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const auto dir = GameProcess::WorkFolder() / ("window-" + std::string(c.button));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "input.txt")
            << "await SkipScenarioBTN\ntap SkipScenarioBTN\nawait " << c.button << "\ntap "
            << c.button << "\nawait GoToLevels\nquit\n";
        const std::string command =
            "XDG_DATA_HOME='" + dir.string() + "' TIRVANDEL_INPUT_SCRIPT='" +
            (dir / "input.txt").string() +
            "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
            "TIRVANDEL_BACKEND_URL=http://127.0.0.1:1 TIRVANDEL_WORLD_TIME_URL=http://127.0.0.1:1 "
            "TIRVANDEL_TIME_FILE_URL=http://127.0.0.1:1 '" TIRVANDEL_BINARY "' 2>'" +
            (dir / "err.txt").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream err(dir / "err.txt");
        const std::string log((std::istreambuf_iterator<char>(err)),
                              std::istreambuf_iterator<char>());
        EXPECT_EQ(log.find("was not shown within"), std::string::npos) << log;
        EXPECT_TRUE(std::filesystem::exists(dir / "tirvandel" / "prefs.sqlite3"));
        std::vector<std::string> services;
        std::ifstream lines(dir / "tirvandel" / "analytics.jsonl");
        for (std::string line; std::getline(lines, line);) {
            services.push_back(nlohmann::json::parse(line).at("service"));
        }
        EXPECT_EQ(services, c.services);
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace scenario
