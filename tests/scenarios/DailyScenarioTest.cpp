#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "DailyServer.h"
#include "GameProcess.h"
#include "ServerProcess.h"
#include "Shot.h"
#include "engine/core/Utf.h"
#include "game/core/Fa.h"
#include "game/core/RtlText.h"
#include "tests/support/ExpectLog.h"

namespace scenario {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr std::uint32_t kSeed = 20240520;
constexpr const char* kDate = "2024-05-20";
constexpr const char* kWord = "لبخند";
// The device's own clock, far from the network's day: the daily mode must not use it.
constexpr const char* kDeviceTime = "2031-01-02 03:04:05";

// The rect of the loading popup's card in a dump.
json DailyScenarioCardRect(const json& dump) {
    for (const auto& object : dump.at("objects")) {
        if (object.at("path") == "loadingWordPopup/card") {
            return object.at("rect");
        }
    }
    ADD_FAILURE() << "no loading card";
    return json::array({0, 0, 0, 0});
}

std::string Shaped(const std::u16string& text) {
    return engine::Utf::ToUtf8(game::Fa::faConvert(text));
}

// Runs the script against the server; every `state`, `dump` and `prefs` line comes back in
// order.
class DailyScenario : public ::testing::Test {
protected:
    void SetUp() override { server.SetWord(kDate, kWord); }

    std::vector<json> Run(const std::string& script) { return Run(script, server.Environment()); }
    std::vector<json> Run(const std::string& script, const std::string& environment) {
        RunOptions options;
        options.environment = environment;
        options.arguments = {"--device-time", kDeviceTime};
        RunResult run = GameProcess::Run(script, kSeed, options);
        EXPECT_EQ(run.status, 0) << run.err << "\nscript:\n" << script;
        return run.lines;
    }

    static json Shown(const json& dump, const std::string& name) {
        const json object = Object(dump, name);
        return object.is_null() ? json("no object " + name) : object["shown"];
    }
    static json Interactable(const json& dump, const std::string& name) {
        const json object = Object(dump, name);
        return object.is_null() ? json("no object " + name) : object["interactable"];
    }

    // A run on a small screen with screenshots; their paths are removed with the fixture.
    std::string ShotPath() {
        const auto path =
            GameProcess::WorkFolder() / ("daily-look-" + std::to_string(shots.size()) + ".png");
        shots.push_back(path);
        return path.string();
    }
    void TearDown() override {
        std::error_code ignored;
        for (const auto& path : shots) {
            std::filesystem::remove(path, ignored);
        }
    }

    DailyServer server;
    std::vector<std::filesystem::path> shots;
};

// Against the reference backend: the menu, once the network date is in, opens the daily mode;
// the word of the day arrives, the start panel shows the night, the streak and the countdown,
// and a first-row win ends it.
TEST_F(DailyScenario, FetchOkThenTheDailyIsPlayedAndWon) {
    // 06:30 UTC is 10:00 in Tehran, the backend's default zone.
    const auto errFile = GameProcess::WorkFolder() / "backend-err.txt";
    servertest::ServerProcess backend({"--port", "0", "--now", "2024-05-20 06:30:00"}, errFile);
    ASSERT_TRUE(backend.listening()) << backend.line();
    const std::string base = "http://127.0.0.1:" + std::to_string(backend.port());
    httplib::Client client("127.0.0.1", backend.port());
    const auto reply = client.Get(
        "/games/getDailyDataByPackageName?date=2024-05-20&packageName=com.qavr.tirvandel");
    ASSERT_TRUE(reply) << "the backend does not answer";
    const std::string word = json::parse(reply->body)["data"]["SecretWord"];
    ASSERT_EQ(Letters(word).size(), 5u);

    const std::vector<json> lines =
        Run(R"(load 1
net-wait
state
dump
tap dailyButton
wait 2.1
net-wait
wait 0.2
state
dump
tap dailyButton
type )" + word + R"(
tap tryButton
state
prefs
wait 1.5
tap ShareResult
state
)",
            "TIRVANDEL_BACKEND_URL=" + base + " TIRVANDEL_WORLD_TIME_URL=" + base +
                " TIRVANDEL_TIME_FILE_URL=" + base);
    EXPECT_EQ(backend.Stop(), 0);
    std::error_code ignored;
    std::filesystem::remove(errFile, ignored);
    ASSERT_EQ(lines.size(), 7u);
    const json& menu = lines[0];
    EXPECT_EQ(menu["scene"], 1);
    EXPECT_EQ(menu["data"]["isFetchingOkay"], true);
    EXPECT_EQ(menu["data"]["realTimeNow"], "2024-05-20 10:00:00");
    EXPECT_EQ(Interactable(lines[1], "dailyButton"), true);
    EXPECT_EQ(Shown(lines[1], "popupNetError"), false);
    EXPECT_EQ(Shown(lines[1], "retryFetch"), false);

