#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenario {

// One run of the real game binary, headless, on a fresh preference file.
struct RunResult {
    int status = -1;
    std::vector<nlohmann::json> lines;  // every JSON line of standard output
    std::string err;                    // standard error
};

// What a run adds to the command line.
struct RunOptions {
    std::string screen;                  // "540x960@200"; empty: the driver's default
    std::string environment;             // "NAME=value NAME=value" put before the command
    std::vector<std::string> arguments;  // more options, each quoted as it is
    // The scene the run starts in: the menu unless a test names another. The game itself starts
    // at the entry scene (0), which takes half a minute on a first launch.
    int scene = 1;
};

class GameProcess {
public:
    static constexpr int kDefaultScene = RunOptions{}.scene;

    static RunResult Run(const std::string& script, std::uint32_t seed);
    // The same on a screen of its own ("540x960@200").
    static RunResult Run(const std::string& script, std::uint32_t seed, const std::string& screen);
    static RunResult Run(const std::string& script, std::uint32_t seed, const RunOptions& options);
    // The same with a script that is already somewhere (a device, a folder).
    static RunResult RunScriptAt(const std::filesystem::path& script, std::uint32_t seed);
    // The same from scene `scene` (0: the entry scene, as the game starts).
    static RunResult Run(const std::string& script, std::uint32_t seed, const std::string& screen,
                         int scene);
    // This test program's folder for scripts and screenshots, under the system's temporary
    // folder; whoever writes a file there removes it.
    static std::filesystem::path WorkFolder();

private:
    // Runs a script file. Every warning or error line the game reports through `log` must be
    // expected by the test. With closingLog >= 0 the script ends with an added `log`, the
    // closingLog-th of its `log` commands; its line, when it came, is dropped from the result.
    static RunResult Launch(const std::filesystem::path& script, std::uint32_t seed,
                            const RunOptions& options, int closingLog);
};

// A scenario that grows step by step. Each query replays the whole script so far on a fresh
// preference file with the same seed, so a later step can use what an earlier one revealed
// (the secret word) and the run stays one plain script.
class Scenario {
public:
    explicit Scenario(std::uint32_t seed) : seed_(seed) {}

    void Add(const std::string& commands);
    // Replays the script and returns the `state` line printed at its end.
    nlohmann::json State();
    // Replays the script and returns the `dump` line printed at its end.
    nlohmann::json Dump();
    const std::string& script() const { return script_; }

private:
    nlohmann::json Query(const std::string& command);

    std::uint32_t seed_;
    std::string script_;
};

// After the guess that ends a puzzle: the end panel comes once the row has turned (and, for a
// win, jumped), about a second later, and has faded in by the end of this wait.
inline const std::string kUntilEndPanel = "wait 1.5\n";

// Helpers over the JSON lines.
std::vector<std::string> AcceptedWords();
// Accepted words other than `secret`, the first `count` of the list.
std::vector<std::string> WrongWords(const std::string& secret, std::size_t count);
// The letters on the tiles of row `row`, tile 0 first.
std::string RowWord(const nlohmann::json& state, int row);
// How many keys have this validity.
int KeysWith(const nlohmann::json& state, const std::string& validity);
std::string KeyValidity(const nlohmann::json& state, const std::string& letter);
// The object named `name` in a dump; null when there is none.
nlohmann::json Object(const nlohmann::json& dump, const std::string& name);
std::vector<std::string> Letters(const std::string& utf8Word);

}  // namespace scenario
