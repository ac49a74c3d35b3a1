// A seeded random soak of the whole game through the headless driver, in process: after every
// step it reads `dump`, `state` and `log` and checks what must always hold. A tap the driver
// refuses (something else would take the touch) is not a finding: the soak picks another.
// Usage: soak [--seed N] [--actions N] [--prefs FILE]. Exit 0: no finding; 1: a finding.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/BackgroundThreads.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "scenes/GameScenes.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 2400;

struct Options {
    std::uint64_t seed = 1;
    long actions = 2000;
    std::string prefsPath;
};

// Thrown by Expect, Query and Step to end the run; main catches it, prints the recent steps and
// exits with 1.
class Finding : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The driver, its output and the figures of the run.
struct Session {
    // The streams are declared before the driver because members are built in order and the
    // driver's constructor receives both.
    std::ostringstream out;
    std::ostringstream err;
    engine::HeadlessDriver driver{out, err};
    // Drives only the soak's own choices; main seeds engine::Random separately with the same seed.
    std::mt19937_64 random;
    std::map<std::string, long> commands;  // how often each kind of step ran
    std::map<int, long> scenes;            // steps that started in each scene
    std::map<std::string, long> states;    // steps that started in each mode's state
    long refused = 0;
    std::map<std::string, long> refusals;  // why the driver refused taps
    std::string lastStep;
    std::vector<std::string> recent;  // the last steps, shown with a finding

    explicit Session(std::uint64_t seed) : random(seed) {}

    // Gives 0 to count - 1, both included, so `count` must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    }

    // Runs one command; false when the driver refused it.
    bool Run(const std::string& line) {
        // Emptying both streams first means they hold the text of the latest command only. Callers
        // must read `err` before they run another one.
        out.str("");
        err.str("");
        lastStep = line;
        recent.push_back(line);
        // Queries pass through here too. A tap step taken at once adds four lines (dump, tap,
        // state, log), so 40 lines cover about ten such steps.
        if (recent.size() > 40) {
            recent.erase(recent.begin());
        }
        return driver.Execute(line);
    }
    json Query(const std::string& command) {
        if (!Run(command)) {
            throw Finding(command + " failed: " + err.str());
        }
        return json::parse(out.str());
    }
};

bool InsideScreen(engine::Vec2 canvasPoint) {
    // Buttons are placed in canvas units, while the limits are screen pixels, so the point is
    // converted first. The far edges are excluded: x = 1080 is already outside.
    const engine::Vec2 screen = engine::CanvasScaler::CanvasToScreen(canvasPoint);
    return screen.x >= 0 && screen.x < kScreenWidth && screen.y >= 0 && screen.y < kScreenHeight;
}

// Whether a touch at the centre of `entry` would reach its own button.
bool OnTop(const json& entry, engine::Vec2 centre) {
    // The object hit may be a child of the button, such as its label, so the search climbs to the
    // nearest ancestor with a Button. If that is a different button, this entry is covered and the
    // answer is false.
    engine::GameObject* hit = engine::EventSystem::HitTest(engine::World::Current(), centre);
    for (; hit != nullptr; hit = hit->parent()) {
        if (hit->GetComponent<engine::Button>()) {
            return hit->Path() == entry["path"].get<std::string>();
        }
    }
    return false;
}

// Buttons a finger could press now: shown, interactable, inside the screen, on top, and the
// only shown object of their name (so `tap NAME` means this one).
std::vector<std::string> Reachable(const json& dump) {
    // Counted in a pass of its own, because an object later in the dump can make an earlier name
    // ambiguous.
    std::map<std::string, int> shownByName;
    for (const json& entry : dump["objects"]) {
        if (entry["shown"].get<bool>()) {
            ++shownByName[entry["name"].get<std::string>()];
        }
    }
    std::vector<std::string> names;
    for (const json& entry : dump["objects"]) {
        // Comparing with `true` instead of converting lets a null value count as not interactable
        // without throwing.
        if (!entry["shown"].get<bool>() || entry["interactable"] != true ||
            !entry.contains("rect")) {
            continue;
        }
        const std::string name = entry["name"].get<std::string>();
        // The name becomes part of a `tap` command line, so names with a blank, a tab or # are
        // left out.
        if (shownByName[name] != 1 || name.find_first_of(" \t#") != std::string::npos) {
            continue;
        }
        const json& r = entry["rect"];
        // The rect holds x, y, width and height: [100, 200, 60, 40] has its centre at (130, 220).
        const engine::Vec2 centre{r[0].get<float>() + r[2].get<float>() / 2,
                                  r[1].get<float>() + r[3].get<float>() / 2};
        if (InsideScreen(centre) && OnTop(entry, centre)) {
            names.push_back(name);
        }
    }
    return names;
}