    const json& start = lines[2];
    ASSERT_EQ(start["scene"], 4);
    EXPECT_EQ(start["mode"], "daily");
    EXPECT_EQ(start["gameState"], "Menu");
    EXPECT_EQ(start["data"]["isInDaily"], true);
    EXPECT_EQ(start["secretWord"], word);
    // Nine whole days since the 11th of May 2024: the tenth night.
    EXPECT_EQ(start["daily"]["dayCount"], Shaped(u"شب10  "));
    EXPECT_EQ(start["daily"]["dailyCount"], engine::Utf::ToUtf8(game::RtlText::Shape(u"0 روز")));
    EXPECT_GT(start["daily"]["timer"].get<double>(), 0);
    EXPECT_FALSE(start["daily"]["timerText"].get<std::string>().empty());
    const json& startDump = lines[3];
    EXPECT_EQ(Shown(startDump, "loadingWordPopup"), false);
    EXPECT_EQ(Shown(startDump, "errorPopup"), false);
    EXPECT_EQ(Shown(startDump, "retryButton"), false);
    EXPECT_EQ(Interactable(startDump, "dailyButton"), true);

    const json& won = lines[4];
    EXPECT_EQ(won["gameState"], "LevelComplete");
    EXPECT_EQ(RowWord(won, 0), word);
    EXPECT_EQ(won["dataManager"]["coins"], 100) << "a daily win pays no coins";
    const json& prefs = lines[5]["prefs"];
    EXPECT_EQ(prefs["LastDateAttempted"]["value"], "05/20/2024");
    EXPECT_EQ(prefs["DailyCount"]["value"], 1);
    EXPECT_EQ(prefs["IsDailyDone"]["value"], 1);

