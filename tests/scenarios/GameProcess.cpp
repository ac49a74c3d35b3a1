/*
 * Starts the game binary headless on a text script and gives tests its JSON output lines, standard
 * error and exit status. The Run overloads lead to one that writes the script to a temporary file
 * with a final `log` added, while RunScriptAt takes a script file as it is; both then go through
 * Launch, which builds the shell command, parses the output and removes the run's files. Scenario
 * holds just a growing script and a seed, so a query starts a new process and reads its last line.
 * The free functions at the end pick values out of those lines or read the word list.
 */
#include "GameProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Utf.h"
#include "tests/support/ExpectLog.h"

namespace scenario {

namespace {

// Wraps a path for the shell, which takes everything between single quotes literally. A quote
// inside has to close the string, add an escaped quote and open it again: it's becomes 'it'\''s'.
std::string Quote(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (char c : path.string()) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// How many lines of the script are the command `log`.
int LogCommands(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        // A blank line gives npos here, and the test on `first` then keeps substr from running.
        // The trailing set also holds \r, so a script with CRLF line ends counts the same.
        const auto first = line.find_first_not_of(" \t");
        const auto last = line.find_last_not_of(" \t\r");
        count += first != std::string::npos && line.substr(first, last - first + 1) == "log";
    }
    return count;
}

// The game's warning and error lines count as this test's own: each must be expected.
void CheckGameLog(const nlohmann::json& lines) {
    for (const auto& entry : lines) {
        const std::string level = entry.value("level", "");
        // Any other level, a missing one included, is passed on as Debug.
        const engine::LogLevel parsed = level == "error"     ? engine::LogLevel::Error
                                        : level == "warning" ? engine::LogLevel::Warning
                                                             : engine::LogLevel::Debug;
        testing_support::CheckLogLine(parsed, entry.value("text", ""), "the game");
    }
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::filesystem::path GameProcess::WorkFolder() {
    // Made once, on the first call; the process id in the name keeps test programs that run at the
    // same time apart.
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("tirvandel-scenarios-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

RunResult GameProcess::Run(const std::string& script, std::uint32_t seed) {
    return Run(script, seed, "");
}

RunResult GameProcess::Run(const std::string& script, std::uint32_t seed,
                           const std::string& screen) {
    RunOptions options;
    options.screen = screen;
    return Run(script, seed, options);
}

RunResult GameProcess::Run(const std::string& script, std::uint32_t seed, const std::string& screen,
                           int scene) {
    RunOptions options;
    options.screen = screen;
    options.scene = scene;
    return Run(script, seed, options);
}

RunResult GameProcess::Run(const std::string& script, std::uint32_t seed,
                           const RunOptions& options) {
    // Gives each script of this process its own file name, also when runs overlap on several
    // threads.
    static std::atomic<int> counter{0};
    const auto scriptPath = WorkFolder() / ("script-" + std::to_string(counter++) + ".txt");
    // A last `log` reports whatever the script's own `log` commands left.
    std::string fullScript = script;
    // Without this newline a script ending in "state" would become "statelog", one unknown command
    // in place of two.
    if (!fullScript.empty() && fullScript.back() != '\n') {
        fullScript += '\n';
    }
    fullScript += "log\n";
    // The temporary stream is closed at the end of this statement, so the script is fully written
    // before the game opens it.
    std::ofstream(scriptPath, std::ios::binary) << fullScript;
    RunResult result = Launch(scriptPath, seed, options, LogCommands(fullScript));
    std::error_code ignored;
    std::filesystem::remove(scriptPath, ignored);
    return result;
}

RunResult GameProcess::RunScriptAt(const std::filesystem::path& script, std::uint32_t seed) {
    // With -1 no `log` was added, so Launch leaves all the output lines in the result.
    return Launch(script, seed, RunOptions{}, -1);
}

RunResult GameProcess::Launch(const std::filesystem::path& scriptPath, std::uint32_t seed,
                              const RunOptions& options, int closingLog) {
    const std::string& screen = options.screen;
    static std::atomic<int> counter{0};
    const std::string id = std::to_string(counter++);
    const auto folder = WorkFolder();
    const auto prefsPath = folder / ("run-" + id + ".sqlite3");
    const auto errPath = folder / ("run-" + id + "-err.txt");

    std::string extra;
    for (const std::string& argument : options.arguments) {
        extra += " " + Quote(argument);
    }
    // Without a server of its own a run must not reach one that happens to be running here:
    // the online services point at a loopback port that nothing serves.
    const std::string environment = options.environment.empty()
                                        ? "TIRVANDEL_BACKEND_URL=http://127.0.0.1:1 "
                                          "TIRVANDEL_WORLD_TIME_URL=http://127.0.0.1:1 "
                                          "TIRVANDEL_TIME_FILE_URL=http://127.0.0.1:1"
                                        : options.environment;
    // The environment stays unquoted because the shell must read it as assignments in front of the
    // command. A caller's own environment replaces the loopback addresses as a whole. Standard
    // error goes to a file, since the pipe carries standard output alone and its lines must parse
    // as JSON.
    const std::string command = environment + " " + Quote(TIRVANDEL_BINARY) + " --headless" +
                                extra + " --prefs " + Quote(prefsPath) + " --seed " +
                                std::to_string(seed) + " --scene " + std::to_string(options.scene) +
                                (screen.empty() ? "" : " --screen " + screen) + " --script " +
                                Quote(scriptPath) + " 2>" + Quote(errPath);
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    // Null means that the shell itself could not be started; a missing binary shows up later as
    // the shell's exit status 127. The result returned here keeps its status of -1.
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << TIRVANDEL_BINARY;
        return result;
    }
    std::string out;
    char buffer[65536];
    std::size_t read = 0;
    // Reads to the end of the output before pclose, so the game never blocks on a full pipe or
    // loses its reader.
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, read);
    }
    const int status = ::pclose(pipe);
    // An end by signal has no exit code and is reported as -1. pclose has waited for the command
    // by now, so the error file read next is complete.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadFile(errPath);

    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // A line that does not parse fails the test but not the run: it is left out and the lines
        // after it are still read.
        try {
            result.lines.push_back(nlohmann::json::parse(line));
        } catch (const nlohmann::json::exception& e) {
            ADD_FAILURE() << "not a JSON line: " << line << " (" << e.what() << ")";
        }
    }
    int logLines = 0;
    for (const auto& json : result.lines) {
        if (json.is_object() && json.contains("log")) {
            CheckGameLog(json["log"]);
            ++logLines;
        }
    }
    // The closing `log` did run (the script did not quit or fail first): its line is ours.
    if (closingLog >= 0 && logLines == closingLog && !result.lines.empty()) {
        // For the script "log\nstate\n" closingLog is 2, the script's own `log` plus the added
        // one. Two log lines mean the added one ran, and as the last command it printed the last
        // line. If the script quit after its first `log`, just one came and nothing is dropped.
        result.lines.pop_back();
    }
    std::error_code ignored;
    for (const auto& path : {errPath, prefsPath}) {
        std::filesystem::remove(path, ignored);
    }
    // SQLite can leave these two files beside a database in write-ahead mode; often there are
    // none, and the error code swallows that.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::remove(prefsPath.string() + suffix, ignored);
    }
    return result;
}

