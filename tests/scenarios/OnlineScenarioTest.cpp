// The menu's online services against the reference backend, through the headless game: the
// update popup a newer version brings, the store page its button opens, the silence of an equal,
// older or empty version, and a backend left unasked after "not now".

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "ServerProcess.h"
#include "TempFolder.h"
#include "engine/core/Application.h"
#include "game/online/GameVersion.h"

namespace scenario {
namespace {

using nlohmann::json;

constexpr std::uint32_t kSeed = 44;
constexpr const char* kStore = "https://store.example.invalid";
const std::string kStorePage = std::string(kStore) + "/app/com.qavr.tirvandel";

std::string Installed() {
    return engine::Application::Version();
}

// The installed version with its last number one up.
std::string Newer() {
    auto parts = *game::GameVersion::Parse(Installed());
    parts.back() += 1;
    std::string text;
    for (long part : parts) {
        text += (text.empty() ? "" : ".") + std::to_string(part);
    }
    return text;
}

json Shown(const json& dump, const std::string& name) {
    const json object = Object(dump, name);
    return object.is_null() ? json("no object " + name) : object.at("shown");
}

bool Logged(const json& log, const std::string& text) {
    for (const auto& line : log.at("log")) {
        if (line.at("text") == text) {
            return true;
        }
    }
    return false;
}

int CountLogged(const json& log, const std::string& prefix) {
    int count = 0;
    for (const auto& line : log.at("log")) {
        count += line.at("text").get<std::string>().starts_with(prefix) ? 1 : 0;
    }
    return count;
}

// The reference backend with the versions it publishes, and runs of the game pointed at it.
class BackendScenario : public ::testing::Test {
protected:
    void Serve(const std::string& lastVersion, const std::string& gameVersion) {
        const json config = {{"lastVersion", lastVersion}, {"gameVersion", gameVersion}};
        const auto path = folder.Write("backend.json", config.dump());
        backend = std::make_unique<servertest::ServerProcess>(
            std::vector<std::string>{"--port", "0", "--config", path.string()},
            folder.path() / "backend-err.txt");
        ASSERT_TRUE(backend->listening()) << backend->line();
    }

    std::vector<json> Run(const std::string& script, int scene = GameProcess::kDefaultScene) {
        const std::string base = "http://127.0.0.1:" + std::to_string(backend->port());
        RunOptions options;
        options.scene = scene;
        options.environment = "TIRVANDEL_BACKEND_URL=" + base +
                              " TIRVANDEL_WORLD_TIME_URL=" + base +
                              " TIRVANDEL_TIME_FILE_URL=" + base + " TIRVANDEL_STORE_URL=" + kStore;
        const RunResult run = GameProcess::Run(script, kSeed, options);
        EXPECT_EQ(run.status, 0) << run.err << "\nscript:\n" << script;
        return run.lines;
    }

    // Stops the backend; the requests it logged, one line each.
    std::vector<std::string> StopAndReadRequests() {
        EXPECT_EQ(backend->Stop(), 0);
        backend.reset();
        std::vector<std::string> requests;
        std::istringstream lines(servertest::ReadFile(folder.path() / "backend-err.txt"));
        for (std::string line; std::getline(lines, line);) {
            if (line.find("\"GET ") != std::string::npos) {
                requests.push_back(line);
            }
        }
        return requests;
    }

    void TearDown() override {
        if (backend) {
            EXPECT_EQ(backend->Stop(), 0);
        }
    }

