#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/UtcOffset.h"

namespace server {

// The server's notion of now, in microseconds since 1970-01-01 00:00:00 UTC: the system clock,
// or one frozen instant so tests can ask for any moment.
class ServerClock {
public:
    ServerClock() = default;
    static ServerClock Frozen(std::int64_t unixMicros);

    std::int64_t NowMicros() const;

    // "yyyy-MM-dd HH:mm:ss" read as UTC; nullopt unless the text is exactly that and real.
    static std::optional<std::int64_t> ParseUtc(std::string_view text);
    // The wall time at `offset`: "2024-05-11T18:23:45.123456+03:30".
    static std::string FormatIso(std::int64_t unixMicros, UtcOffset offset);
    // The wall time at `offset`: "2024-05-11 18:23:45".
    static std::string FormatPlain(std::int64_t unixMicros, UtcOffset offset);

private:
    std::optional<std::int64_t> frozen_;
};

}  // namespace server
