/*
 * Exercises the preference store at two levels: through the PlayerPrefs facade, with one set of
 * tests run against three kinds of backend, and directly on SqlitePrefsBackend, for damaged files,
 * locks and killed writers. A facade test installs a backend, makes its changes, runs its checks
 * and, for a store that persists, closes and reopens it and runs the same checks again. The
 * installed backend and the captured log belong to the whole process, so fixtures drain the log
 * before a test and facade tests put the memory store back after it. The kill tests fork a child
 * that writes and dies by SIGKILL, then open its file in the parent to see what was kept.
 */
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/ExpectLog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/FlushingPrefsBackend.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefsBatch.h"
#include "engine/prefs/SqlitePrefsBackend.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// A fresh folder under the system temp dir, removed with its contents.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string and the path is taken from it only after the call succeeded.
        std::string pattern = (fs::temp_directory_path() / "tirvandel-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of a destructor, which
        // would end the test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    const fs::path& Path() const { return path; }

private:
    fs::path path;
};

// A file that cannot be opened reads as an empty string, without an error, so callers for whom
// that matters check for it themselves.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a file with SQLite directly, the way another program would.
void ExecSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves this helper but not the test that called it; gtest still marks that
    // test as failed.
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it goes back through sqlite3_free; after a success it is
    // null, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Keeps the text of lines that are both at Error level and mention the path. Tests count the
// result: 1 means the trouble was reported once, 0 that the file opened without complaint.
std::vector<std::string> ErrorsNaming(const std::vector<LogEntry>& lines, const fs::path& path) {
    std::vector<std::string> found;
    for (const LogEntry& line : lines) {
        if (line.level == LogLevel::Error && line.text.find(path.string()) != std::string::npos) {
            found.push_back(line.text);
        }
    }
    return found;
}

// Same float, bit for bit (keeps -0 apart from 0); any NaN matches any NaN.
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    // Comparing bits tells -0.0f (0x80000000) from 0.0f (0x00000000), which == would call equal.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Each of the three store types gives the typed suite the same two things: Open, which makes a
// backend for a path, and kPersists, which says whether the checks run again after reopening. This
// one ignores the path and has nothing to come back to.
struct MemoryStore {
    static constexpr bool kPersists = false;
    static std::unique_ptr<PrefsBackend> Open(const fs::path&) {
        return std::make_unique<MemoryPrefsBackend>();
    }
};

struct SqliteStore {
    static constexpr bool kPersists = true;
    static std::unique_ptr<PrefsBackend> Open(const fs::path& path) {
        return std::make_unique<SqlitePrefsBackend>(path);
    }
};

// The web page's store: SQLite on a file system that lasts only once copied out (to the
// browser's IndexedDB). A flush copies the live folder to a saved one; opening starts from the
// saved copy, as a reloaded page does, so only what was flushed comes back.
struct FlushedSqliteStore {
    static constexpr bool kPersists = true;
    static std::unique_ptr<PrefsBackend> Open(const fs::path& path) {
        // For a path dir/prefs.sqlite3 the database really lives at dir/live/prefs.sqlite3, with
        // its flushed copy in dir/saved. On the first open neither folder exists, and the SQLite
        // store creates its own parent folder.
        const fs::path live = path.parent_path() / "live";
        const fs::path saved = path.parent_path() / "saved";
        // Dropping the live folder throws away whatever was not flushed. Without this a missing
        // flush would go unnoticed, since reopening would find the data still there.
        fs::remove_all(live);
        if (fs::exists(saved)) {
            fs::copy(saved, live, fs::copy_options::recursive);
        }
        // The flush callback captures both paths by value because it lives on in the backend after
        // Open has returned.
        return std::make_unique<FlushingPrefsBackend>(
            std::make_unique<SqlitePrefsBackend>(live / path.filename()), [live, saved] {
                // The old copy has to go first: fs::copy without an overwrite option reports an
                // error for a file that already exists, and a file gone from the live folder would
                // linger in the saved one. Copying the whole folder also takes along the files
                // SQLite keeps beside the database.
                fs::remove_all(saved);
                fs::copy(live, saved, fs::copy_options::recursive);
            });
    }
};

// gtest calls GetName for each type in the list to name its copy of the suite, so a failure reads
// PlayerPrefsTest/Sqlite rather than a bare index.
struct StoreNames {
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryStore>   ? "Memory"
               : std::is_same_v<T, SqliteStore> ? "Sqlite"
                                                : "FlushedSqlite";
    }
};