// The text in `what` is built on every call, also when the condition holds, so building it must
// work for good states too.
void Expect(bool condition, const std::string& what) {
    if (!condition) {
        throw Finding("invariant broken: " + what);
    }
}

void CheckState(const json& state) {
    static const std::set<std::string> kStates = {"Menu", "Game", "LevelComplete", "Gameover",
                                                  "Idle"};
    const int scene = state["scene"].get<int>();
    Expect(engine::SceneManager::IsRegistered(scene), "scene " + std::to_string(scene));
    // The game fields are read only when a mode is present; other scenes skip these checks.
    if (!state["mode"].is_null()) {
        Expect(kStates.contains(state["gameState"].get<std::string>()),
               "state name " + state["gameState"].dump());
        Expect(state["rows"].size() == 6, "six rows, got " + std::to_string(state["rows"].size()));
        for (const json& row : state["rows"]) {
            Expect(row.is_object() && row["tiles"].size() == 5, "five tiles a row: " + row.dump());
        }
        // The rows are numbered 0 to 5, and 6 is accepted as well: one past the last row.
        const int index = state["currentWordContainerIndex"].get<int>();
        Expect(index >= 0 && index <= 6, "row index " + std::to_string(index));
    }
    if (!state["dataManager"].is_null()) {
        const json& data = state["dataManager"];
        Expect(data["coins"].get<int>() >= 0, "coins " + data["coins"].dump());
        // Step sets the level preference with Pick(144), which gives 0 to 143, so its own changes
        // stay within this range.
        const int level = data["level"].get<int>();
        Expect(level >= 0 && level <= 143, "level " + std::to_string(level));
    }
}

// A single Error line is a finding, even if the step that caused it was accepted and the state
// looks right.
void CheckLog(const json& log) {
    for (const json& line : log["log"]) {
        Expect(line["level"] != "Error", "error log line: " + line["text"].get<std::string>());
    }
}

// Letters of the live keyboard, from `state`.
std::vector<std::string> Keys(const json& state) {
    // Keys without a letter are skipped. The result is empty when the state has no keyboard, and
    // callers must allow for that.
    std::vector<std::string> keys;
    if (state.contains("keys")) {
        for (const json& key : state["keys"]) {
            if (!key["letter"].get<std::string>().empty()) {
                keys.push_back(key["letter"].get<std::string>());
            }
        }
    }
    return keys;
}