// Ends the script with a newline so that the next commands start on their own line; adding nothing
// to an empty script leaves it empty.
void Scenario::Add(const std::string& commands) {
    script_ += commands;
    if (!script_.empty() && script_.back() != '\n') {
        script_ += '\n';
    }
}

// The command goes into this replay only, not into script_, so asking does not change later runs.
// Its answer is the last line because Run has already dropped that of the added `log`.
nlohmann::json Scenario::Query(const std::string& command) {
    const RunResult run = GameProcess::Run(script_ + command + "\n", seed_);
    EXPECT_EQ(run.status, 0) << run.err << "\nscript:\n" << script_;
    if (run.lines.empty()) {
        ADD_FAILURE() << "no output; script:\n" << script_;
        return nlohmann::json::object();
    }
    return run.lines.back();
}

nlohmann::json Scenario::State() {
    return Query("state");
}

nlohmann::json Scenario::Dump() {
    return Query("dump");
}

std::vector<std::string> AcceptedWords() {
    std::ifstream in(std::string(TIRVANDEL_SOURCE_DIR) + "/assets/words/accepted.txt");
    std::vector<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        // Strips the \r of a CRLF line end, which would otherwise make each word differ from the
        // game's.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            words.push_back(line);
        }
    }
    return words;
}

// Keeps the order of the list, so the same arguments give the same words. A list that is too
// short, or a file that did not open, fails the test here and returns what was found.
std::vector<std::string> WrongWords(const std::string& secret, std::size_t count) {
    std::vector<std::string> words;
    for (const std::string& word : AcceptedWords()) {
        if (words.size() == count) {
            break;
        }
        if (word != secret) {
            words.push_back(word);
        }
    }
    EXPECT_EQ(words.size(), count) << "the accepted list is too short";
    return words;
}

// Tiles with an empty letter add nothing, so a half-filled row gives a shorter word. A missing row
// or field throws.
std::string RowWord(const nlohmann::json& state, int row) {
    std::string word;
    for (const auto& tile : state.at("rows").at(row).at("tiles")) {
        word += tile.at("letter").get<std::string>();
    }
    return word;
}

int KeysWith(const nlohmann::json& state, const std::string& validity) {
    int count = 0;
    for (const auto& key : state.at("keys")) {
        count += key.at("validity") == validity ? 1 : 0;
    }
    return count;
}

std::string KeyValidity(const nlohmann::json& state, const std::string& letter) {
    for (const auto& key : state.at("keys")) {
        if (key.at("letter") == letter) {
            return key.at("validity");
        }
    }
    // A text rather than an exception, so that a comparison in a test fails and shows the reason.
    return "no key";
}

nlohmann::json Object(const nlohmann::json& dump, const std::string& name) {
    for (const auto& object : dump.at("objects")) {
        if (object.at("name") == name) {
            return object;
        }
    }
    return nullptr;
}

// Splits by UTF-16 unit, which is one letter each for the Persian alphabet; a character that needs
// a surrogate pair would not survive this.
std::vector<std::string> Letters(const std::string& utf8Word) {
    std::vector<std::string> letters;
    for (char16_t unit : engine::Utf::ToUtf16(utf8Word)) {
        letters.push_back(engine::Utf::ToUtf8(std::u16string(1, unit)));
    }
    return letters;
}

}  // namespace scenario