// The behaviour every backend shares, seen through the PlayerPrefs facade.
template <typename Store>
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lines left by earlier tests are dropped before the store opens, so anything logged while
        // opening counts towards the check in TearDown.
        Log::TakeCaptured();
        PlayerPrefs::SetBackend(Store::Open(File()));
    }

    void TearDown() override {
        // The store is closed before the log is read, so a complaint made while closing also fails
        // the test. It also lets go of the file before the dir member removes the folder.
        PlayerPrefs::SetBackend(nullptr);
        for (const LogEntry& line : Log::TakeCaptured()) {
            EXPECT_EQ(line.level, LogLevel::Debug) << "unexpected log line: " << line.text;
        }
    }

    fs::path File() const { return dir.Path() / "prefs.sqlite3"; }

    // Runs the checks on the open store, then (for a file store) again after closing and opening
    // the file, so they also see what reached the disk.
    void CheckNowAndAfterReopen(const std::function<void()>& checks) {
        {
            SCOPED_TRACE("open store");
            checks();
        }
        if constexpr (Store::kPersists) {
            // The old store must be closed before Store::Open runs. In a single call the argument
            // would be evaluated first, opening a second store over the first; for
            // FlushedSqliteStore that would delete the live folder under an open database.
            PlayerPrefs::SetBackend(nullptr);
            PlayerPrefs::SetBackend(Store::Open(File()));
            SCOPED_TRACE("after reopening");
            checks();
        }
    }

    TempDir dir;
};

using Stores = ::testing::Types<MemoryStore, SqliteStore, FlushedSqliteStore>;
TYPED_TEST_SUITE(PlayerPrefsTest, Stores, StoreNames);

TYPED_TEST(PlayerPrefsTest, MissingKeysReadAsTheCallersDefault) {
    // The fixture is a class template, so inside a typed test its members are found only through
    // this->.
    this->CheckNowAndAfterReopen([] {
        EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("coins", 100), 100);
        EXPECT_EQ(PlayerPrefs::GetFloat("TimeDuration"), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetFloat("TimeDuration", 2.5f), 2.5f);
        EXPECT_EQ(PlayerPrefs::GetString("NewSecretWord"), "");
        EXPECT_EQ(PlayerPrefs::GetString("NewSecretWord", "رنگین"), "رنگین");
        // Reading never creates a key.
        EXPECT_TRUE(PlayerPrefs::Entries().empty());
    });
}

TYPED_TEST(PlayerPrefsTest, EachTypeRoundTrips) {
    const std::vector<std::int32_t> ints = {0,
                                            1,
                                            -1,
                                            100,
                                            std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    // Values that a detour through text or a plain == would lose: a negative zero, the smallest
    // denormal, an infinity and a NaN. SQLite turns a NaN bound as a real into NULL, so a file
    // store needs a way of its own to bring it back.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       123456.789f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    // The NUL string is built with its length, 10, because the constructor without one would stop
    // after "nul". The last string is longer than SQLite's largest page, 65536 bytes, so it has to
    // be spread over several pages.
    const std::vector<std::string> strings = {"",
                                              "رنگین",
                                              "05/10/2024",
                                              std::string("nul\0inside", 10),
                                              "quotes ' \" and \n a line break",
                                              std::string(100000, 'x')};
    for (std::size_t i = 0; i < ints.size(); ++i) {
        PlayerPrefs::SetInt("int" + std::to_string(i), ints[i]);
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]);
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        PlayerPrefs::SetString("string" + std::to_string(i), strings[i]);
    }

    this->CheckNowAndAfterReopen([&] {
        for (std::size_t i = 0; i < ints.size(); ++i) {
            // The default 42 is not among the stored values, so a key that was lost cannot pass by
            // accident.
            EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i), 42), ints[i]);
        }
        for (std::size_t i = 0; i < floats.size(); ++i) {
            const float read = PlayerPrefs::GetFloat("float" + std::to_string(i), 42.0f);
            EXPECT_TRUE(SameFloat(read, floats[i])) << "float " << i << ": " << read;
        }
        for (std::size_t i = 0; i < strings.size(); ++i) {
            EXPECT_EQ(PlayerPrefs::GetString("string" + std::to_string(i), "?"), strings[i]);
        }
        // 6 ints, 7 floats and 6 strings make 19 entries; a higher count would mean a stray key
        // and a lower one a lost key.
        EXPECT_EQ(PlayerPrefs::Entries().size(), ints.size() + floats.size() + strings.size());
    });
}

TYPED_TEST(PlayerPrefsTest, ReadingAsAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetInt("asInt", 7);
    PlayerPrefs::SetFloat("asFloat", 2.5f);
    PlayerPrefs::SetString("asString", "7");

    struct Case {
        const char* key;
        std::int32_t intRead;
        float floatRead;
        std::string stringRead;
    };
    // Reads use the defaults -1, -1.0 and "d".
    const Case cases[] = {
        {"asInt", 7, -1.0f, "d"},
        {"asFloat", -1, 2.5f, "d"},
        {"asString", -1, -1.0f, "7"},  // a string is never parsed as a number
    };
    this->CheckNowAndAfterReopen([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            // HasKey does not look at the type: the key counts as present although two of the
            // three reads below give their defaults.
            EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.intRead);
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.floatRead);
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "d"), c.stringRead);
        }
    });
}

