#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace game {

// Dotted version numbers such as "1.4.12".
class GameVersion {
public:
    // The numbers of `text`, or nothing when it is not one or more dot-separated runs of digits.
    static std::optional<std::vector<long>> Parse(std::string_view text);
    // True only when `remote` is a valid version above `installed` (missing parts count as 0,
    // so 1.2 equals 1.2.0). An invalid installed version is never updated from.
    static bool IsNewer(std::string_view remote, std::string_view installed);
};

}  // namespace game
