// The real game on damaged stores and damaged assets: it starts, says what is wrong in one clear
// log line, plays, and loses nothing that could still be read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Owns a fresh folder for as long as the object lives; everything a test puts below it goes when
// the object leaves scope, also when an ASSERT returns early.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and path_ is
        // taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "tirvandel-faults-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path_ = pattern;
    }
    ~TempDir() {
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // program from inside a destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are handed over
    // before the game is started on the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Quote(const fs::path& path) {
    std::string quoted = "'";
    for (char c : path.string()) {
        // A single quote cannot be escaped inside single quotes: the string is closed, an escaped
        // quote added and the string reopened. So it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// What one run of the game left behind: its exit code, its standard output as one JSON value per
// line, and its standard error as text.
struct GameRun {
    // Stays -1 when the game could not be started or was ended by a signal.
    int status = -1;
    std::vector<json> lines;
    std::vector<json> log;  // every log line the script's `log` commands printed
    std::string err;

    // Searches from the end, so the latest answer wins. When no line has the field the result is a
    // null value; indexing that by key gives null again, so a caller's comparison fails without an
    // exception.
    json Last(const char* field) const {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->contains(field)) {
                return *it;
            }
        }
        return json();
    }
    // Log lines at `level` whose text holds `part`.
    int Count(const std::string& level, const std::string& part) const {
        int found = 0;
        for (const json& line : log) {
            // Each match adds 1. An empty `part` is found in every text, so Count("error", "")
            // counts all errors.
            found += line["level"] == level &&
                     line["text"].get<std::string>().find(part) != std::string::npos;
        }
        return found;
    }
};

// Runs the game headless on `prefs`, with the assets in `assets` (the repo's when empty).
GameRun RunGame(const fs::path& folder, const fs::path& prefs, const std::string& script,
                const fs::path& assets = {}) {
    const fs::path scriptPath = folder / "script.txt";
    const fs::path errPath = folder / "err.txt";
    WriteFile(scriptPath, script);
    // The online services point at a loopback port nothing serves, whatever runs here.
    const std::string offline =
        "TIRVANDEL_BACKEND_URL=http://127.0.0.1:1 "
        "TIRVANDEL_WORLD_TIME_URL=http://127.0.0.1:1 "
        "TIRVANDEL_TIME_FILE_URL=http://127.0.0.1:1 ";
    // popen hands this to a shell, which is why every path is quoted. The variables in front apply
    // to this one command, and standard error goes to a file so that only standard output comes
    // through the pipe.
    const std::string command =
        offline + (assets.empty() ? "" : "TIRVANDEL_ASSETS=" + Quote(assets) + " ") +
        Quote(TIRVANDEL_BINARY) + " --headless --prefs " + Quote(prefs) +
        " --seed 5 --scene 1 --script " + Quote(scriptPath) + " 2>" + Quote(errPath);
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // An ASSERT would not compile in a function that returns a value, so the failure is
        // recorded and the empty run returned.
        ADD_FAILURE() << "cannot start the game";
        return run;
    }
    std::string out;
    char buffer[65536];
    // Read to the end before pclose: closing early could break the game's writes, and waiting for
    // it with a full pipe could hang.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadFile(errPath);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Without exceptions, a line that is not JSON becomes a discarded value that has no
        // fields. It still takes its place, so an index into `lines` matches the output line.
        run.lines.push_back(json::parse(line, nullptr, false));
        if (run.lines.back().contains("log")) {
            for (const json& entry : run.lines.back()["log"]) {
                run.log.push_back(entry);
            }
        }
    }
    return run;
}

void ExecSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // An ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A store the game wrote, with 200 coins on level 7 and a long name.
void WriteGoodStore(const fs::path& folder, const fs::path& prefs) {
    std::string script = "pref-set coins int 200\npref-set level int 7\n";
    // 60 values of 400 characters put 24,000 characters into the store, so it is much larger than
    // two numbers would make it. The last one, filler59, is read back by the asset test.
    for (int i = 0; i < 60; ++i) {
        script += "pref-set filler" + std::to_string(i) + " string " + std::string(400, 'x') + "\n";
    }
    ASSERT_EQ(RunGame(folder, prefs, script).status, 0);
}

// Makes `path` unwritable even for root (an immutable file); false where that is not possible.
bool MakeReadOnly(const fs::path& path, bool readOnly) {
    const fs::perms mode = readOnly ? fs::perms::owner_read | fs::perms::group_read
                                    : fs::perms::owner_read | fs::perms::owner_write;
    // The mode is changed before the immutable flag is set, because an immutable file refuses the
    // change. Undoing goes the other way round: flag first, mode last.
    if (readOnly) {
        fs::permissions(path, mode, fs::perm_options::replace);
    }
    // Root writes whatever the mode says; only the immutable flag stops it.
    if (geteuid() == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        int flags = 0;
        bool set = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (set) {
            // Only the immutable bit changes; the file's other flags are written back as they were
            // read.
            flags = readOnly ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            set = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) {
            ::close(fd);
        }
        if (!set) {
            return false;
        }
    }
    if (!readOnly) {
        fs::permissions(path, mode, fs::perm_options::replace);
    }
    // The outcome is tried out rather than assumed: opening for writing must fail after locking
    // and succeed after unlocking.
    const int probe = ::open(path.c_str(), O_WRONLY);
    if (probe >= 0) {
        ::close(probe);
    }
    return (probe < 0) == readOnly;
}