TYPED_TEST(PlayerPrefsTest, DeleteKeyRemovesOnlyThatKey) {
    PlayerPrefs::SetInt("TimeOnExit", 30);
    PlayerPrefs::SetInt("coins", 250);
    ASSERT_TRUE(PlayerPrefs::HasKey("TimeOnExit"));

    PlayerPrefs::DeleteKey("TimeOnExit");
    PlayerPrefs::DeleteKey("neverSet");  // harmless

    this->CheckNowAndAfterReopen([] {
        EXPECT_FALSE(PlayerPrefs::HasKey("TimeOnExit"));
        EXPECT_EQ(PlayerPrefs::GetInt("TimeOnExit", -1), -1);
        EXPECT_FALSE(PlayerPrefs::HasKey("neverSet"));
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 250);
        // One entry left shows that deleting a key that was never set did not add a row for it.
        EXPECT_EQ(PlayerPrefs::Entries().size(), 1u);
    });

    // A deleted key can be set again; 12 differs from the earlier 30, so an old value coming back
    // would show.
    PlayerPrefs::SetInt("TimeOnExit", 12);
    this->CheckNowAndAfterReopen([] { EXPECT_EQ(PlayerPrefs::GetInt("TimeOnExit"), 12); });
}

TYPED_TEST(PlayerPrefsTest, SettingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::SetString("k", "one");
    PlayerPrefs::SetFloat("k", 1.5f);
    PlayerPrefs::SetInt("n", 1);
    PlayerPrefs::SetInt("n", 2);

    this->CheckNowAndAfterReopen([] {
        EXPECT_EQ(PlayerPrefs::GetFloat("k"), 1.5f);
        EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("n"), 2);
        const std::vector<PrefEntry> entries = PlayerPrefs::Entries();
        // Five sets on two keys leave two entries. The last set decides both type and value, so
        // "k" ends as the float 1.5 and the int and string written before it are gone.
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].key, "k");
        EXPECT_EQ(entries[0].Type(), PrefType::Float);
    });
}

TYPED_TEST(PlayerPrefsTest, KeysAreDataNotSql) {
    // Quotes, SQL text and the LIKE and GLOB wildcards must be taken literally. The last two keys
    // differ only after a NUL: a store that handled keys as C strings would cut both to "nul", and
    // the write of 8 would replace the 7.
    const std::vector<std::string> keys = {"",
                                           " ",
                                           "it's",
                                           "a\"b",
                                           "'; DROP TABLE prefs; --",
                                           "%_*",
                                           "کلید",
                                           "nul",
                                           std::string("nul\0key", 7)};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        PlayerPrefs::SetInt(keys[i], static_cast<std::int32_t>(i));
    }

    this->CheckNowAndAfterReopen([&] {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(PlayerPrefs::GetInt(keys[i], -1), static_cast<std::int32_t>(i))
                << "key '" << keys[i] << "'";
        }
        std::vector<std::string> listed;
        for (const PrefEntry& entry : PlayerPrefs::Entries()) {
            listed.push_back(entry.key);
        }
        // The expected order is std::string's, which compares unsigned bytes and puts a prefix
        // first: "nul" comes before the longer key that starts with it, and the Persian key, whose
        // UTF-8 bytes are above 0x7f, comes last.
        std::vector<std::string> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(listed, sorted);
    });
}

TYPED_TEST(PlayerPrefsTest, EntriesListTypesAndValuesSortedByKey) {
    PlayerPrefs::SetString("LastDateAttempted", "05/11/2024");
    PlayerPrefs::SetFloat("TimeDuration", 86.5f);
    PlayerPrefs::SetInt("DailyCount", 3);

    this->CheckNowAndAfterReopen([] {
        const std::vector<PrefEntry> entries = PlayerPrefs::Entries();
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].key, "DailyCount");
        // PrefValue is a variant, so equality needs the same type as well as the same value; an
        // int 3 that came back as the float 3.0 would fail here.
        EXPECT_EQ(entries[0].value, PrefValue(std::int32_t{3}));
        EXPECT_EQ(entries[1].key, "LastDateAttempted");
        EXPECT_EQ(entries[1].value, PrefValue(std::string("05/11/2024")));
        EXPECT_EQ(entries[2].key, "TimeDuration");
        EXPECT_EQ(entries[2].value, PrefValue(86.5f));
    });
}