// One random step a player could take.
void Step(Session& s, const json& state) {
    // Out of 100 rolls, about 55 tap, 20 type, 8 drag, 10 wait, 2 pause and resume, 4 load a scene
    // and 1 changes the preferences.
    const int roll = s.Pick(100);
    if (roll < 55) {
        std::vector<std::string> names = Reachable(s.Query("dump"));
        // Each refused name is removed before the next pick, so the loop ends after at most one
        // try per name.
        while (!names.empty()) {
            int i = s.Pick(static_cast<int>(names.size()));
            // The level select offers one level among many ways out: favour the level.
            for (std::size_t k = 0; k < names.size() && s.Pick(2) == 0; ++k) {
                if (names[k].starts_with("levelButtons[")) {
                    i = static_cast<int>(k);
                    break;
                }
            }
            ++s.commands["tap"];
            if (s.Run("tap " + names[i])) {
                return;
            }
            ++s.refused;  // something else takes the touch: pick another
            // Only the text after the last ": " becomes the key, so the same reason is counted
            // together whatever came before it.
            ++s.refusals["tap: " + s.err.str().substr(s.err.str().rfind(": ") + 2)];
            names.erase(names.begin() + i);
        }
        // A transition or a fading panel: a player waits for it.
        ++s.commands["tap (nothing reachable: wait)"];
        // Letting game time pass keeps the soak from spending its actions on a screen that takes
        // no touch. A refused wait is a finding, unlike a refused tap.
        if (!s.Run("wait 0.25")) {
            throw Finding("wait refused: " + s.err.str());
        }
        return;
    }
    if (roll < 75) {
        const std::vector<std::string> keys = Keys(state);
        std::string word;
        // value() supplies null when the state has no secretWord, so a missing key and a null one
        // are treated alike. Otherwise the word itself is typed one time in four.
        if (!state.value("secretWord", json()).is_null() && s.Pick(4) == 0) {
            word = state["secretWord"].get<std::string>();  // a win now and then
        } else if (!keys.empty()) {
            // One to five letters, repeats allowed, so incomplete rows are tried as well as full
            // ones.
            for (int n = 1 + s.Pick(5); n > 0; --n) {
                word += keys[s.Pick(static_cast<int>(keys.size()))];
            }
        }
        ++s.commands["type"];
        // The word stays empty when there are no keys and the secret word was not chosen. The step
        // is still counted, but no command runs.
        if (!word.empty() && !s.Run("type " + word)) {
            ++s.refused;  // the keyboard is covered or not there
            std::string why = s.err.str().substr(s.err.str().rfind(": ") + 2);
            if (const std::size_t at = why.find("the key for "); at != std::string::npos) {
                // "the key for " is 12 characters long. In "the key for X is covered", " is "
                // starts at 13, so 13 - 0 - 12 = 1 character is erased: the X. A letter of several
                // bytes is removed whole in the same way.
                why.erase(at + 12, why.find(" is ") - at - 12);  // one line for every letter
            }
            ++s.refusals["type: " + why];
        }
        return;
    }
    if (roll < 83) {
        ++s.commands["drag"];
        std::ostringstream line;
        // One fixed decimal keeps the coordinates short and free of exponents in the command line.
        line.precision(1);
        line << std::fixed;
        if (s.Pick(2) == 0) {  // a swipe across the pages
            const double y = s.Uniform(600, 1400);
            const double x = s.Uniform(100, 400);
            line << "drag " << (s.Pick(2) ? x : 1080 - x) << ' ' << y << ' '
                 << (s.Pick(2) ? 1080 - x : x) << ' ' << y + s.Uniform(-50, 50);
        } else {
            // Both ends are drawn freely and may fall up to 50 units outside, so drags that begin
            // or end past an edge are tried too. The driver has to accept them, since any refusal
            // of a drag is a finding.
            line << "drag " << s.Uniform(-50, 1130) << ' ' << s.Uniform(-50, 1970) << ' '
                 << s.Uniform(-50, 1130) << ' ' << s.Uniform(-50, 1970);
        }
        if (!s.Run(line.str())) {
            throw Finding("drag refused: " + s.err.str());
        }
        return;
    }
    if (roll < 93) {
        ++s.commands["wait"];
        std::ostringstream line;
        // One wait in ten lasts 2 to 6 seconds, long enough for slower things to finish; the rest
        // stay below 1.5 and often cut into them.
        line << "wait " << (s.Pick(10) == 0 ? s.Uniform(2, 6) : s.Uniform(0, 1.5));
        if (!s.Run(line.str())) {
            throw Finding("wait refused: " + s.err.str());
        }
        return;
    }
    if (roll < 95) {
        ++s.commands["pause/resume"];
        if (!s.Run("pause")) {
            throw Finding("pause refused: " + s.err.str());
        }
        // Half of the pauses let time pass before the resume, the others resume at once. The
        // result of this wait is not checked.
        if (s.Pick(2) == 0) {
            s.Run("wait " + std::to_string(s.Uniform(0, 1)));
        }
        if (!s.Run("resume")) {
            throw Finding("resume refused: " + s.err.str());
        }
        return;
    }
    if (roll < 99) {
        ++s.commands["load"];
        // Only indexes 0 to 15 are probed. At least one must be registered, because Pick needs a
        // count above zero.
        std::vector<int> registered;
        for (int i = 0; i < 16; ++i) {
            if (engine::SceneManager::IsRegistered(i)) {
                registered.push_back(i);
            }
        }
        const int scene = registered[s.Pick(static_cast<int>(registered.size()))];
        // The load comes from whatever state the game is in, so scenes are also left halfway
        // through a game or a transition.
        if (!s.Run("load " + std::to_string(scene))) {
            throw Finding("load refused: " + s.err.str());
        }
        return;
    }
    // A player far along: unlocks the record mode and pays for hints.
    ++s.commands["pref-set"];
    s.Run("pref-set level int " + std::to_string(s.Pick(144)));
    s.Run("pref-set coins int " + std::to_string(s.Pick(2000)));
}

