/*
 * Compares dotted versions number by number rather than as text, so 1.10 ranks above 1.9. Parse
 * rejects malformed input as a whole, and IsNewer then answers false.
 */
#include "game/online/GameVersion.h"

#include <algorithm>

namespace game {

std::optional<std::vector<long>> GameVersion::Parse(std::string_view text) {
    std::vector<long> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Nine digits at most keep the value within a 32-bit long. The empty test refuses "",
        // "1..2" and "1.", whose last part starts at the end of the text.
        if (part.empty() || part.size() > 9 || !std::all_of(part.begin(), part.end(), [](char ch) {
                return ch >= '0' && ch <= '9';
            })) {
            return std::nullopt;
        }
        long value = 0;
        for (char ch : part) {
            value = value * 10 + (ch - '0');
        }
        parts.push_back(value);
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

bool GameVersion::IsNewer(std::string_view remote, std::string_view installed) {
    const auto theirs = Parse(remote);
    const auto ours = Parse(installed);
    if (!theirs || !ours) {
        return false;
    }
    const std::size_t length = std::max(theirs->size(), ours->size());
    for (std::size_t i = 0; i < length; ++i) {
        const long a = i < theirs->size() ? (*theirs)[i] : 0;
        const long b = i < ours->size() ? (*ours)[i] : 0;
        // The first difference decides: 2.0 against 1.9.9 ends at 2 > 1.
        if (a != b) {
            return a > b;
        }
    }
    return false;
}

}  // namespace game