    // The shared result names the night; the win is the daily's first, in row 1.
    const json& shared = lines[6];
    const std::string text = shared["clipboard"];
    EXPECT_EQ(text.substr(0, text.find('\n')), "تیروندل · چالش روزانه · شب ۱۰");
    EXPECT_NE(text.find("\u200F۱ از ۶"), std::string::npos) << text;
    EXPECT_EQ(text.find(word), std::string::npos);
    EXPECT_EQ(shared["statistics"]["daily"]["played"], 1);
    EXPECT_EQ(shared["statistics"]["daily"]["distribution"], json({1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(prefs["StatsDailyLastNight"]["value"], 10);
}

// The loopback test server asks for the word of the network date with the game's package.
TEST_F(DailyScenario, TheWordIsAskedForTheNetworkDate) {
    const std::vector<json> lines = Run(R"(load 1
net-wait
tap dailyButton
wait 2.1
net-wait
state
)");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["secretWord"], kWord);
    EXPECT_EQ(server.LastWordQuery(), "date=2024-05-20&packageName=com.qavr.tirvandel");
}

// Neither the network date nor the daily word comes at first: each screen offers its retry,
// and the retry brings it.
TEST_F(DailyScenario, FetchFailedThenRetryThenOk) {
    // The menu's time probe asks the same address as the network date: every request of the
    // start-up must fail. How many there are does not depend on timing: count them once.
    ASSERT_TRUE(Run("load 1\nnet-wait\n").empty());
    server.time().failFirst = server.time().requests.exchange(0);
    ASSERT_GE(server.time().failFirst, 1);
    server.word().failFirst = 1;
    testing_support::ExpectLog wordFailed(engine::LogLevel::Error,
                                          "API Error: HTTP/1.1 500 Internal Server Error");
    // Popups fade out: each look at one that went waits for its fade.
    const std::vector<json> lines = Run(R"(load 1
net-wait
wait 0.1
state
dump
tap retryFetch
net-wait
wait 0.2
state
dump
tap dailyButton
wait 2.1
net-wait
wait 0.2
state
dump
tap retryButton
net-wait
wait 0.2
state
dump
)");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0]["data"]["isFetchingOkay"], false);
    EXPECT_EQ(lines[0]["data"]["realTimeNow"], "0001-01-01 00:00:00");
    EXPECT_EQ(Shown(lines[1], "popupNetError"), true);
    EXPECT_EQ(Shown(lines[1], "retryFetch"), true);
    EXPECT_EQ(Interactable(lines[1], "dailyButton"), false);

    EXPECT_EQ(lines[2]["data"]["isFetchingOkay"], true);
    EXPECT_EQ(lines[2]["data"]["realTimeNow"], "2024-05-20 10:00:00");
    EXPECT_EQ(Shown(lines[3], "popupNetError"), false);
    EXPECT_EQ(Shown(lines[3], "retryFetch"), false);
    EXPECT_EQ(Interactable(lines[3], "dailyButton"), true);

    ASSERT_EQ(lines[4]["scene"], 4);
    EXPECT_EQ(lines[4]["secretWord"], "خطاطی");
    EXPECT_EQ(Shown(lines[5], "errorPopup"), true);
    EXPECT_EQ(Shown(lines[5], "retryButton"), true);
    EXPECT_EQ(Shown(lines[5], "loadingWordPopup"), false);
    EXPECT_EQ(Interactable(lines[5], "dailyButton"), false);

    EXPECT_EQ(lines[6]["secretWord"], kWord);
    EXPECT_EQ(Shown(lines[7], "errorPopup"), false);
    EXPECT_EQ(Shown(lines[7], "retryButton"), false);
    EXPECT_EQ(Interactable(lines[7], "dailyButton"), true);
    EXPECT_EQ(server.word().requests, 2);
}

// A daily guess already made on this network date: the menu answers with its popup for two
// seconds and stays.
TEST_F(DailyScenario, AlreadyPlayedTodayShowsThePopup) {
    const std::vector<json> lines = Run(R"(pref-set LastDateAttempted string 05/20/2024
load 1
net-wait
tap dailyButton
wait 0.5
state
dump
wait 2
state
dump
)");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["scene"], 1);
    EXPECT_EQ(lines[0]["data"]["isInDaily"], false);
    EXPECT_EQ(Shown(lines[1], "popupReceived"), true);
    EXPECT_EQ(Shown(lines[1], "popupFetchError"), false);
    EXPECT_EQ(Shown(lines[1], "cloudVivezB4Daily"), false);
    EXPECT_EQ(lines[2]["scene"], 1);
    EXPECT_EQ(Shown(lines[3], "popupReceived"), false);
    EXPECT_EQ(server.word().requests, 0);
}

// A slow daily word: the loading popup is up while the reply is under way (virtual time runs on
// without it), and goes once it is in.
TEST_F(DailyScenario, ASlowReplyShowsTheLoadingPopup) {
    server.word().delay = 1500ms;
    const std::vector<json> lines = Run(R"(load 1
net-wait
tap dailyButton
wait 2.1
wait 0.5
state
dump
net-wait
wait 0.2
state
dump
)");
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(lines[0]["scene"], 4);
    EXPECT_EQ(lines[0]["secretWord"], "");
    EXPECT_EQ(Shown(lines[1], "loadingWordPopup"), true);
    EXPECT_EQ(Shown(lines[1], "errorPopup"), false);
    EXPECT_EQ(lines[2]["secretWord"], kWord);
    EXPECT_EQ(Shown(lines[3], "loadingWordPopup"), false);
    EXPECT_EQ(Interactable(lines[3], "dailyButton"), true);
}

// A lost daily: the loss panel's paid way back asks for 400 coins, a player without them gets
// the popup; with them it opens the start panel again. Leaving a round through the
// confirmation ends the streak.
TEST_F(DailyScenario, ALossThenThePaidWayBackThenLeavingEndsTheStreak) {
    std::string script = R"(pref-set DailyCount int 3
load 1
net-wait
tap dailyButton
wait 2.1
net-wait
tap dailyButton
tap ChefEscape
dump
tap ChefEscapeNoBtn
wait 0.2
dump
)";
    for (const std::string& word : WrongWords(kWord, 6)) {
        script += "type " + word + "\ntap tryButton\n";
    }
    script += kUntilEndPanel;
    script += R"(state
dump
tap give400Coins
state
dump
tap ncPopUpClose
pref-set coins int 500
load 4
net-wait
tap dailyButton
)";
    for (const std::string& word : WrongWords(kWord, 6)) {
        script += "type " + word + "\ntap tryButton\n";
    }
    script += kUntilEndPanel;
    script += R"(tap give400Coins
state
tap dailyButton
net-wait
state
tap ChefEscape
tap ChefEscapeOKBtn
state
prefs
)";
    const std::vector<json> lines = Run(script);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(Shown(lines[0], "surePopUp"), true);
    EXPECT_EQ(Shown(lines[1], "surePopUp"), false);