TYPED_TEST(PlayerPrefsTest, DeleteAllEmptiesTheStore) {
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetFloat("TimeDuration", 1.0f);
    PlayerPrefs::SetString("LastSecretWord", "رنگین");
    PlayerPrefs::DeleteAll();

    this->CheckNowAndAfterReopen([] {
        EXPECT_TRUE(PlayerPrefs::Entries().empty());
        EXPECT_EQ(PlayerPrefs::GetInt("coins", 100), 100);
    });

    PlayerPrefs::SetInt("coins", 6);
    this->CheckNowAndAfterReopen([] { EXPECT_EQ(PlayerPrefs::GetInt("coins"), 6); });
}

TYPED_TEST(PlayerPrefsTest, ABatchIsReadAtOnceAndSavedWhole) {
    PlayerPrefs::SetInt("coins", 100);
    {
        // The inner braces end the batch before the checks below, because the reopened store can
        // only show what was saved when the batch's destructor ran.
        PrefsBatch batch;
        PlayerPrefs::SetInt("coins", 110);
        {
            PrefsBatch nested;
            PlayerPrefs::SetInt("level", 39);
            PlayerPrefs::DeleteKey("score");
        }
        PlayerPrefs::SetString("word", "abc");
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 110) << "reads see the batch at once";
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 39);
    }
    this->CheckNowAndAfterReopen([] {
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 110);
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 39);
        EXPECT_EQ(PlayerPrefs::GetString("word"), "abc");
        EXPECT_FALSE(PlayerPrefs::HasKey("score"));
    });
}

TEST(PlayerPrefs, ABatchCommitsOnceHoweverDeepItNests) {
    PlayerPrefs::SetBackend(std::make_unique<MemoryPrefsBackend>());
    // The backend is looked up afresh at each call, since a new one is installed further down. The
    // cast is to a reference, so a backend of another type throws instead of giving a wrong count.
    auto commits = [] {
        return dynamic_cast<MemoryPrefsBackend&>(PlayerPrefs::Backend()).CommitCount();
    };
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 1);
    EXPECT_EQ(commits(), 2) << "one commit a change outside a batch";
    {
        PrefsBatch batch;
        PlayerPrefs::SetInt("a", 2);
        {
            PrefsBatch nested;
            PlayerPrefs::SetInt("b", 2);
            PlayerPrefs::DeleteKey("a");
        }
        EXPECT_EQ(commits(), 2) << "nothing commits before the outermost batch ends";
        PlayerPrefs::SetInt("c", 2);
    }
    // The two sets and the delete in and around the nested batch, plus the set of "c", are four
    // changes that add one commit: 2 becomes 3.
    EXPECT_EQ(commits(), 3);
    { PrefsBatch empty; }
    EXPECT_EQ(commits(), 3) << "a batch without changes commits nothing";

    // A store installed inside a batch carries on with it.
    {
        PrefsBatch batch;
        // The replacement has a commit count of its own that starts at 0. It must learn that a
        // batch is open: otherwise the two sets would commit separately and the count would
        // already be 2 before the scope ends.
        PlayerPrefs::SetBackend(std::make_unique<MemoryPrefsBackend>());
        PlayerPrefs::SetInt("a", 3);
        PlayerPrefs::SetInt("b", 3);
        EXPECT_EQ(commits(), 0);
    }
    EXPECT_EQ(commits(), 1);
    PlayerPrefs::SetBackend(nullptr);
}

TEST(PlayerPrefs, AFlushingStoreFlushesAfterEachCommitAndNeverInsideABatch) {
    std::vector<std::string> flushed;  // what the store held at each flush
    PlayerPrefs::SetBackend(
        std::make_unique<FlushingPrefsBackend>(std::make_unique<MemoryPrefsBackend>(), [&] {
            // Each flush records the keys in the store, joined in sorted order. Reading them back
            // through the facade shows that the change was already in the store when the flush
            // ran.
            std::string held;
            for (const PrefEntry& entry : PlayerPrefs::Entries()) {
                held += entry.key;
            }
            flushed.push_back(held);
        }));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 1);
    PlayerPrefs::SetString("c", "ب");
    PlayerPrefs::DeleteKey("b");
    EXPECT_EQ(flushed, (std::vector<std::string>{"a", "ab", "abc", "ac"}));
    PlayerPrefs::GetInt("a");
    PlayerPrefs::HasKey("b");
    PlayerPrefs::Entries();
    EXPECT_EQ(flushed.size(), 4u) << "reads flush nothing";
    {
        PrefsBatch batch;
        PlayerPrefs::SetInt("d", 2);
        {
            PrefsBatch nested;
            PlayerPrefs::SetInt("e", 2);
        }
        PlayerPrefs::DeleteKey("a");
        EXPECT_EQ(flushed.size(), 4u) << "nothing inside a batch";
    }
    // Before the batch the store held "a" and "c"; adding "d" and "e" and deleting "a" leaves
    // "cde". A flush for each change would have recorded steps such as "acd" in between.
    EXPECT_EQ(flushed.back(), "cde") << "the batch, whole, in one flush";
    EXPECT_EQ(flushed.size(), 5u);
    { PrefsBatch empty; }
    EXPECT_EQ(flushed.size(), 5u) << "a batch without changes has nothing to flush";
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(flushed.back(), "");
    EXPECT_EQ(flushed.size(), 6u);
    // The callback refers to the local list, so the backend that holds it must go before the list
    // does.
    PlayerPrefs::SetBackend(nullptr);
}