bool ParseOptions(int argc, char** argv, Options& options) {
    // Arguments are read in pairs of flag and value. A last flag without its value is not reached
    // by the loop, and the parity test below rejects it: `soak --seed` has argc 2, `soak --seed 5`
    // has argc 3.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--seed") {
            options.seed = std::stoull(argv[i + 1]);
        } else if (flag == "--actions") {
            options.actions = std::stol(argv[i + 1]);
        } else if (flag == "--prefs") {
            options.prefsPath = argv[i + 1];
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: soak [--seed N] [--actions N] [--prefs FILE]\n";
        // Kept apart from 1, so that a caller can tell wrong usage from a finding.
        return 2;
    }
    // The process id in the default name keeps soaks that run side by side from sharing
    // preferences.
    const fs::path prefs = options.prefsPath.empty()
                               ? fs::temp_directory_path() /
                                     ("tirvandel-soak-" + std::to_string(getpid()) + ".sqlite3")
                               : fs::path(options.prefsPath);
    // The screen, the random state and the preferences are set before the first scene loads, so
    // that the scene already starts with them.
    engine::Application::SetScreen(kScreenWidth, kScreenHeight, 400);
    engine::Random::InitState(options.seed);
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::SqlitePrefsBackend>(prefs));
    scenes::GameScenes::Register();
    engine::SceneManager::LoadSceneNow(engine::SceneManager::FirstRegistered());

    Session s(options.seed);
    s.driver.AdvanceFrames(1);
    const auto started = std::chrono::steady_clock::now();
    long done = 0;
    int status = 0;
    try {
        // Checked before any step, so a fault at start-up is reported after 0 actions.
        CheckLog(s.Query("log"));
        json state = s.Query("state");
        CheckState(state);
        for (; done < options.actions; ++done) {
            ++s.scenes[state["scene"].get<int>()];
            if (!state["mode"].is_null()) {
                ++s.states[state["mode"].get<std::string>() + " " +
                           state["gameState"].get<std::string>()];
            }
            Step(s, state);
            // This state is both the result of the step just taken and the input of the next,
            // which saves a query per round.
            state = s.Query("state");
            CheckState(state);
            CheckLog(s.Query("log"));
            if ((done + 1) % 5000 == 0) {
                std::cout << "soak: " << done + 1 << " actions" << std::endl;
            }
        }
    } catch (const Finding& finding) {
        // `done` grows only after a step and its checks have passed, so the finding belongs to
        // step `done` + 1.
        std::cerr << "soak: finding after " << done << " actions (seed " << options.seed
                  << "): " << finding.what() << "\nlast steps:\n";
        for (const std::string& step : s.recent) {
            std::cerr << "  " << step << "\n";
        }
        status = 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "soak: seed " << options.seed << ", " << done << " actions in " << seconds
              << " s; refused taps and typing " << s.refused << "\n  steps:";
    for (const auto& [name, count] : s.commands) {
        std::cout << " " << name << "=" << count;
    }
    std::cout << "\n  scenes:";
    for (const auto& [scene, count] : s.scenes) {
        std::cout << " " << scene << "=" << count;
    }
    std::cout << "\n  states:";
    for (const auto& [name, count] : s.states) {
        std::cout << " " << name << "=" << count;
    }
    std::cout << "\n  refusals:";
    for (const auto& [why, count] : s.refusals) {
        // The driver's message may end in a newline, which is cut here. Without one, find gives
        // npos and the whole text is printed.
        std::cout << "\n    " << count << " x " << why.substr(0, why.find('\n'));
    }
    std::cout << std::endl;
    engine::Engine::Reset();
    engine::BackgroundThreads::Stop();
    // The backend is let go before the database files are removed below.
    engine::PlayerPrefs::SetBackend(nullptr);
    if (options.prefsPath.empty()) {
        std::error_code ignored;
        // SQLite can keep a write-ahead log and a shared-memory file beside the database. Either
        // may be absent, so errors are ignored. A file given with --prefs is kept.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(prefs.string() + suffix, ignored);
        }
    }
    return status;
}
