/*
 * Fails the running test on engine log lines it has not declared. The listener hooks Observe into
 * the log while a test runs, and each line goes through CheckLogLine to Expected, which searches
 * the active expectations. An ExpectLog adds its entry when built and removes it when destroyed,
 * so scope decides what is allowed. They share one list under one mutex, and an id ties each
 * object to its entry.
 */
#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace testing_support {

namespace {

struct Expectation {
    int id;
    engine::LogLevel level;
    std::string fragment;
    int matched = 0;
};

// Lines may come from background threads (HTTP, services), so the expectations are shared
// under a lock.
struct Expectations {
    std::mutex mutex;
    std::vector<Expectation> active;
    int nextId = 0;
};

Expectations& State() {
    static Expectations state;
    return state;
}

// True when the line is allowed; counts it against the innermost matching expectation.
bool Expected(engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Debug) {
        return true;
    }
    Expectations& state = State();
    std::lock_guard lock(state.mutex);
    // Newest first, and only one entry is counted. If a nested expectation matches too, the outer
    // one gets no credit and still needs a line of its own.
    for (auto it = state.active.rbegin(); it != state.active.rend(); ++it) {
        if (it->level == level && text.find(it->fragment) != std::string_view::npos) {
            ++it->matched;
            return true;
        }
    }
    return false;
}

void Observe(const engine::LogEntry& entry) {
    CheckLogLine(entry.level, entry.text);
}

class LogListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        {
            Expectations& state = State();
            std::lock_guard lock(state.mutex);
            // Entries left from an earlier test must not excuse lines in this one. nextId is not
            // reset, so an old ExpectLog cannot remove a newer entry.
            state.active.clear();
        }
        engine::Log::SetObserver(&Observe);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { engine::Log::SetObserver(nullptr); }
};

}  // namespace

ExpectLog::ExpectLog(engine::LogLevel level, std::string fragment, Times times) : times_(times) {
    Expectations& state = State();
    std::lock_guard lock(state.mutex);
    id_ = state.nextId++;
    state.active.push_back({id_, level, std::move(fragment)});
}

ExpectLog::~ExpectLog() {
    // Copied out so that the failure is reported after the lock is released; a line logged
    // meanwhile would need the same mutex.
    Expectation ended{};
    {
        Expectations& state = State();
        std::lock_guard lock(state.mutex);
        auto found = std::find_if(state.active.begin(), state.active.end(),
                                  [this](const Expectation& e) { return e.id == id_; });
        if (found == state.active.end()) {
            return;
        }
        ended = *found;
        state.active.erase(found);
    }
    if (times_ == Times::AtLeastOnce && ended.matched == 0) {
        ADD_FAILURE() << "the expected " << engine::LogLevelName(ended.level) << " line with \""
                      << ended.fragment << "\" never came";
    }
}

int ExpectLog::matched() const {
    Expectations& state = State();
    std::lock_guard lock(state.mutex);
    for (const Expectation& e : state.active) {
        if (e.id == id_) {
            return e.matched;
        }
    }
    // The entry is gone once a new test has started.
    return 0;
}

void CheckLogLine(engine::LogLevel level, std::string_view text, std::string_view origin) {
    if (!Expected(level, text)) {
        ADD_FAILURE() << "unexpected " << engine::LogLevelName(level) << " log line"
                      << (origin.empty() ? "" : " from ") << origin << ": " << text;
    }
}

// GoogleTest takes ownership of the listener and deletes it.
void InstallLogListener() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LogListener);
}

}  // namespace testing_support
