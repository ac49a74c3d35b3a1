/*
 * Reads the time from the injected source or the system clock and breaks it into local fields.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace engine {

namespace {
std::optional<int> injectedOffset;
}

Clock::Source& Clock::CurrentSource() {
    static Source source;
    return source;
}

void Clock::SetSource(Source source) {
    CurrentSource() = std::move(source);
    // Going back to the system clock also drops the injected offset, so the system zone applies
    // again.
    if (!CurrentSource()) {
        injectedOffset.reset();
    }
}

void Clock::SetUtcOffsetSeconds(int offset) {
    injectedOffset = offset;
}

std::int64_t Clock::UnixSeconds() {
    if (CurrentSource()) {
        return CurrentSource()();
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

Clock::LocalTime Clock::Local() {
    std::time_t t = static_cast<std::time_t>(UnixSeconds());
    std::tm tm{};
    if (injectedOffset) {
        // Shifting first lets the UTC conversion yield local time: 0 s with an offset of 7200
        // reads 02:00 on 1970-01-01.
        t += *injectedOffset;
        gmtime_r(&t, &tm);
    } else {
        localtime_r(&t, &tm);
    }
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace engine