// Finds stores the game has renamed: prefs.sqlite3.corrupt-1 would count,
// prefs.sqlite3.corrupt-1-wal would not. The order is whatever the folder gives.
std::vector<fs::path> MovedAside(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        // The moved store itself, not its write-ahead log or shared-memory file.
        if (file.starts_with(name + ".corrupt-") && !file.ends_with("-wal") &&
            !file.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The first `state` is the second output line, lines[1], and shows the values as loaded. Coins are
// set to 9 only after the second `state`, so the last scene still shows the loaded amount while
// the store should end with 9.
const std::string kPlay = "log\nstate\ntap GoToLevels\nwait 2\nstate\npref-set coins int 9\nlog\n";

TEST(DamagedStore, TheGameStartsSaysWhatIsWrongAndKeepsTheDamagedFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder, const fs::path& prefs)> damage;
    };
    const Case cases[] = {
        {"cut in half",
         [](const fs::path& folder, const fs::path& prefs) {
             WriteGoodStore(folder, prefs);
             fs::resize_file(prefs, fs::file_size(prefs) / 2);
         }},
        {"random bytes",
         [](const fs::path&, const fs::path& prefs) {
             // A fixed seed gives the same 16384 bytes on every run, so a failure can be repeated.
             std::mt19937 random(11);
             std::string bytes(16384, '\0');
             for (char& byte : bytes) {
                 byte = static_cast<char>(random());
             }
             WriteFile(prefs, bytes);
         }},
        {"a database of another schema",
         [](const fs::path&, const fs::path& prefs) {
             // The file does not exist yet; SQLite creates it, giving a sound database that holds
             // only a foreign table.
             ExecSql(prefs,
                     "CREATE TABLE scores (player TEXT, points INTEGER);"
                     "INSERT INTO scores VALUES ('x', 5);");
         }},
        {"a directory in its place",
         [](const fs::path&, const fs::path& prefs) {
             fs::create_directories(prefs);
             WriteFile(prefs / "keep.txt", "someone's file");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so the search for moved stores finds only what this case
        // left.
        TempDir dir;
        const fs::path prefs = dir.Path() / "prefs.sqlite3";
        c.damage(dir.Path(), prefs);
        // Taken before the game runs, as the reference for the kept file. A folder has no bytes to
        // compare, so it is checked by its keep.txt instead.
        const std::string before = fs::is_regular_file(prefs) ? ReadFile(prefs) : "";

        const GameRun run = RunGame(dir.Path(), prefs, kPlay);
        ASSERT_EQ(run.status, 0) << run.err;
        // Exactly one error may name the store: none would hide the damage, and two would repeat
        // it.
        EXPECT_EQ(run.Count("error", prefs.string()), 1) << run.Last("log").dump();
        EXPECT_EQ(run.Last("scene")["scene"], 2) << "the game plays on";
        // This holds for the halved store too: its 200 coins are not taken over.
        EXPECT_EQ(run.Last("scene")["dataManager"]["coins"], 100) << "a fresh player";

        // The damaged store is kept aside, byte for byte (or with its contents, for a folder).
        const std::vector<fs::path> aside = MovedAside(dir.Path(), "prefs.sqlite3");
        ASSERT_EQ(aside.size(), 1u);
        if (fs::is_directory(aside[0])) {
            EXPECT_EQ(ReadFile(aside[0] / "keep.txt"), "someone's file");
        } else {
            // Compared inside EXPECT_TRUE, so a failure does not print two binary files.
            EXPECT_TRUE(ReadFile(aside[0]) == before) << "the kept file differs";
        }
        // The new store is sound and holds what this run set.
        const GameRun again = RunGame(dir.Path(), prefs, "prefs\nlog\n");
        EXPECT_EQ(again.Last("prefs")["prefs"]["coins"]["value"], 9);
        EXPECT_EQ(again.Count("error", ""), 0) << again.Last("log").dump();
    }
}

TEST(DamagedStore, AReadOnlyStoreIsReadAndTheRunKeepsItsChangesInMemory) {
    TempDir dir;
    const fs::path prefs = dir.Path() / "prefs.sqlite3";
    WriteGoodStore(dir.Path(), prefs);
    // Leave no write-ahead log behind: the file alone holds the values.
    ExecSql(prefs, "PRAGMA wal_checkpoint(TRUNCATE);");
    // Some file systems have no immutable flag, and root then writes regardless of the mode; the
    // test is skipped there.
    if (!MakeReadOnly(prefs, true)) {
        GTEST_SKIP() << "cannot make a file read-only here";
    }
    // Read after the checkpoint, which itself may write to the file.
    const std::string before = ReadFile(prefs);
    const GameRun run = RunGame(dir.Path(), prefs, kPlay + "prefs\n");
    // Undone before the first ASSERT: if that returned early, TempDir could not delete a file
    // still marked immutable.
    MakeReadOnly(prefs, false);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Count("error", "read-only"), 1) << run.Last("log").dump();
    EXPECT_EQ(run.lines[1]["dataManager"]["coins"], 200) << "the readable values were read";
    EXPECT_EQ(run.lines[1]["dataManager"]["level"], 7);
    // The run itself sees 9, while the comparison below shows that the file never received it.
    EXPECT_EQ(run.Last("prefs")["prefs"]["coins"]["value"], 9) << "kept in memory";
    EXPECT_TRUE(ReadFile(prefs) == before) << "the read-only file changed";
}

TEST(DamagedStore, AMissingFolderIsCreatedWithoutComplaint) {
    TempDir dir;
    const fs::path prefs = dir.Path() / "no" / "such" / "folder" / "prefs.sqlite3";
    const GameRun run = RunGame(dir.Path(), prefs, kPlay);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Count("error", ""), 0) << run.Last("log").dump();
    EXPECT_TRUE(fs::is_regular_file(prefs));
    // A second run reads the value back, which proves that it reached the disk and not just the
    // first run's memory.
    EXPECT_EQ(RunGame(dir.Path(), prefs, "prefs\n").Last("prefs")["prefs"]["coins"]["value"], 9);
}

