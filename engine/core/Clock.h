#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Local wall-clock time of the device. Tests inject a source.
class Clock {
public:
    struct LocalTime {
        int year, month, day, hour, minute, second;
    };
    using Source = std::function<std::int64_t()>;  // seconds since 1970-01-01 00:00:00 UTC

    static std::int64_t UnixSeconds();
    static LocalTime Local();
    static void SetSource(Source source);  // empty restores the system clock
    static void SetUtcOffsetSeconds(
        int offset);  // for an injected source; default: the system zone

private:
    static Source& CurrentSource();
};

}  // namespace engine
