/*
 * Checks how a shared library is opened, how its functions are looked up, and how a table of them
 * is loaded once per process. A failed open and a failed Resolve on an open library each leave one
 * log line at the level given to the constructor, while Find stays silent. The tests count those
 * lines in the captured log, which they empty first. LoadOnce is raced from eight threads on a
 * table type that counts its loads.
 */
#include "engine/core/SharedLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/ExpectLog.h"

namespace engine {
namespace {

// Takes the whole capture, other levels included, so a second call sees just what was logged since
// the first.
std::vector<LogEntry> Lines(LogLevel level) {
    std::vector<LogEntry> lines;
    for (const LogEntry& entry : Log::TakeCaptured()) {
        if (entry.level == level) {
            lines.push_back(entry);
        }
    }
    return lines;
}

TEST(SharedLibrary, ALibraryThatCannotBeLoadedIsOneLogLineNamingItsUser) {
    const testing_support::ExpectLog expected(LogLevel::Warning, "Sound: cannot load");
    Log::TakeCaptured();
    const SharedLibrary library("libtirvandel-no-such-library.so.0", "Sound", LogLevel::Warning);
    EXPECT_FALSE(library.IsOpen());
    double (*function)(double) = nullptr;
    EXPECT_FALSE(library.Resolve(function, "cos"));
    EXPECT_EQ(library.Find("cos"), nullptr);
    const std::vector<LogEntry> lines = Lines(LogLevel::Warning);
    ASSERT_EQ(lines.size(), 1u) << "the load's line only";
    EXPECT_NE(lines[0].text.find("libtirvandel-no-such-library.so.0"), std::string::npos);
}

TEST(SharedLibrary, ResolvesFunctionsByNameAndLogsOnlyTheMissingOnesAsked) {
    const testing_support::ExpectLog expected(LogLevel::Error, "Maths: libm.so.6 has no no_such");
    Log::TakeCaptured();
    const SharedLibrary library("libm.so.6", "Maths", LogLevel::Error);
    ASSERT_TRUE(library.IsOpen());
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(library.Resolve(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0), 1.0);
    EXPECT_EQ(library.Find("no_such_function_at_all"), nullptr);
    EXPECT_TRUE(Lines(LogLevel::Error).empty()) << "Find says nothing";
    void (*missing)() = nullptr;
    EXPECT_FALSE(library.Resolve(missing, "no_such_function_at_all"));
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
}

// Function tables that count their loads; the second's load fails.
template <bool kLoads>
class CountedTable {
public:
    // Each instantiation has its own counter, so the loading and the failing table are counted
    // apart.
    static inline std::atomic<int> loads{0};

private:
    // The constructor and Load are private, so LoadOnce needs this friendship to build and load
    // the table.
    friend class engine::SharedLibrary;
    CountedTable() = default;
    bool Load() {
        ++loads;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the others arrive
        return kLoads;
    }
};

TEST(SharedLibrary, LoadOnceLoadsOnceForAllThreadsAndIsNullWhenTheLoadFailed) {
    auto fromThreads = []<class Table>(Table*) {
        // Slots start at a non-null dummy address, so a null found later proves that LoadOnce
        // returned it.
        std::vector<const Table*> got(8, reinterpret_cast<const Table*>(1));
        std::vector<std::thread> threads;
        for (auto& result : got) {
            threads.emplace_back([&result] { result = SharedLibrary::LoadOnce<Table>(); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        return got;
    };
    // The null pointer just carries the table type into the lambda.
    const auto loaded = fromThreads(static_cast<CountedTable<true>*>(nullptr));
    ASSERT_NE(loaded[0], nullptr);
    for (const auto* table : loaded) {
        EXPECT_EQ(table, loaded[0]) << "one table for the process";
    }
    EXPECT_EQ(CountedTable<true>::loads, 1);

    for (const auto* table : fromThreads(static_cast<CountedTable<false>*>(nullptr))) {
        EXPECT_EQ(table, nullptr);
    }
    EXPECT_EQ(SharedLibrary::LoadOnce<CountedTable<false>>(), nullptr) << "not tried again";
    EXPECT_EQ(CountedTable<false>::loads, 1);
}

}  // namespace
}  // namespace engine