TEST(PlayerPrefs, ANullBackendPutsBackAnEmptyMemoryStore) {
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetBackend(nullptr);
    // The cast gives null for another type of backend, so this checks which kind of store was put
    // back, and the next line that it is a new one without the old value.
    EXPECT_NE(dynamic_cast<MemoryPrefsBackend*>(&PlayerPrefs::Backend()), nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

// Sets an environment variable for one scope (null unsets it).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            // The old value is copied because the pointer from getenv may no longer be valid once
            // the variable is changed.
            previous = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Puts back the old value, or unsets the variable if there was none; an empty old value is
    // kept apart from an unset one by the optional.
    ~ScopedEnv() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }

private:
    // Just the pointer is kept, so the name must outlive the scope, as the string literals passed
    // here do.
    const char* name;
    std::optional<std::string> previous;
};

TEST(PlayerPrefs, DefaultPathIsInThePlayersDataFolder) {
    struct Case {
        const char* xdgDataHome;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/home", "/data/home/tirvandel/prefs.sqlite3"},
        {nullptr, "/home/player/.local/share/tirvandel/prefs.sqlite3"},
        {"", "/home/player/.local/share/tirvandel/prefs.sqlite3"},
        // XDG says a relative XDG_DATA_HOME is to be ignored.
        {"relative/data", "/home/player/.local/share/tirvandel/prefs.sqlite3"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        // Made inside the loop, so each case's value is undone before the next one is set.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(PlayerPrefs::DefaultPath(), fs::path(c.expected));
    }
}

// Files that a damaged store was renamed to.
std::vector<fs::path> MovedAside(const fs::path& folder) {
    const std::string prefix = "prefs.sqlite3.corrupt-";
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The prefix has to be followed by one or more digits and nothing else. That leaves out a
        // log moved along with its database, such as "prefs.sqlite3.corrupt-12-wal", so each
        // damaged store counts once.
        if (name.size() > prefix.size() && name.starts_with(prefix) &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// What only the file store does: folders, damaged files, killed writers.
class SqlitePrefsFile : public ::testing::Test {
protected:
    // This fixture has no check of its own at the end, unlike the typed suite: these tests provoke
    // errors on purpose and look at the log themselves.
    void SetUp() override { Log::TakeCaptured(); }

    fs::path File() const { return dir.Path() / "prefs.sqlite3"; }

    TempDir dir;
};

TEST_F(SqlitePrefsFile, CreatesMissingParentFolders) {
    const fs::path file = dir.Path() / "data" / "tirvandel" / "prefs.sqlite3";
    {
        // The inner scope closes the store, so the value found below was read from the file and
        // not from this object's memory.
        SqlitePrefsBackend store(file);
        EXPECT_TRUE(store.IsPersistent());
        store.Set("coins", std::int32_t{140});
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    SqlitePrefsBackend reopened(file);
    ASSERT_NE(reopened.Find("coins"), nullptr);
    EXPECT_EQ(*reopened.Find("coins"), PrefValue(std::int32_t{140}));
    EXPECT_TRUE(ErrorsNaming(Log::TakeCaptured(), file).empty());
}

TEST_F(SqlitePrefsFile, KeepsValuesInMemoryWhenTheFileCannotBeCreated) {
    testing_support::ExpectLog expected(engine::LogLevel::Error, "prefs: cannot use");
    // A plain file where a folder should be.
    WriteFile(dir.Path() / "blocker", "x");
    // A folder cannot be made beneath a plain file by any user. Removing write permission would
    // not do, since root is not held back by it.
    const fs::path file = dir.Path() / "blocker" / "sub" / "prefs.sqlite3";

    SqlitePrefsBackend store(file);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(ErrorsNaming(Log::TakeCaptured(), file).size(), 1u);

    store.Set("coins", std::int32_t{7});
    ASSERT_NE(store.Find("coins"), nullptr);
    EXPECT_EQ(*store.Find("coins"), PrefValue(std::int32_t{7}));
    EXPECT_EQ(ReadFile(dir.Path() / "blocker"), "x");
}

TEST_F(SqlitePrefsFile, AnUnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
    testing_support::ExpectLog expected(engine::LogLevel::Error, "prefs:");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> write;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& file) {
             // The fixed seed gives the same 8192 bytes on each run, so a failure can be repeated.
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& byte : bytes) {
                 byte = static_cast<char>(random());
             }
             WriteFile(file, bytes);
         }},
        {"another program's SQLite file",
         [](const fs::path& file) {
             ExecSql(file, "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('x');");
         }},
        {"another program's table shaped like ours",
         [](const fs::path& file) {
             // This one is a valid database with a readable row in a table called prefs, so the
             // case passes only if the store looks beyond the presence of such a table before it
             // accepts a file.
             ExecSql(file,
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                     " value) WITHOUT ROWID; INSERT INTO prefs VALUES ('coins', 0, 100);"
                     "PRAGMA user_version = 1;");
         }},
        {"a preference file without its value column",
         [](const fs::path& file) {
             { SqlitePrefsBackend(file).Set("coins", std::int32_t{1}); }
             // The store made in the line above is a temporary that closes at the end of its
             // statement, so the column is dropped from a finished file that nobody has open.
             ExecSql(file, "ALTER TABLE prefs DROP COLUMN value;");
         }},
        {"a preference file cut short",
         [](const fs::path& file) {
             {
                 SqlitePrefsBackend store(file);
                 for (int i = 0; i < 200; ++i) {
                     store.Set("key" + std::to_string(i), std::string(500, 'a' + i % 26));
                 }
             }
             // 200 values of 500 characters fill about 100,000 bytes, many pages. Half the file
             // therefore still begins with a complete header, and the damage lies in the pages
             // that are gone.
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"a preference file of an unknown format version",
         [](const fs::path& file) {
             { SqlitePrefsBackend(file).Set("coins", std::int32_t{1}); }
             ExecSql(file, "PRAGMA user_version = 2;");
         }},
        {"a preference file with a broken free-page list",
         [](const fs::path& file) {
             // Every row reads fine; only the next page allocation would fail.
             {
                 SqlitePrefsBackend store(file);
                 for (int i = 0; i < 100; ++i) {
                     store.Set("key" + std::to_string(i), std::string(500, 'x'));
                 }
                 // Emptying the store is what puts pages on the free list; without freed pages
                 // there would be no list to break.
                 store.DeleteAll();
             }
             std::string bytes = ReadFile(file);
             ASSERT_GT(bytes.size(), 40u);
             // SQLite keeps this page number in bytes 32 to 35, highest byte first. With 0x7f in
             // front it is at least 0x7f000000, or 2130706432, whatever the other three bytes
             // hold.
             bytes[32] = 0x7f;  // first free-list page number, far past the end
             WriteFile(file, bytes);
         }},
        {"a preference file cut inside its header",
         [](const fs::path& file) {
             { SqlitePrefsBackend(file).Set("coins", std::int32_t{1}); }
             // The SQLite header takes 100 bytes, so 60 leaves a file that begins correctly but
             // cannot be read as a database.
             fs::resize_file(file, 60);
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that a file moved aside by one case is not counted in the
        // next.
        TempDir caseDir;
        const fs::path file = caseDir.Path() / "prefs.sqlite3";
        c.write(file);
        // Read before the store opens, because opening is what moves the file away.
        const std::string original = ReadFile(file);
        // Several cases build their file with a store of their own; taking the log here leaves the
        // errors of the opening below to be counted alone.
        Log::TakeCaptured();
        {
            SqlitePrefsBackend store(file);
            const std::vector<std::string> errors = ErrorsNaming(Log::TakeCaptured(), file);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("moved"), std::string::npos) << errors[0];
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_TRUE(store.Entries().empty());
            store.Set("coins", std::int32_t{55});
        }

        // The damaged file is kept, byte for byte, next to the new store.
        const std::vector<fs::path> aside = MovedAside(caseDir.Path());
        ASSERT_EQ(aside.size(), 1u);
        // Compared with == inside EXPECT_TRUE so that a mismatch does not print thousands of
        // binary bytes.
        EXPECT_TRUE(ReadFile(aside[0]) == original) << "the moved file differs";

        // The new file is a sound store: no second move, the value is there.
        SqlitePrefsBackend reopened(file);
        EXPECT_TRUE(ErrorsNaming(Log::TakeCaptured(), file).empty());
        ASSERT_NE(reopened.Find("coins"), nullptr);
        EXPECT_EQ(*reopened.Find("coins"), PrefValue(std::int32_t{55}));
    }
}

TEST_F(SqlitePrefsFile, TheWriteAheadLogOfAMovedFileGoesWithIt) {
    testing_support::ExpectLog expected(engine::LogLevel::Error, "prefs:");
    // A store whose last change is still only in its log, as a killed game leaves it; the log
    // does not hold the first page, so the main file alone decides that the store is damaged.
    const std::string walFile = File().string() + "-wal";
    { SqlitePrefsBackend(File()).Set("coins", std::int32_t{1}); }
    std::string walBytes;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 2 WHERE key = 'coins'", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        // The log must be read while the connection is open: when the last connection closes,
        // SQLite copies the log into the database and deletes it.
        walBytes = ReadFile(walFile);
        sqlite3_close(db);
    }
    // ReadFile gives an empty string for a missing file, so this stops the test if the update
    // never went through a log.
    ASSERT_FALSE(walBytes.empty());
    // The main file becomes 8192 bytes that are no database, and the log saved above is put back
    // beside it, as closing the connection had removed it.
    WriteFile(File(), std::string(8192, 'z'));
    WriteFile(walFile, walBytes);
    Log::TakeCaptured();

    {
        SqlitePrefsBackend store(File());
        EXPECT_EQ(ErrorsNaming(Log::TakeCaptured(), File()).size(), 1u);
        EXPECT_TRUE(store.Entries().empty());
        store.Set("level", std::int32_t{3});
    }
    const std::vector<fs::path> aside = MovedAside(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == walBytes) << "the moved log differs";
    EXPECT_TRUE(ReadFile(aside[0]) == std::string(8192, 'z')) << "the moved file differs";

    // The old log was not replayed into the new store.
    SqlitePrefsBackend reopened(File());
    EXPECT_TRUE(ErrorsNaming(Log::TakeCaptured(), File()).empty());
    const std::vector<PrefEntry> entries = reopened.Entries();
    // Had the old log been picked up by the new database, its page holding "coins" could have come
    // back; "level" alone shows a fresh start.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "level");
}

// Another program's connection holding the write lock of a file until it goes.
class ForeignWriteLock {
public:
    explicit ForeignWriteLock(const fs::path& path) {
        EXPECT_EQ(sqlite3_open(path.string().c_str(), &db_), SQLITE_OK);
        char* error = nullptr;
        // BEGIN IMMEDIATE takes the write lock at once, without writing anything. In WAL mode
        // readers are not shut out by it, so a store can still read the file while its own writes
        // fail with "database is locked".
        EXPECT_EQ(sqlite3_exec(db_, "PRAGMA journal_mode = WAL; BEGIN IMMEDIATE;", nullptr, nullptr,
                               &error),
                  SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    }
    ~ForeignWriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(SqlitePrefsFile, AFailedSchemaCreationLogsItsRealCause) {
    testing_support::ExpectLog expected(engine::LogLevel::Error,
                                        "(creating the schema: database is locked)");
    // An empty database whose write lock another program holds: the schema cannot be created.
    {
        ForeignWriteLock lock(File());
        SqlitePrefsBackend store(File());
        EXPECT_FALSE(store.IsPersistent());
        const std::vector<std::string> errors = ErrorsNaming(Log::TakeCaptured(), File());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("creating the schema: database is locked"), std::string::npos)
            << errors[0];
        // The message must carry the first failure. A rollback tried after it could fail too, and
        // reporting that one would hide the lock that caused the trouble.
        EXPECT_EQ(errors[0].find("rollback"), std::string::npos) << errors[0];
    }
    EXPECT_TRUE(MovedAside(dir.Path()).empty()) << "a locked file is not damaged";
}

TEST_F(SqlitePrefsFile, AStoreLockedByAnotherProgramKeepsValuesInMemoryAfterTheFirstWrite) {
    testing_support::ExpectLog expected(engine::LogLevel::Error,
                                        "is locked by another program (database is locked)");
    SqlitePrefsBackend store(File());
    store.Set("coins", std::int32_t{100});
    {
        ForeignWriteLock lock(File());
        store.Set("coins", std::int32_t{110});  // waits out the busy timeout, once
        EXPECT_FALSE(store.IsPersistent());
        const std::vector<LogEntry> lines = Log::TakeCaptured();
        const std::vector<std::string> errors = ErrorsNaming(lines, File());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("locked"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("in memory"), std::string::npos) << errors[0];
        store.Set("level", std::int32_t{6});
    }
    // Even with the lock gone the run stays in memory: no more waits, no second message.
    store.Set("score", std::int32_t{3});
    store.Delete("coins");
    EXPECT_TRUE(Log::TakeCaptured().empty());
    ASSERT_NE(store.Find("level"), nullptr);
    EXPECT_EQ(*store.Find("level"), PrefValue(std::int32_t{6}));
    EXPECT_EQ(store.Find("coins"), nullptr);

    SqlitePrefsBackend reopened(File());
    // The file holds just what was saved before the lock. The 110, "level", "score" and the
    // deletion of "coins" stayed in the first store's memory, so one entry with 100 remains.
    const std::vector<PrefEntry> entries = reopened.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "coins");
    EXPECT_EQ(entries[0].value, PrefValue(std::int32_t{100}));
}

TEST_F(SqlitePrefsFile, AKillInsideABatchKeepsNoneOfItsChanges) {
    const char* keys[] = {"coins", "score", "bestScore", "level"};
    // Killed after 0 to 4 of the batch's sets, or just after it ended (5).
    for (int killAfter = 0; killAfter <= 5; ++killAfter) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " sets");
        TempDir caseDir;
        const fs::path file = caseDir.Path() / "prefs.sqlite3";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child opens its store after the fork, since a SQLite connection must not be
            // carried across one. The sets that follow are outside a batch, so each key is saved
            // as 1 before the batch begins.
            PlayerPrefs::SetBackend(std::make_unique<SqlitePrefsBackend>(file));
            for (const char* key : keys) {
                PlayerPrefs::SetInt(key, 1);
            }
            {
                PrefsBatch batch;
                for (int i = 0; i < 4; ++i) {
                    if (i == killAfter) {
                        kill(getpid(), SIGKILL);
                    }
                    PlayerPrefs::SetInt(keys[i], 2);
                }
                // Here all four sets are done but the batch's destructor has not run, so nothing
                // of it may be in the file yet.
                if (killAfter == 4) {
                    kill(getpid(), SIGKILL);
                }
            }
            // Dying here keeps the child from returning into the test run and from removing the
            // shared folder through its copy of caseDir. No destructor of the store runs either,
            // so the end of the batch alone must have saved the values.
            kill(getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        SqlitePrefsBackend store(file);
        ASSERT_TRUE(store.IsPersistent());
        // With killAfter 2, "coins" and "score" were set to 2 inside the batch, yet all four keys
        // must read 1. With 5 the batch had ended, so all four must read 2.
        const std::int32_t expected = killAfter == 5 ? 2 : 1;
        for (const char* key : keys) {
            ASSERT_NE(store.Find(key), nullptr) << key;
            EXPECT_EQ(*store.Find(key), PrefValue(expected)) << key;
        }
    }
    // The child's log died with its memory; this covers the parent, where reopening after each
    // kill must not log anything.
    EXPECT_TRUE(Log::TakeCaptured().empty());
}

