/*
 * Supplies the current instant, parses UTC text into microseconds and formats an instant as wall
 * time. Both formatters go through Split, which shifts the instant by the offset and then breaks
 * it into a date and a time of day, so they agree on rounding and on instants before 1970.
 */
#include "server/ServerClock.h"

#include <chrono>
#include <cstdio>

#include "server/CivilDate.h"

namespace server {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Rounds toward negative infinity where plain division rounds toward zero: FloorDiv(-1,
// kMicrosPerDay) is -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

struct WallTime {
    CivilDate date;
    int hour, minute, second, micros;
};

// Flooring keeps inDay from 0 to one day less a microsecond. With a zero offset, -1 gives day -1
// and inDay 86'399'999'999, which is 1969-12-31 23:59:59.999999.
WallTime Split(std::int64_t unixMicros, UtcOffset offset) {
    const std::int64_t local = unixMicros + offset.minutes() * 60 * kMicrosPerSecond;
    const std::int64_t days = FloorDiv(local, kMicrosPerDay);
    const std::int64_t inDay = local - days * kMicrosPerDay;
    const std::int64_t seconds = inDay / kMicrosPerSecond;
    return {CivilDate::FromDays(days), static_cast<int>(seconds / 3600),
            static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
            static_cast<int>(inDay % kMicrosPerSecond)};
}

}  // namespace

ServerClock ServerClock::Frozen(std::int64_t unixMicros) {
    ServerClock clock;
    clock.frozen_ = unixMicros;
    return clock;
}

std::int64_t ServerClock::NowMicros() const {
    if (frozen_) {
        return *frozen_;
    }
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::int64_t> ServerClock::ParseUtc(std::string_view text) {
    if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto date = CivilDate::Parse(text.substr(0, 10));
    int fields[3] = {};
    // The two digits of field i sit at 11 + 3i and 12 + 3i: hours at 11, minutes at 14, seconds at
    // 17. The length check above keeps these reads in bounds.
    for (int i = 0; i < 3; ++i) {
        const char high = text[11 + i * 3];
        const char low = text[12 + i * 3];
        if (high < '0' || high > '9' || low < '0' || low > '9') {
            return std::nullopt;
        }
        fields[i] = (high - '0') * 10 + (low - '0');
    }
    if (!date || fields[0] > 23 || fields[1] > 59 || fields[2] > 59) {
        return std::nullopt;
    }
    const std::int64_t seconds = fields[0] * 3600 + fields[1] * 60 + fields[2];
    return date->Days() * kMicrosPerDay + seconds * kMicrosPerSecond;
}

std::string ServerClock::FormatIso(std::int64_t unixMicros, UtcOffset offset) {
    const WallTime t = Split(unixMicros, offset);
    char text[40];
    std::snprintf(text, sizeof text, "%sT%02d:%02d:%02d.%06d%s", t.date.ToString().c_str(), t.hour,
                  t.minute, t.second, t.micros, offset.ToString().c_str());
    return text;
}

std::string ServerClock::FormatPlain(std::int64_t unixMicros, UtcOffset offset) {
    const WallTime t = Split(unixMicros, offset);
    char text[32];
    // The microseconds are dropped, not rounded, so the second shown matches FormatIso.
    std::snprintf(text, sizeof text, "%s %02d:%02d:%02d", t.date.ToString().c_str(), t.hour,
                  t.minute, t.second);
    return text;
}

}  // namespace server
