/*
 * Checks that log lines are held until taken and that a warning or error fails the running test
 * unless a live ExpectLog matches its level and part of its text.
 */
#include "engine/core/Log.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/ExpectLog.h"

namespace engine {
namespace {

using testing_support::ExpectLog;
using testing_support::Times;

TEST(Log, CapturesEveryLineUntilTaken) {
    Log::TakeCaptured();
    Log::Debug("one");
    // Must be alive before the error is logged, or the listener would fail this test.
    ExpectLog expected(LogLevel::Error, "two");
    Log::Error("two");
    const std::vector<LogEntry> lines = Log::TakeCaptured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_EQ(lines[1].text, "two");
    EXPECT_TRUE(Log::TakeCaptured().empty());
}

TEST(TestLogListener, FailsTheTestOnAWarningOrErrorNobodyExpected) {
    EXPECT_NONFATAL_FAILURE(Log::Warning("a surprise"), "unexpected warning log line: a surprise");
    EXPECT_NONFATAL_FAILURE(Log::Error("a fault"), "unexpected error log line: a fault");
    Log::Debug("debug lines are never a failure");
}

TEST(TestLogListener, AnExpectedLineMustComeAndMatchesByLevelAndText) {
    EXPECT_NONFATAL_FAILURE({ ExpectLog never(LogLevel::Warning, "missing"); }, "never came");
    // AnyNumber lets the expectation end unmatched, so the error's differing level is the single
    // failure the macro requires.
    EXPECT_NONFATAL_FAILURE(
        {
            ExpectLog warning(LogLevel::Warning, "disk full", Times::AnyNumber);
            Log::Error("disk full");
        },
        "unexpected error log line");
    ExpectLog warning(LogLevel::Warning, "disk full");
    Log::Warning("the disk full of saves");
    EXPECT_EQ(warning.matched(), 1);
}

}  // namespace
}  // namespace engine