    const json& lost = lines[2];
    EXPECT_EQ(lost["gameState"], "Gameover");
    EXPECT_EQ(Shown(lines[3], "give400Coins"), true);
    EXPECT_EQ(Object(lines[3], "coinText")["text"], Shaped(u"100"));
    // 100 coins are not enough: the popup, and nothing else changes.
    EXPECT_EQ(lines[4]["gameState"], "Gameover");
    EXPECT_EQ(lines[4]["dataManager"]["coins"], 100);
    EXPECT_EQ(Shown(lines[5], "ncPopUp"), true);

    // With 500 the way back costs 400 and opens the start panel.
    EXPECT_EQ(lines[6]["gameState"], "Menu");
    EXPECT_EQ(lines[6]["dataManager"]["coins"], 100);
    // Playing again after a finished round asks for the word again.
    EXPECT_EQ(lines[7]["gameState"], "Game");
    EXPECT_EQ(lines[7]["secretWord"], kWord);
    EXPECT_EQ(lines[7]["currentWordContainerIndex"], 0);

    EXPECT_EQ(lines[8]["scene"], 1);
    EXPECT_EQ(lines[8]["data"]["isInDaily"], false);
    EXPECT_EQ(lines[8]["data"]["isInLevels"], false);
    EXPECT_EQ(lines[9]["prefs"]["DailyCount"]["value"], 0);
}

// Short of coins in the daily mode, for a hint or for the 400 of the paid way back: both
// not-enough-coins popups offer an ad, and each ad watched to the end pays 5 coins.
TEST_F(DailyScenario, BothNotEnoughCoinsPopupsOfferAnAdThatPaysFiveCoins) {
    std::string script = R"(pref-set coins int 2
load 1
net-wait
tap dailyButton
wait 2.1
net-wait
wait 1.6
tap dailyButton
tap LetterHint
dump
tap ShowB4Ad
tap ShowB4AdOKBtn
wait 1.1
tap houseAdClose
wait 0.1
state
wait 1.6
tap HintPopupClose
)";
    for (const std::string& word : WrongWords(kWord, 6)) {
        script += "type " + word + "\ntap tryButton\n";
    }
    script += kUntilEndPanel;
    script += R"(tap give400Coins
