#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// A fixed offset from UTC such as "+03:30" (Tehran) or "-05:00".
class UtcOffset {
public:
    UtcOffset() = default;

    // Only "+HH:MM" or "-HH:MM" with HH at most 14 and MM below 60.
    static std::optional<UtcOffset> Parse(std::string_view text);

    int minutes() const { return minutes_; }
    // "+03:30"
    std::string ToString() const;

private:
    explicit UtcOffset(int minutes) : minutes_(minutes) {}

    int minutes_ = 0;
};

}  // namespace server
