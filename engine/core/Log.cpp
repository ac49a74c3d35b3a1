/*
 * Routes log lines of each level through one Write, which stores them in a capped buffer,
 * optionally echoes them to stderr and hands them to an observer. All state sits in one
 * process-wide struct guarded by its mutex. TakeCaptured moves the reader's view forward by
 * copying the buffer out and clearing it under the same lock.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> captured;
    bool echo = false;
    Log::Observer observer = nullptr;
};

// Built on first use, so logging works even from another file's static initialisers.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "debug";
}

void Log::Debug(std::string_view text) {
    Write(LogLevel::Debug, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    Observer observer = nullptr;
    {
        std::lock_guard lock(state.mutex);
        // At the limit the oldest line is dropped, so the newest kCaptureLimit lines survive.
        if (state.captured.size() >= kCaptureLimit) {
            state.captured.pop_front();
        }
        state.captured.push_back({level, std::string(text)});
        if (state.echo) {
            // The precision bounds the print because a string_view need not end in a null.
            std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                         text.data());
        }
        // Copied under the lock but called after it, so an observer may log or replace itself
        // without deadlocking on the mutex.
        observer = state.observer;
    }
    if (observer) {
        observer(LogEntry{level, std::string(text)});
    }
}

std::vector<LogEntry> Log::TakeCaptured() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::vector<LogEntry> out(state.captured.begin(), state.captured.end());
    state.captured.clear();
    return out;
}

void Log::SetObserver(Observer observer) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.observer = observer;
}

void Log::SetEcho(bool echoToStderr) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echoToStderr;
}

}  // namespace engine
