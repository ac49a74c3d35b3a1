/*
 * Checks when continuations attached to an AsyncResult run and which value they get, by recording
 * each call in a vector.
 */
#include "engine/core/AsyncResult.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(AsyncResult, ASecondCompletionIsIgnored) {
    AsyncResult<int> result;
    std::vector<int> seen;
    result.Then([&](const int& value) { seen.push_back(value); });
    result.Complete(1);
    result.Complete(2);
    EXPECT_EQ(result.Value(), 1);
    // Attached after both completions, it runs at once and still gets 1, which adds the second
    // entry.
    result.Then([&](const int& value) { seen.push_back(value); });
    EXPECT_EQ(seen, (std::vector<int>{1, 1})) << "each continuation ran once, with the first value";
}

TEST(AsyncResult, ThenRunsOnCompletionOrAtOnceWhenAlreadyDone) {
    AsyncResult<int> result;
    std::vector<int> seen;
    result.Then([&](const int& value) { seen.push_back(value); });
    result.Then([&](const int& value) { seen.push_back(value * 10); });
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(result.IsDone());
    AsyncResult<int> copy = result;  // copies share one state
    // Completing the copy must run the continuations attached through result.
    copy.Complete(3);
    EXPECT_TRUE(result.IsDone());
    EXPECT_EQ(seen, (std::vector<int>{3, 30})) << "in the order they were attached";
    // Runs inside Then, since the value is already there: 3 + 1 adds the 4.
    result.Then([&](const int& value) { seen.push_back(value + 1); });
    EXPECT_EQ(seen, (std::vector<int>{3, 30, 4}));
}

}  // namespace
}  // namespace engine
