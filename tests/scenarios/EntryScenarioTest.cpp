#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameProcess.h"
#include "engine/core/Utf.h"
#include "game/core/Fa.h"

namespace scenario {
namespace {

constexpr int kEntryScene = 0;

// The game as a player first meets it: the story, the splash, the question, the menu.
TEST(EntryScenario, AFreshInstallGoesFromTheStoryThroughTheSplashAndConsentToTheMenu) {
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

}  // namespace
}  // namespace scenario
