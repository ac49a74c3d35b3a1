#include "engine/core/SharedLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/ExpectLog.h"

namespace engine {
namespace {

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

}  // namespace
}  // namespace engine
