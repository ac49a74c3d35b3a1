#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

// Values fixed in the build for the outside services. Each has a compiled-in default that an
// environment variable can replace for development and tests; a malformed override is logged
// and the default kept.
class BuildSettings {
public:
    static constexpr std::size_t kAttributionEventCount = 5;
    using AttributionEventIds = std::array<std::string, kAttributionEventCount>;

    // The attribution account's five event ids, five lower-case Latin letters each.
    // Override: TIRVANDEL_ATTRIBUTION_EVENTS, the five ids joined with commas.
    static const AttributionEventIds& AttributionEvents();
    // Where the attribution layer appends its JSON lines. Override: TIRVANDEL_ATTRIBUTION_LOG;
    // default: attribution.jsonl beside the player's preference store.
    static const std::filesystem::path& AttributionLogPath();

    static bool IsAttributionEventId(std::string_view id);
    // Reads the environment again (tests change it).
    static void Reload();
};

}  // namespace game
