#pragma once

#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace testing_support {

// How often an expected log line must come while its ExpectLog is in scope.
enum class Times { AtLeastOnce, AnyNumber };

// Declares a warning or error line the current test expects: while this is in scope, lines of
// `level` whose text contains `fragment` do not fail the test. Every other warning or error line
// does (the listener installed by the tests' main). With Times::AtLeastOnce, the test also fails
// when no such line came.
class ExpectLog {
public:
    ExpectLog(engine::LogLevel level, std::string fragment, Times times = Times::AtLeastOnce);
    ~ExpectLog();
    ExpectLog(const ExpectLog&) = delete;
    ExpectLog& operator=(const ExpectLog&) = delete;

    int matched() const;

private:
    int id_;
    Times times_;
};

// Checks one line as if it had been logged in this process now: scenario tests pass the lines the
// game process reported. Fails the current test when the line is an unexpected warning or error.
void CheckLogLine(engine::LogLevel level, std::string_view text, std::string_view origin = "");

// Installs the listener that watches the engine log during every test.
void InstallLogListener();

}  // namespace testing_support