dump
wait 1.6
tap ShowB4Ad
wait 1.1
tap houseAdClose
wait 2
state
dump
)";
    const std::vector<json> lines =
        Run(script, server.Environment() + " TIRVANDEL_HOUSE_AD_SECONDS=1");
    ASSERT_EQ(lines.size(), 5u);
    const auto shownAt = [](const json& dump, const std::string& path) {
        for (const auto& object : dump.at("objects")) {
            if (object.at("path") == path) {
                return object.at("shown");
            }
        }
        return json("no object at " + path);
    };
    EXPECT_EQ(shownAt(lines[0], "gameCG/popupNC"), true);
    EXPECT_EQ(shownAt(lines[0], "gameCG/popupNC/ShowB4Ad"), true);
    EXPECT_EQ(lines[1]["dataManager"]["coins"], 7);
    EXPECT_EQ(lines[1]["gameState"], "Game");
    EXPECT_EQ(Shown(lines[2], "ncPopUp"), true);
    EXPECT_EQ(shownAt(lines[2], "ncPopUp/ShowB4Ad"), true);
    EXPECT_EQ(lines[3]["dataManager"]["coins"], 12);
    EXPECT_EQ(lines[3]["gameState"], "Gameover");
    EXPECT_EQ(Object(lines[4], "coinText")["text"], Shaped(u"12"));
}

// What the player sees: the loading popup over the start panel while a slow word comes, then
// the night and the streak inked in their labels, and the first letter typed on the right.
TEST_F(DailyScenario, TheStartPanelAndTheLoadingPopupAsAPlayerSeesThem) {
    server.word().delay = 1000ms;
    const std::string loading = ShotPath();
    const std::string start = ShotPath();
    const std::string typed = ShotPath();
    RunOptions options;
    options.environment = server.Environment();
    options.screen = "540x960@200";
    const RunResult run = GameProcess::Run(
        "load 1\nnet-wait\ntap dailyButton\nwait 2.1\n"
        "wait 0.3\ndump\nscreenshot " +
            loading + "\nnet-wait\nwait 0.2\ndump\nscreenshot " + start +
            "\ntap dailyButton\ntype ل\nwait 0.3\ndump\nscreenshot " + typed + "\n",
        kSeed, options);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    const auto inked = [](const Rgb c) { return Near(c, {0x5A, 0x4A, 0x42}, 24); };

    const Shot whileLoading(loading, 540, 960);
    ASSERT_TRUE(whileLoading.ok());
    const json card = Object(run.lines[0], "loadingWordPopup");
    ASSERT_EQ(card["shown"], true);
    const json cardRect = DailyScenarioCardRect(run.lines[0]);
    // The shade darkens the start panel around the card; the card stays cream.
    EXPECT_TRUE(Near(whileLoading.At(cardRect[0].get<float>() + 30, cardRect[1].get<float>() + 30),
                     {0xFF, 0xFB, 0xF4}, 16));
    EXPECT_GT(whileLoading.Count(cardRect, inked), 100) << "the loading message is drawn";

    const Shot panel(start, 540, 960);
    ASSERT_TRUE(panel.ok());
    for (const char* name : {"dayCount", "dailyCount", "timerText"}) {
        const json label = Object(run.lines[1], name);
        ASSERT_FALSE(label.is_null()) << name;
        EXPECT_EQ(label["shown"], true) << name;
        const json rect = label["rect"];
        const int all = panel.Count(rect, [](Rgb) { return true; });
        EXPECT_GT(panel.Count(rect, inked), all / 40) << name << " is inked";
    }

    const Shot game(typed, 540, 960);
    ASSERT_TRUE(game.ok());
    const json first = Object(run.lines[2], "letterContainers[0]");
    const json last = Object(run.lines[2], "letterContainers[4]");
    ASSERT_FALSE(first.is_null());
    EXPECT_GT(first["rect"][0].get<float>(), last["rect"][0].get<float>()) << "tile 0 on the right";
    EXPECT_GT(game.Count(first["rect"], [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; }), 20)
        << "the typed letter is in tile 0";
}

}  // namespace
}  // namespace scenario