    servertest::TempFolder folder;
    std::unique_ptr<servertest::ServerProcess> backend;
};

// A newer version on both checks, from a returning player's consent on the entry scene: both
// popups come up over the menu; the update button opens the store page and hides its popup, the
// other one's "later" only hides it; the menu loaded again brings back only the backend's.
TEST_F(BackendScenario, ANewerVersionShowsBothPopupsAndTheUpdateButtonOpensTheStorePage) {
    Serve(Newer(), Newer());
    const std::vector<json> lines = Run(R"(pref-set Tutorial int 1
load 0
tap PermissionOKBTN
wait 2.1
net-wait
state
dump
log
tap GotoBazaar
wait 0.2
state
dump
tap HideUpdatePopup
wait 0.2
state
dump
log
load 1
net-wait
dump
)");
    ASSERT_EQ(lines.size(), 9u);
    const json& menu = lines[0];
    EXPECT_EQ(menu["scene"], 1);
    EXPECT_EQ(menu["lastOpenedUrl"], nullptr);
    EXPECT_EQ(menu["data"]["isUpdateAvailable"], true);
    EXPECT_EQ(Shown(lines[1], "updatePopup"), true);
    EXPECT_EQ(Shown(lines[1], "updatePopupBackend"), true);
    EXPECT_TRUE(Logged(lines[2], "LastVersion: " + Newer()));

    // The backend's popup lies on top: its update button is the one a finger reaches. A popup
    // going lets touches through, and is gone once faded.
    EXPECT_EQ(lines[3]["lastOpenedUrl"], kStorePage);
    EXPECT_EQ(Shown(lines[4], "updatePopupBackend"), false);
    EXPECT_EQ(Shown(lines[4], "updatePopup"), true);

    EXPECT_EQ(lines[5]["lastOpenedUrl"], kStorePage);
    EXPECT_EQ(Shown(lines[6], "updatePopup"), false);
    EXPECT_EQ(CountLogged(lines[7], "OpenURL "), 1) << "later opens nothing";

    // Once a run for the remote configuration; every start for the backend's check.
    EXPECT_EQ(Shown(lines[8], "updatePopup"), false);
    EXPECT_EQ(Shown(lines[8], "updatePopupBackend"), true);
}

// "Not now" at the consent popup: the record and levels modes are open, the daily mode stays
// closed with its popup, a retry asks nothing, and the backend never hears from the game.
TEST_F(BackendScenario, NotNowLeavesTheBackendUnaskedAndTheDailyModeClosed) {
    Serve(Newer(), Newer());
    const std::vector<json> lines = Run(R"(pref-set Tutorial int 1
load 0
tap PermissionNotNowBTN
wait 2.1
wait 1
state
dump
tap retryFetch
wait 2
dump
tap GoToLevels
wait 2.1
state
)",
                                        0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["scene"], 1);
    EXPECT_EQ(lines[0]["data"]["isFetchingOkay"], false);
    for (const json* dump : {&lines[1], &lines[2]}) {
        EXPECT_EQ(Shown(*dump, "popupNetError"), true);
        EXPECT_EQ(Object(*dump, "dailyButton").at("interactable"), false);
        EXPECT_TRUE(Object(*dump, "updatePopup").is_null()) << "no update check";
        EXPECT_TRUE(Object(*dump, "updatePopupBackend").is_null());
    }
    EXPECT_EQ(lines[3]["scene"], 2);
    EXPECT_EQ(lines[3]["mode"], "levels");
    EXPECT_EQ(StopAndReadRequests(), std::vector<std::string>{});
}

struct VersionCase {
    const char* name;
    std::string lastVersion;  // the backend's version request
    std::string gameVersion;  // the remote configuration's "game_version"
    bool remotePopup;
    bool backendPopup;
};

void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << c.name;
}

class UpdateVersions : public BackendScenario, public ::testing::WithParamInterface<VersionCase> {};

// Each check on its own: only a valid version newer than the installed one shows its popup, and
// the update button of whichever shows opens the store page.
TEST_P(UpdateVersions, OnlyANewerVersionShowsItsPopup) {
    const VersionCase& c = GetParam();
    Serve(c.lastVersion, c.gameVersion);
    const bool any = c.remotePopup || c.backendPopup;
    std::string script = "pref-set InternetGranted int 1\nload 1\nnet-wait\nstate\ndump\nlog\n";
    if (any) {
        script += "tap GotoBazaar\nwait 0.2\nstate\ndump\n";  // the popup fades out
    }
    const std::vector<json> lines = Run(script);
    ASSERT_EQ(lines.size(), any ? 5u : 3u);
    EXPECT_EQ(lines[0]["scene"], 1);
    EXPECT_EQ(lines[0]["lastOpenedUrl"], nullptr);
    EXPECT_EQ(lines[0]["data"]["isUpdateAvailable"], c.remotePopup);
    EXPECT_EQ(Shown(lines[1], "updatePopup"), c.remotePopup);
    EXPECT_EQ(Shown(lines[1], "updatePopupBackend"), c.backendPopup);
    // Both replies were read, whatever they brought.
    EXPECT_TRUE(Logged(lines[2], "LastVersion: " + c.lastVersion));
    EXPECT_EQ(CountLogged(lines[2], "Remote data loaded and ready for use."), 1);
    if (any) {
        EXPECT_EQ(lines[3]["lastOpenedUrl"], kStorePage);
        EXPECT_EQ(Shown(lines[4], "updatePopup"), false);
        EXPECT_EQ(Shown(lines[4], "updatePopupBackend"), false);
    }
}

std::vector<VersionCase> VersionCases() {
    return {
        {"equal", Installed(), Installed(), false, false},
        {"older", "0.0.1", "0.0.1", false, false},
        {"empty", "", "", false, false},
        {"onlyTheBackendNewer", Newer(), Installed(), false, true},
        {"onlyTheRemoteNewer", "0.0.1", Newer(), true, false},
    };
}

INSTANTIATE_TEST_SUITE_P(Versions, UpdateVersions, ::testing::ValuesIn(VersionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
