#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace game {

// Arithmetic and text for a Gregorian date with a time of day and no zone (the network date and
// the device's local wall clock). Digits are always ASCII, whatever the device's language is.
class CivilTime {
public:
    using DateTime = engine::Clock::LocalTime;

    static constexpr DateTime kMinimum{1, 1, 1, 0, 0, 0};

    // Seconds since 0001-01-01 00:00:00 of the same calendar.
    static std::int64_t ToSeconds(const DateTime& dateTime);
    static DateTime FromSeconds(std::int64_t seconds);
    // Seconds since 1970-01-01 00:00:00 of the same (local) calendar.
    static std::int64_t ToEpochSeconds(const DateTime& dateTime);

    // Exactly "yyyy-MM-dd HH:mm:ss" with a real calendar date and time, or nothing.
    static std::optional<DateTime> Parse(std::string_view text);
    // The tokens yyyy, MM, dd, HH, mm and ss are replaced; everything else is copied.
    static std::string Format(const DateTime& dateTime, std::string_view pattern);

    static bool IsValid(const DateTime& dateTime);
    // The device's local wall clock as seconds since 1970-01-01 00:00:00 of that clock.
    static double DeviceNow();
};

}  // namespace game