TEST(DamagedAssets, EachDamageIsLoggedAndThePlayersDataSurvives) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& assets)> damage;
        const char* level;  // of the log line that names the damage
        const char* says;
    };
    const Case cases[] = {
        {"empty word lists",
         [](const fs::path& assets) {
             WriteFile(assets / "words/accepted.txt", "");
             WriteFile(assets / "words/record.txt", "");
         },
         "error", "word list holds no word"},
        {"a word list off its stride",
         [](const fs::path& assets) {
             std::string text = ReadFile(assets / "words/record.txt");
             // With CR LF a five-unit word takes 7 units; without the CR it takes 6, so the words
             // no longer begin at multiples of 7.
             std::erase(text, '\r');
             WriteFile(assets / "words/record.txt", text);
         },
         "warning", "7-unit stride"},
        {"no word lists at all", [](const fs::path& assets) { fs::remove_all(assets / "words"); },
         "error", "cannot read asset"},
        {"no fonts",
         [](const fs::path& assets) {
             for (const char* font : {"Vazirmatn-Regular.ttf", "Vazirmatn-Bold.ttf"}) {
                 fs::remove(assets / "fonts" / font);
             }
         },
         "error", "Fonts: cannot read"},
        {"no pictures",
         [](const fs::path& assets) {
             for (const auto& entry : fs::directory_iterator(assets / "pictures")) {
                 if (entry.path().extension() == ".svg") {
                     fs::remove(entry.path());
                 }
             }
         },
         "warning", "cannot load the picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path assets = dir.Path() / "assets";
        // The damage is done to a copy, so the source tree's assets stay whole for the other cases
        // and tests.
        fs::copy(fs::path(TIRVANDEL_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        c.damage(assets);
        const fs::path prefs = dir.Path() / "prefs.sqlite3";
        // No assets folder is passed, so the store is written by a game with undamaged assets.
        WriteGoodStore(dir.Path(), prefs);

        const fs::path shot = dir.Path() / "shot.png";
        // The last `log` follows the screenshot, so it also brings out what was logged while
        // drawing.
        const GameRun run =
            RunGame(dir.Path(), prefs,
                    "load 1\n" + kPlay + "screenshot " + shot.string() + "\nlog\n", assets);
        ASSERT_EQ(run.status, 0) << run.err;
        // At least one, not exactly one, since a case can damage several files and each may be
        // logged.
        EXPECT_GE(run.Count(c.level, c.says), 1) << json(run.log).dump();
        EXPECT_EQ(run.Last("scene")["scene"], 2) << "the game plays on";
        EXPECT_TRUE(fs::is_regular_file(shot)) << "the screen still draws";

        // Read back in a new run with the undamaged assets: level and filler59 must have survived
        // from the good store, and coins must be the 9 set during the damaged run.
        const json prefsNow = RunGame(dir.Path(), prefs, "prefs\n").Last("prefs")["prefs"];
        EXPECT_EQ(prefsNow["level"]["value"], 7);
        EXPECT_EQ(prefsNow["coins"]["value"], 9);
        EXPECT_EQ(prefsNow["filler59"]["value"], std::string(400, 'x'));
    }
}

}  // namespace
