/*
 * Converts between the text form of a UTC offset and signed minutes, so "-05:00" parses to -300
 * and prints back the same.
 */
#include "server/UtcOffset.h"

#include <cstdio>
#include <cstdlib>

namespace server {

std::optional<UtcOffset> UtcOffset::Parse(std::string_view text) {
    auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    // The size test comes first because digit reads text by index without a bounds check.
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':' || !digit(1) ||
        !digit(2) || !digit(4) || !digit(5)) {
        return std::nullopt;
    }
    const int hours = (text[1] - '0') * 10 + (text[2] - '0');
    const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
    if (hours > 14 || minutes >= 60 || (hours == 14 && minutes > 0)) {
        return std::nullopt;
    }
    const int total = hours * 60 + minutes;
    return UtcOffset(text[0] == '-' ? -total : total);
}

std::string UtcOffset::ToString() const {
    // Splitting the magnitude keeps the sign out of both parts: -210 gives 3 and 30, printed as
    // "-03:30".
    const int magnitude = std::abs(minutes_);
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", minutes_ < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    return text;
}

}  // namespace server
