/*
 * Covers the version checks, remote configuration, analytics, store link and ad settings without a
 * real network. ServicesTest swaps in a fake HTTP backend, a BackendRemoteConfig on kBase and a
 * LocalAnalytics, all reached through the global OutsideServices, and TearDown takes them out
 * again. LoadCheck builds a new world with one kind of check and its popup, and the tests then
 * read the popup, Data::isUpdateAvailable and the log. The parameterised suites run one table of
 * versions and one of bad replies against both checks. The last tests cover version comparison and
 * environment overrides, and need no fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/FakeHttpBackend.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Data.h"
#include "game/online/CloudServicesManager.h"
#include "game/online/GA.h"
#include "game/online/GameVersion.h"
#include "game/online/NewRcManager.h"
#include "game/online/RCManager.h"
#include "game/online/StoreLink.h"
#include "game/online/UpdateBC.h"
#include "game/services/BackendRemoteConfig.h"
#include "game/services/BuildSettings.h"
#include "game/services/HouseAdNetwork.h"
#include "game/services/LocalAnalytics.h"
#include "game/services/OutsideServices.h"
#include "tests/support/EventTestAccess.h"
#include "tests/support/ExpectLog.h"

namespace game {
namespace {

using engine::FakeHttpBackend;
using engine::GameObject;

// Requests end in the fake backend, so this host is only compared as text and never looked up.
constexpr const char* kBase = "http://backend.test";

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::PlayerPrefs::SetBackend(nullptr);
        Data::Reset();
        http = std::make_shared<FakeHttpBackend>();
        engine::Http::SetBackend(http);
        OutsideServices::SetRemoteConfig(std::make_unique<BackendRemoteConfig>(kBase));
        // OutsideServices takes ownership, and the raw pointer is kept so tests can read what was
        // recorded. It is valid until TearDown calls ResetAnalytics().
        auto local = std::make_unique<LocalAnalytics>();
        analytics = local.get();
        OutsideServices::SetAnalytics(std::move(local));
        (void)engine::Log::TakeCaptured();
        // The list of opened addresses belongs to the whole process and may hold entries from
        // earlier tests, so each test counts from its length at this point.
        urlsBefore = engine::Application::OpenedUrls().size();
    }
    void TearDown() override {
        // The components go first, so that none is left using the services removed below.
        engine::Engine::Reset();
        engine::Http::SetBackend(nullptr);
        OutsideServices::SetRemoteConfig(nullptr);
        OutsideServices::ResetAnalytics();
        Data::Reset();
    }

    static engine::World& world() { return engine::World::Current(); }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Engine::Tick(1.0 / 60);
        }
    }
    // Compares the whole text, so callers must give the complete line, including line breaks
    // inside it.
    static bool Logged(const std::vector<engine::LogEntry>& lines, engine::LogLevel level,
                       const std::string& text) {
        for (const auto& line : lines) {
            if (line.level == level && line.text == text) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> NewUrls() const {
        const auto& all = engine::Application::OpenedUrls();
        return {all.begin() + static_cast<long>(urlsBefore), all.end()};
    }

    // A fresh scene holding the given kind of update check and its popup.
    template <class Check>
    Check* LoadCheck() {
        // Resets the engine but not Data, the HTTP scripts or the log. Calling it twice therefore
        // acts like a second start within one run, and the test of the once-a-run popup depends on
        // that. The popup pointer moves to the new world.
        engine::Engine::Reset();
        popup = world().CreateObject("updatePopup");
        popup->SetActive(false);
        auto* check = world().CreateObject("check")->AddComponent<Check>();
        check->updatePopup = popup;
        // UpdateBC takes its address from a field, while RCManager goes through OutsideServices,
        // which SetUp has already pointed at kBase.
        if constexpr (std::is_same_v<Check, UpdateBC>) {
            check->baseUrl = kBase;
        }
        Frames(3);
        return check;
    }

    std::shared_ptr<FakeHttpBackend> http;
    LocalAnalytics* analytics = nullptr;
    GameObject* popup = nullptr;
    std::size_t urlsBefore = 0;
};

struct VersionCase {
    const char* name;
    const char* remote;  // null: no such key / member
    bool popup;
};

// Raises the last number, the smallest possible step: an installed 1.2.3 becomes 1.2.4.
std::string Newer() {
    auto parts = *GameVersion::Parse(engine::Application::Version());
    parts.back() += 1;
    std::string text;
    for (long part : parts) {
        text += (text.empty() ? "" : ".") + std::to_string(part);
    }
    return text;
}

// Both strings are static because the rows keep bare pointers into them, and the test framework
// holds the rows until long after this function has returned.
std::vector<VersionCase> VersionCases() {
    static const std::string newer = Newer();
    static const std::string installed = engine::Application::Version();
    // The last row tells a numeric comparison from a textual one: with 0.9.0 installed, say,
    // 0.10.0 is newer by number although it sorts earlier as text. The rows with an empty, missing
    // or unreadable version must never offer an update.
    return {{"equal", installed.c_str(), false}, {"newer", newer.c_str(), true},
            {"older", "0.0.1", false},           {"empty", "", false},
            {"missing", nullptr, false},         {"notAVersion", "latest", false},
            {"numericNotText", "0.10.0", true}};
}

class RemoteVersion : public ServicesTest, public ::testing::WithParamInterface<VersionCase> {};

// Serves one configuration for each row and expects the popup and Data::isUpdateAvailable to
// agree.
TEST_P(RemoteVersion, ShowsThePopupOnlyForANewerVersion) {
    const VersionCase& c = GetParam();
    // The unrelated key keeps the configuration non-empty in the row without a version, so a
    // missing key is tested and not an empty reply.
    nlohmann::json config = {{"other", "x"}};
    if (c.remote) {
        config["game_version"] = c.remote;
    }
    http->ScriptBody(std::string(kBase) + "/remote-config", config.dump());
    LoadCheck<RCManager>();
    const auto lines = engine::Log::TakeCaptured();
    EXPECT_TRUE(Logged(lines, engine::LogLevel::Debug, "Fetching data..."));
    bool loaded = false;
    // The line ends with the time of the fetch, which differs from run to run, so only its
    // beginning is compared.
    for (const auto& line : lines) {
        loaded = loaded || line.text.starts_with(
                               "Remote data loaded and ready for use. Last fetch "
                               "time ");
    }
    EXPECT_TRUE(loaded);
    EXPECT_EQ(popup->activeSelf(), c.popup);
    EXPECT_EQ(Data::isUpdateAvailable, c.popup);
}

class BackendVersion : public ServicesTest, public ::testing::WithParamInterface<VersionCase> {};

// The same rows as for the remote configuration, but with the version nested in data.game and read
// by UpdateBC.
TEST_P(BackendVersion, ShowsThePopupOnlyForANewerVersion) {
    const VersionCase& c = GetParam();
    nlohmann::json game = {{"_id", "1"},
                           {"Name", "Tirvandel"},
                           {"Platform", "android"},
                           {"PackageName", "com.qavr.tirvandel"},
                           {"MinVersion", "0.0.1"},
                           {"ForceUpdateVersion", "0.0.1"}};
    if (c.remote) {
        game["LastVersion"] = c.remote;
    }
    const nlohmann::json reply = {
        {"success", true}, {"status", 200}, {"message", "ok"}, {"data", {{"game", game}}}};
    // The request carries a query after this path, so the script has to match by prefix.
    http->ScriptBody(std::string(kBase) + "/games/getGameByPackageName", reply.dump(),
                     FakeHttpBackend::Match::Prefix);
    LoadCheck<UpdateBC>();
    EXPECT_EQ(popup->activeSelf(), c.popup);
    // The received text is logged even when it is empty or not a version. The row without the
    // member has no text to look for.
    if (c.remote) {
        EXPECT_TRUE(Logged(engine::Log::TakeCaptured(), engine::LogLevel::Debug,
                           std::string("LastVersion: ") + c.remote));
    }
}

// The row's name becomes part of the test name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Versions, RemoteVersion, ::testing::ValuesIn(VersionCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Versions, BackendVersion, ::testing::ValuesIn(VersionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The remote popup must stay away at the second start although the version is still newer, while
// the backend popup returns each time.
TEST_F(ServicesTest, TheRemoteUpdatePopupShowsOnceARunButTheBackendOneEveryStart) {
    http->ScriptBody(std::string(kBase) + "/remote-config",
                     nlohmann::json{{"game_version", Newer()}}.dump());
    // Has no success or status member, which shows that the check needs only data.game.
    const nlohmann::json reply = {{"data", {{"game", {{"LastVersion", Newer()}}}}}};
    http->ScriptBody(std::string(kBase) + "/games/getGameByPackageName", reply.dump(),
                     FakeHttpBackend::Match::Prefix);
    LoadCheck<RCManager>();
    EXPECT_TRUE(popup->activeSelf());
    LoadCheck<RCManager>();
    EXPECT_FALSE(popup->activeSelf());  // fetched again, not shown again
    for (int start = 0; start < 2; ++start) {
        LoadCheck<UpdateBC>();
        EXPECT_TRUE(popup->activeSelf()) << start;
    }
    // Two starts of each check give four requests. The second RCManager start did fetch, so its
    // hidden popup comes from the once-a-run rule and not from a skipped request.
    EXPECT_EQ(http->Requests().size(), 4u);
}

TEST_F(ServicesTest, TheVersionRequestNamesThePackageAndPlatform) {
    const nlohmann::json reply = {
        {"data", {{"game", {{"LastVersion", engine::Application::Version()}}}}}};
    http->ScriptBody(std::string(kBase) + "/games/getGameByPackageName", reply.dump(),
                     FakeHttpBackend::Match::Prefix);
    LoadCheck<UpdateBC>();
    // Stops the test here if nothing was sent, because the next line indexes the list.
    ASSERT_EQ(http->Requests().size(), 1u);
    EXPECT_EQ(http->Requests()[0], std::string(kBase) +
                                       "/games/getGameByPackageName?packageName=com.qavr.tirvandel"
                                       "&platform=android");
}

struct LogLine {
    engine::LogLevel level;
    const char* text;
};

// One bad reply that is served to both checks, with the lines the two are expected to log between
// them.
struct BadReplyCase {
    const char* name;
    long status;  // 0: connection failure
    const char* body;
    std::vector<LogLine> logged;  // what the two checks say about the reply
};

class BadVersionReply : public ServicesTest, public ::testing::WithParamInterface<BadReplyCase> {};

// Feeds the same bad reply to UpdateBC and then to RCManager, and expects neither to show its
// popup or set Data::isUpdateAvailable.
TEST_P(BadVersionReply, ShowsNothing) {
    const BadReplyCase& c = GetParam();
    // Holds one expectation for each line of the row, alive until the end of the test so that they
    // cover both checks. The pointers let the vector grow without moving the expectations.
    std::vector<std::unique_ptr<testing_support::ExpectLog>> expected;
    for (const LogLine& line : c.logged) {
        expected.push_back(std::make_unique<testing_support::ExpectLog>(line.level, line.text));
    }
    const std::string url = std::string(kBase) + "/games/getGameByPackageName";
    if (c.status == 0) {
        http->ScriptConnectionError(url, "refused", FakeHttpBackend::Match::Prefix);
    } else {
        http->ScriptStatus(url, c.status, c.body, FakeHttpBackend::Match::Prefix);
    }
    // Only the version request is refused outright in the row with status 0. The configuration
    // request gets a 503 instead, which is why that row expects two different error texts.
    http->ScriptStatus(std::string(kBase) + "/remote-config", c.status == 0 ? 503 : c.status,
                       c.body);
    LoadCheck<UpdateBC>();
    EXPECT_FALSE(popup->activeSelf());
    LoadCheck<RCManager>();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(Data::isUpdateAvailable);
}

// The first three rows also fail the configuration fetch. In the last three the body is a valid
// object whose member is not a string: that member is skipped with a warning, the fetch still
// completes, and no game_version is found. Those rows therefore list no FetchComplete error.
INSTANTIATE_TEST_SUITE_P(
    Replies, BadVersionReply,
    ::testing::Values(
        BadReplyCase{
            "refused",
            0,
            "",
            {{engine::LogLevel::Error, "refused"},
             {engine::LogLevel::Warning, "remote config: HTTP/1.1 503 Service Unavailable"},
             {engine::LogLevel::Error, "FetchComplete was unsuccessful"}}},
        BadReplyCase{
            "serverError",
            500,
            "{}",
            {{engine::LogLevel::Error, "HTTP/1.1 500 Internal Server Error"},
             {engine::LogLevel::Warning, "remote config: HTTP/1.1 500 Internal Server Error"},
             {engine::LogLevel::Error, "FetchComplete was unsuccessful"}}},
        BadReplyCase{"notJson",
                     200,
                     "<html>",
                     {{engine::LogLevel::Warning, "JsonReader: malformed JSON"},
                      {engine::LogLevel::Warning, "version check: the reply has no data.game: "},
                      {engine::LogLevel::Warning, "remote config: the reply is not a JSON object"},
                      {engine::LogLevel::Error, "FetchComplete was unsuccessful"}}},
        BadReplyCase{
            "noData",
            200,
            R"({"success":true})",
            {{engine::LogLevel::Warning, "version check: the reply has no data.game"},
             {engine::LogLevel::Warning, "remote config: \"success\" is not a string; skipped"}}},
        BadReplyCase{
            "noGame",
            200,
            R"({"data":{}})",
            {{engine::LogLevel::Warning, "version check: the reply has no data.game"},
             {engine::LogLevel::Warning, "remote config: \"data\" is not a string; skipped"}}},
        BadReplyCase{
            "gameNotObject",
            200,
            R"({"data":{"game":"9.9.9"}})",
            {{engine::LogLevel::Warning,
              "JsonReader: member \"data.game\" should be object but is string"},
             {engine::LogLevel::Warning, "version check: the reply has no data.game"},
             {engine::LogLevel::Warning, "remote config: \"data\" is not a string; skipped"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// One failure gives two lines: a warning with the HTTP status from the service, and an error with
// the fetch status from RCManager. The second is a single entry with a line break inside, so the
// exact comparison has to include it.
TEST_F(ServicesTest, AFailedFetchLogsItsStatusAndShowsNothing) {
    testing_support::ExpectLog refused(engine::LogLevel::Warning,
                                       "remote config: HTTP/1.1 500 Internal Server Error");
    testing_support::ExpectLog failed(engine::LogLevel::Error,
                                      "FetchComplete was unsuccessful\nLastFetchStatus: Failure");
    http->ScriptStatus(std::string(kBase) + "/remote-config", 500);
    LoadCheck<RCManager>();
    EXPECT_TRUE(Logged(engine::Log::TakeCaptured(), engine::LogLevel::Error,
                       "FetchComplete was unsuccessful\nLastFetchStatus: Failure"));
    EXPECT_FALSE(popup->activeSelf());
}

// Shows the popup by hand before each button call, because the check itself leaves it hidden for
// an equal version. Hiding must not open an address, and going to the store must both open it and
// hide the popup.
TEST_F(ServicesTest, TheUpdateButtonOpensTheStorePageAndTheDismissButtonOnlyHides) {
    // Both checks find the installed version: only the buttons move the popup.
    const std::string installed = engine::Application::Version();
    http->ScriptBody(std::string(kBase) + "/remote-config",
                     nlohmann::json{{"game_version", installed}}.dump());
    http->ScriptBody(std::string(kBase) + "/games/getGameByPackageName",
                     nlohmann::json{{"data", {{"game", {{"LastVersion", installed}}}}}}.dump(),
                     FakeHttpBackend::Match::Prefix);
    auto* remote = LoadCheck<RCManager>();
    popup->SetActive(true);
    remote->HideUpdatePopup();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(NewUrls().empty());
    popup->SetActive(true);
    remote->GotoBazaar();
    EXPECT_FALSE(popup->activeSelf());
    auto* backend = LoadCheck<UpdateBC>();
    popup->SetActive(true);
    backend->HideUpdatePopup();
    // Still the one address opened by the remote check, so the dismiss button of the backend check
    // added none.
    EXPECT_EQ(NewUrls().size(), 1u);
    popup->SetActive(true);
    backend->GotoBazaar();
    EXPECT_FALSE(popup->activeSelf());
    const std::string store = BuildSettings::StoreUrl() + "/app/com.qavr.tirvandel";
    EXPECT_EQ(NewUrls(), (std::vector<std::string>{store, store}));
    EXPECT_EQ(StoreLink::Url(), store);
}

// Each component does its work within the first frame. Exactly two records are expected, switching
// collection on and then starting game analytics, in the order in which the objects were created.
TEST_F(ServicesTest, TheServiceObjectsSwitchAnalyticsOnAndStartGameAnalytics) {
    world().CreateObject("cloudServices")->AddComponent<CloudServicesManager>();
    world().CreateObject("ga")->AddComponent<GA>();
    Frames(1);
    EXPECT_TRUE(Logged(engine::Log::TakeCaptured(), engine::LogLevel::Debug, "Everything's good!"));
    EXPECT_TRUE(analytics->collectionEnabled());
    EXPECT_TRUE(analytics->initialized());
    ASSERT_EQ(analytics->lines().size(), 2u);
    EXPECT_EQ(analytics->lines()[0]["service"], "analytics");
    EXPECT_EQ(analytics->lines()[0]["enabled"], true);
    EXPECT_EQ(analytics->lines()[1]["service"], "game_analytics");
}

// A remote configuration whose dependency check and fetch end as told.
class ScriptedRemoteConfig : public RemoteConfigService {
public:
    // These three fields are set before the object is handed to OutsideServices and decide how the
    // callbacks below end.
    DependencyStatus status = DependencyStatus::Available;
    std::string failure;
    bool fetchCompletes = true;

    // Calls back before returning, as do Fetch and ActivateFetched, so a test needs no extra
    // frames to wait for a reply.
    void CheckAndFixDependencies(DependencyDone done) override { done(status, failure); }
    void Fetch(double, FetchDone done) override { done(fetchCompletes); }
    FetchStatus LastFetchStatus() const override { return FetchStatus::Pending; }
    std::chrono::system_clock::time_point LastFetchTime() const override { return {}; }
    void ActivateFetched(std::function<void()> done) override { done(); }
    // Any key gives a version meant to be newer than the installed one. If RCManager read values
    // after an unfinished fetch, the popup would show and the test would fail.
    std::string GetValue(const std::string&) const override { return "99.0"; }
};

// Services that cannot run, a check that fails and a fetch that never finished: an error line
// each, analytics stays off and no popup shows.
TEST_F(ServicesTest, UnavailableServicesAndAnUnfinishedFetchOnlyLogAnError) {
    struct Case {
        RemoteConfigService::DependencyStatus status;
        const char* failure;
        const char* line;
    };
    // The second row reports Available together with a failure text, so it shows that the failure
    // is reported whatever the status says.
    const Case cases[] = {
        {RemoteConfigService::DependencyStatus::Unavailable, "",
         "Could not resolve all dependencies: Unavailable"},
        {RemoteConfigService::DependencyStatus::Available, "no network",
         "Task failed with no network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testing_support::ExpectLog checkFailed(engine::LogLevel::Error, c.line);
        testing_support::ExpectLog unfinished(engine::LogLevel::Error,
                                              "Retrieval hasn't finished.");
        auto scripted = std::make_unique<ScriptedRemoteConfig>();
        scripted->status = c.status;
        scripted->failure = c.failure;
        scripted->fetchCompletes = false;
        // The settings are made on the object before this move, since `scripted` is empty
        // afterwards. The service replaces the one from the previous row.
        OutsideServices::SetRemoteConfig(std::move(scripted));
        engine::Engine::Reset();
        world().CreateObject("cloudServices")->AddComponent<CloudServicesManager>();
        Frames(1);
        const auto lines = engine::Log::TakeCaptured();
        EXPECT_TRUE(Logged(lines, engine::LogLevel::Error, c.line));
        // The analytics object is the same for both rows, so a check that wrongly switched it on
        // in the first would also show in the second.
        EXPECT_FALSE(analytics->collectionEnabled());
        LoadCheck<RCManager>();
        EXPECT_TRUE(Logged(engine::Log::TakeCaptured(), engine::LogLevel::Error,
                           "Retrieval hasn't finished."));
        EXPECT_FALSE(popup->activeSelf());
        EXPECT_FALSE(Data::isUpdateAvailable);
    }
}

// Writes two events to a real file and reads them back line by line. Parsing each line by itself
// proves that a record never spans lines and that the file is not one JSON array.
TEST_F(ServicesTest, LocalAnalyticsAppendsOneJsonObjectALine) {
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "tirvandel-analytics" / "analytics.jsonl";
    // Removes the whole directory, so records from an earlier run cannot add to the count and
    // LocalAnalytics has to cope with a directory that does not exist.
    std::filesystem::remove_all(path.parent_path());
    {
        // Lives in its own block, so it is destroyed and its output finished before the file is
        // opened for reading.
        LocalAnalytics file(path);
        file.SetAnalyticsCollectionEnabled(true);
        file.Initialize();
    }
    std::ifstream in(path);
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "collection");
    EXPECT_EQ(lines[1]["event"], "initialize");
    EXPECT_TRUE(lines[1]["time"].is_number_integer());
    std::filesystem::remove_all(path.parent_path());
}

// Loads one configuration, adds the listener and then fetches a second one that differs. The
// listener must report the changed keys, activate them and log an error update.
TEST_F(ServicesTest, PushedConfigurationChangesAreActivatedAndErrorsLogged) {
    const std::string url = std::string(kBase) + "/remote-config";
    http->ScriptBody(url, R"({"game_version":"0.0.1","tip":"a"})");
    LoadCheck<RCManager>();
    world().CreateObject("rc")->AddComponent<NewRcManager>();
    // Gives the listener a frame to start before the next fetch, so the change cannot pass
    // unheard.
    Frames(1);
    (void)engine::Log::TakeCaptured();
    // game_version changes, extra is new and tip stays the same, so the log must name the first
    // two, in alphabetical order, and leave tip out.
    http->ScriptBody(url, R"({"game_version":"0.0.2","tip":"a","extra":"b"})");
    RCManager::instance->CheckRemoteConfigValues();
    Frames(2);
    const auto lines = engine::Log::TakeCaptured();
    EXPECT_TRUE(Logged(lines, engine::LogLevel::Debug, "Updated keys: extra, game_version"));
    EXPECT_TRUE(Logged(lines, engine::LogLevel::Debug,
                       "Keys from ActivateValuesOnConfigUpdate activated."));
    EXPECT_EQ(OutsideServices::RemoteConfig().GetValue("extra"), "b");
    // Raises the event directly with no keys and error 3, since the scripted HTTP replies here
    // produce only successful updates.
    engine::EventTestAccess::Raise(OutsideServices::RemoteConfig().onConfigUpdate,
                                   RemoteConfigService::ConfigUpdate{{}, 3});
    EXPECT_TRUE(Logged(engine::Log::TakeCaptured(), engine::LogLevel::Debug,
                       "Error occurred while listening: 3"));
}

// IsNewer is strict: equal versions are not newer.
TEST(GameVersion, ComparesDottedNumbers) {
    struct Case {
        const char* remote;
        const char* installed;
        bool newer;
    };
    const Case cases[] = {
        {"1.2.3", "1.2.3", false}, {"1.2.4", "1.2.3", true},    {"1.10", "1.9", true},
        {"1.2", "1.2.0", false},   {"1.2.0.1", "1.2", true},    {"2", "1.99.99", true},
        {"1.2.3", "1.3", false},   {"", "1.0", false},          {"1..2", "1.0", false},
        {"v2.0", "1.0", false},    {"2.0 ", "1.0", false},      {"-1", "1.0", false},
        {"2.0", "dev", false},     {"99999999999", "1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameVersion::IsNewer(c.remote, c.installed), c.newer)
            << c.remote << " vs " << c.installed;
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Sets one environment variable at a time and checks all three settings after each, so an override
// that leaked into another setting would be noticed.
TEST(AdSettings, OverridesAreCheckedAndBadOnesKeepTheDefaults) {
    struct Case {
        const char* variable;
        const char* value;
        double seconds;
        const char* fill;
        bool rewardedIsDefault;
        const char* refusal = nullptr;  // the warning about a value that is not taken
    };
    // Clears the variable and reloads before reading, so this is the built-in id even if the
    // environment of the test run sets another.
    const std::string defaultRewarded = [] {
        unsetenv("TIRVANDEL_AD_REWARDED_ID");
        BuildSettings::Reload();
        return BuildSettings::RewardedPlacementId();
    }();
    // A good value replaces its own setting and leaves the others at 15 seconds, ok and the
    // built-in id. A refused one changes nothing and logs a warning that quotes it: "5s" begins
    // with a digit but is not taken as 5.
    const Case cases[] = {
        {"TIRVANDEL_HOUSE_AD_SECONDS", "7", 7, "ok", true},
        {"TIRVANDEL_HOUSE_AD_SECONDS", "0", 15, "ok", true,
         "TIRVANDEL_HOUSE_AD_SECONDS must be a number of seconds from 1 to 600; keeping 15, "
         "not \"0\""},
        {"TIRVANDEL_HOUSE_AD_SECONDS", "5s", 15, "ok", true,
         "TIRVANDEL_HOUSE_AD_SECONDS must be a number of seconds from 1 to 600; keeping 15, "
         "not \"5s\""},
        {"TIRVANDEL_HOUSE_AD_FILL", "none", 15, "none", true},
        {"TIRVANDEL_HOUSE_AD_FILL", "error", 15, "error", true},
        {"TIRVANDEL_HOUSE_AD_FILL", "sometimes", 15, "ok", true,
         "TIRVANDEL_HOUSE_AD_FILL must be ok, none or error; keeping ok, not \"sometimes\""},
        {"TIRVANDEL_AD_REWARDED_ID", "11111111-2222-3333-4444-555555555555", 15, "ok", false},
        {"TIRVANDEL_AD_REWARDED_ID", "not-a-guid", 15, "ok", true,
         "TIRVANDEL_AD_REWARDED_ID must be a 36-character GUID; keeping the built-in id, not "
         "\"not-a-guid\""},
    };
    for (const Case& c : cases) {
        std::optional<testing_support::ExpectLog> refused;
        if (c.refusal) {
            refused.emplace(engine::LogLevel::Warning, c.refusal);
        }
        // The new value counts only after Reload(), so the two calls belong together.
        setenv(c.variable, c.value, 1);
        BuildSettings::Reload();
        EXPECT_EQ(BuildSettings::HouseAdSeconds(), c.seconds) << c.variable << "=" << c.value;
        EXPECT_EQ(BuildSettings::HouseAdFill(), c.fill) << c.variable << "=" << c.value;
        EXPECT_EQ(BuildSettings::RewardedPlacementId() == defaultRewarded, c.rewardedIsDefault)
            << c.variable << "=" << c.value;
        // Cleared before the next row, whose Reload() would otherwise pick this value up again.
        unsetenv(c.variable);
    }
    // Drops the last row's value, so the ids checked below, and tests that run later, do not see
    // it.
    BuildSettings::Reload();
    const std::string ids[] = {BuildSettings::AdAppId(), BuildSettings::RewardedPlacementId(),
                               BuildSettings::InterstitialPlacementId()};
    for (const std::string& id : ids) {
        EXPECT_EQ(id.size(), 36u);
        EXPECT_TRUE(BuildSettings::IsGuid(id)) << id;
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_EQ(HouseAdNetwork::ParseFill("none"), HouseAdFill::None);
}

}  // namespace
}  // namespace game