// Reads one whole integer, going on after a short read. False means the end of the pipe or an
// error; the end comes only when every write end is closed.
bool ReadInt(int fd, std::int32_t& value) {
    char* out = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = read(fd, out + got, sizeof value - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TEST_F(SqlitePrefsFile, ASetSurvivesKillingTheProcessRightAfterIt) {
    std::random_device seedSource;
    // The seed is random so that runs kill at different points, and the trace prints it with a
    // failure so the same counts can be drawn again.
    const unsigned seed = seedSource();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    std::int32_t next = 1;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Reports each value only after its set returned.
            close(fds[0]);
            SqlitePrefsBackend store(File());
            // Counts on from one above the value found in the last round, so the numbers keep
            // growing and a value left from an earlier round cannot pass for a new one.
            for (std::int32_t i = next;; ++i) {
                store.Set("k", i);
                if (write(fds[1], &i, sizeof i) != sizeof i) {
                    // _exit skips the destructors and exit handlers the child inherited, which
                    // would otherwise act on the parent's folder and test run.
                    _exit(1);
                }
            }
        }
        // While the parent kept its own write end open, the pipe would never report its end and
        // the draining loop below would wait for ever.
        close(fds[1]);

        const int reportsBeforeKill = std::uniform_int_distribution<int>(1, 400)(random);
        std::int32_t lastReported = 0;
        std::int32_t value = 0;
        int reports = 0;
        while (reports < reportsBeforeKill && ReadInt(fds[0], value)) {
            lastReported = value;
            ++reports;
        }
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped it can write no more, so the loop below drains a fixed number
        // of reports: those still in the pipe when the kill arrived.
        waitpid(child, &status, 0);
        while (ReadInt(fds[0], value)) {
            lastReported = value;
            ++reports;
        }
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early";
        ASSERT_GE(reports, reportsBeforeKill);

        SqlitePrefsBackend store(File());
        ASSERT_TRUE(store.IsPersistent());
        const PrefValue* stored = store.Find("k");
        ASSERT_NE(stored, nullptr);
        ASSERT_TRUE(std::holds_alternative<std::int32_t>(*stored));
        // The next set may have landed before the kill, but never one beyond it.
        const std::int32_t storedValue = std::get<std::int32_t>(*stored);
        // If 37 was the last report, the file must hold 37, or 38 when the child was killed
        // between saving 38 and reporting it. A 36 would mean that a set returned before its value
        // was safely stored.
        EXPECT_GE(storedValue, lastReported);
        EXPECT_LE(storedValue, lastReported + 1);
        next = storedValue + 1;
    }
    EXPECT_TRUE(ErrorsNaming(Log::TakeCaptured(), File()).empty());
}

}  // namespace
