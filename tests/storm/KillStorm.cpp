// A kill storm: runs the real game headless on one preference file, sets preferences and plays
// through a pipe, and kills it with SIGKILL at a random instant, again and again. A set counts
// as returned once the query after it has answered. After each kill the store must open, pass
// SQLite's integrity check and hold every value whose set returned (or the one set after it,
// which may have landed just before the kill).
// Usage: kill_storm GAME_BINARY [--kills N] [--seed N] [--max-delay-ms N] [--dir FOLDER]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PrefValue.h"
#include "engine/prefs/SqlitePrefsBackend.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefValue;
using nlohmann::json;

struct Options {
    std::string game;
    int kills = 1000;
    std::uint64_t seed = 1;
    int maxDelayMs = 1200;
    fs::path dir;
};

// What the store may hold for a key: the value whose set returned, and the one sent after it.
struct Expected {
    // Empty until a set of the key is confirmed or a check after a kill finds a value in the
    // store.
    std::optional<PrefValue> returned;
    // Filled just before the set is sent and emptied once it is confirmed. Sets go out one at a
    // time, so at a kill at most one key has a pending value.
    std::optional<PrefValue> pending;
};

// One game process with a pipe each way.
class Child {
public:
    // Starts the game with its standard input and output on two pipes, so commands go in and
    // answers come back one line at a time.
    Child(const Options& options, const fs::path& prefs, std::uint64_t seed) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            throw std::runtime_error("pipe failed");
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, 2);
            // The game must not keep the storm's ends: holding the write end of its own input, it
            // would never see that input close.
            close(in[1]);
            close(out[0]);
            const std::string seedText = std::to_string(seed);
            execl(options.game.c_str(), options.game.c_str(), "--headless", "--prefs",
                  prefs.c_str(), "--seed", seedText.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl failed. _exit skips the exit handlers and stream buffers
            // copied from the storm, and main then reports a game that ended by itself.
            _exit(127);
        }
        // The storm must drop the game's ends too. With out[1] still open here, read would not
        // report end of file after the kill, and ReadLine would block for good.
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~Child() {
        close(toChild_);
        close(fromChild_);
    }
    pid_t pid() const { return pid_; }

    // False on an error or a short write. Writing to a dead game fails here instead of ending the
    // storm, because main ignores SIGPIPE.
    bool Send(const std::string& line) {
        const std::string text = line + "\n";
        return write(toChild_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // The next line of output, or nothing once the child is gone.
    std::optional<std::string> ReadLine() {
        // One read may bring several lines or part of one, so buffer_ keeps the rest between calls
        // and is searched before reading again.
        for (;;) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            char chunk[4096];
            const ssize_t n = read(fromChild_, chunk, sizeof chunk);
            // Half a line left in buffer_ is not returned, so an answer cut off by the kill does
            // not confirm a set.
            if (n <= 0) {
                return std::nullopt;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Reaps the game and returns the raw wait status, which main takes apart with the W macros.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        return status;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

std::string Describe(const PrefValue& value) {
    return std::visit(
        [](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return "\"" + v + "\"";
            } else {
                return std::to_string(v);
            }
        },
        value);
}

// Returns "ok" for a sound database, otherwise the reported problems run together or the reason
// the check could not run. If stepping fails before the first row, the result stays empty, which
// main also treats as not ok.
std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Read-only, so the check does not create a missing file.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
            SQLITE_OK) {
            result.clear();
            while (sqlite3_step(statement) == SQLITE_ROW) {
                result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            }
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    // SQLite usually hands back a handle even when opening fails, and it must be closed then too;
    // closing a null handle does nothing.
    sqlite3_close(db);
    return result;
}

// Plays and sets until the pipe breaks; returns the number of sets that returned.
long Converse(Child& child, std::mt19937_64& random, std::map<std::string, Expected>& expected,
              long& counter, long& guesses) {
    // Only `state` and `log` have a line read after them. A new command that answers with a line
    // needs its own ReadLine, or each later answer is taken for the wrong command.
    long returned = 0;
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (;;) {
        // About one round in four plays; the others set a preference, so kills also land among the
        // writes the game makes by itself.
        if (pick(4) == 0) {  // play the record mode: win, go on, now and then go back
            if (!child.Send("state")) {
                return returned;
            }
            const std::optional<std::string> line = child.ReadLine();
            if (!line) {
                return returned;
            }
            const json state = json::parse(*line, nullptr, false);
            // A missing or non-string field becomes an empty string, which matches none of the
            // modes and states below.
            const std::string mode = state.value("mode", json()).is_string() ? state["mode"] : "";
            const std::string gameState =
                state.value("gameState", json()).is_string() ? state["gameState"] : "";
            // Outside the record mode this loads at once; inside it, about one time in eight. Send
            // results are ignored in this branch because a dead game shows at the next checked
            // Send or ReadLine.
            if (mode != "record" || pick(8) == 0) {
                child.Send("load 1");
            } else if (gameState == "Menu") {
                // The record mode opens once 32 levels are solved; the menu reads it at start.
                if (state["dataManager"].is_object() && state["dataManager"]["level"] < 32) {
                    child.Send("pref-set level int 40");
                    child.Send("load 1");
                }
                child.Send("tap vozararBtn");
                child.Send("wait 0.5");
            } else if (gameState == "Game" && state["canAddLetter"] == true &&
                       state["currentWordContainerIndex"] == 0 &&
                       state.value("secretWord", json()).is_string()) {
                ++guesses;
                child.Send("type " + state["secretWord"].get<std::string>());
                child.Send("tap tryButton");
                child.Send("wait 1.5");  // the win panel comes once the row has turned
            } else if (gameState == "LevelComplete" || gameState == "Gameover") {
                child.Send("tap NextButtonCallback");
                child.Send("wait 0.5");
            } else {
                child.Send("wait 0.5");
            }
            continue;
        }
        // Only 24 keys, storm.0 to storm.23, so most sets soon overwrite an older value and a lost
        // write shows as a stale one.
        const std::string key = "storm." + std::to_string(pick(24));
        // The counter runs on across kills, so a value found in the store points to the set that
        // wrote it.
        ++counter;
        PrefValue value;
        std::string command;
        switch (pick(3)) {
            case 0:
                value = static_cast<std::int32_t>(counter);
                command = "pref-set " + key + " int " + std::to_string(counter);
                break;
            case 1:
                // The remainder keeps the number small enough for a float to hold it and its half
                // exactly, so the text sent and the value compared agree. Counter 1000007 gives
                // 7.5 in both.
                value = static_cast<float>(counter % 1000000) + 0.5f;
                command = "pref-set " + key + " float " + std::to_string(counter % 1000000) + ".5";
                break;
            default:
                // The spaces check that the whole rest of the line is stored, not just its first
                // word.
                value = "v" + std::to_string(counter) + " with spaces";
                command = "pref-set " + key + " string " + std::get<std::string>(value);
                break;
        }
        Expected& slot = expected[key];
        // Must come before the send: the kill can land after the game has stored the value but
        // before it answers. If a step below fails, the value stays pending for main to accept.
        slot.pending = value;
        if (!child.Send(command) || !child.Send("log") || !child.ReadLine()) {
            return returned;
        }
        slot.returned = value;  // the answer to `log` proves the set before it returned
        slot.pending.reset();
        ++returned;
    }
}

// Takes the game's path, then pairs of flag and value. An unknown flag gives false, and main
// prints the usage.
bool ParseOptions(int argc, char** argv, Options& options) {
    if (argc < 2) {
        return false;
    }
    options.game = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--kills") {
            options.kills = std::stoi(argv[i + 1]);
        } else if (flag == "--seed") {
            options.seed = std::stoull(argv[i + 1]);
        } else if (flag == "--max-delay-ms") {
            options.maxDelayMs = std::stoi(argv[i + 1]);
        } else if (flag == "--dir") {
            options.dir = argv[i + 1];
        } else {
            return false;
        }
    }
    // Program, game and whole pairs make an even count. With `kill_storm game --kills 10 --seed`,
    // argc is 5: the loop stops before the lone --seed, and this rejects it.
    return argc % 2 == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: kill_storm GAME [--kills N] [--seed N] [--max-delay-ms N] "
                     "[--dir FOLDER]\n";
        return 2;
    }
    // By default the first write to a killed game would end the storm as well.
    signal(SIGPIPE, SIG_IGN);
    // Read before the folder is filled in, since it decides the removal at the end. A folder given
    // with --dir is kept, which leaves the store there to look at after a finding.
    const bool ownDir = options.dir.empty();
    if (ownDir) {
        options.dir = fs::temp_directory_path() / ("tirvandel-storm-" + std::to_string(getpid()));
    }
    fs::create_directories(options.dir);
    // Every run uses this same file, so damage or a lost value from one kill would carry into the
    // next run.
    const fs::path prefs = options.dir / "prefs.sqlite3";
    // The seed fixes the sequence of draws but not the instant of a kill. How many draws Converse
    // makes depends on timing, so the same seed does not repeat a storm exactly.
    std::mt19937_64 random(options.seed);
    std::map<std::string, Expected> expected;
    long counter = 0;
    long returnedSets = 0;
    long guesses = 0;  // winning guesses sent
    int killedWhileRunning = 0;
    int findings = 0;
    const auto started = std::chrono::steady_clock::now();

    // Stops after the first kill with a finding, so no later run writes over the store that showed
    // it.
    for (int kill = 0; kill < options.kills && findings == 0; ++kill) {
        const int delayMs = std::uniform_int_distribution<int>(0, options.maxDelayMs)(random);
        Child child(options, prefs, random());
        // The delay counts from just after the fork, so a short one can kill the game before it
        // has created its store.
        std::thread killer([&child, delayMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            ::kill(child.pid(), SIGKILL);
        });
        returnedSets += Converse(child, random, expected, counter, guesses);
        // Join before Wait: until the game is reaped its process id cannot be reused, so a late
        // kill cannot hit another process even if the game ended early.
        killer.join();
        const int status = child.Wait();
        // A game that exited or crashed first keeps its own status, because a signal to an ended
        // process changes nothing.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++killedWhileRunning;
        } else {
            std::cerr << "kill " << kill << ": the game ended by itself (status " << status
                      << ") before the kill\n";
            ++findings;
        }

        // Runs before the backend below opens the file, so the backend cannot alter it first. A
        // missing file is no finding here, as the kill may have come before it was created.
        const std::string integrity = IntegrityCheck(prefs);
        if (fs::exists(prefs) && integrity != "ok") {
            std::cerr << "kill " << kill << ": integrity check: " << integrity << "\n";
            ++findings;
        }
        // The result is dropped so that lines captured earlier are not blamed on this opening.
        engine::Log::TakeCaptured();
        engine::SqlitePrefsBackend store(prefs);
        for (const engine::LogEntry& entry : engine::Log::TakeCaptured()) {
            if (entry.level != engine::LogLevel::Debug) {
                std::cerr << "kill " << kill << ": opening the store: " << entry.text << "\n";
                ++findings;
            }
        }
        if (!store.IsPersistent()) {
            std::cerr << "kill " << kill << ": the store did not open\n";
            ++findings;
        }
        for (auto& [key, slot] : expected) {
            const PrefValue* stored = store.Find(key);
            // With v7 returned and v8 pending, the store may hold either; v3 or nothing is a
            // finding. A key may be absent only while no set of it has returned.
            const bool isReturned = stored && slot.returned && *stored == *slot.returned;
            const bool isPending = stored && slot.pending && *stored == *slot.pending;
            const bool absentOk = !stored && !slot.returned;
            if (!isReturned && !isPending && !absentOk) {
                std::cerr << "kill " << kill << " after " << delayMs << " ms: " << key << " holds "
                          << (stored ? Describe(*stored) : "nothing")
                          << ", its last returned set was "
                          << (slot.returned ? Describe(*slot.returned) : "none") << "\n";
                ++findings;
            }
            // Whatever the store holds is now what the next run starts from.
            if (stored) {
                slot.returned = *stored;
            }
            // The pending set has either landed, and is now the returned value, or is lost. Left
            // in place, it would excuse a wrong value after a later kill.
            slot.pending.reset();
        }
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "kill storm: " << killedWhileRunning << " kills in " << seconds << " s, "
              << returnedSets << " sets returned, " << guesses << " winning guesses sent, "
              << expected.size() << " keys checked, " << findings << " findings" << std::endl;
    if (ownDir) {
        // With the error code, a failed removal neither throws nor changes the result.
        std::error_code ignored;
        fs::remove_all(options.dir, ignored);
    }
    return findings == 0 ? 0 : 1;
}
