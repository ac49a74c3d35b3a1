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

    // Base URLs (scheme, host, port) of the outside services; the paths below are appended.
    // Overrides: TIRVANDEL_BACKEND_URL, TIRVANDEL_WORLD_TIME_URL, TIRVANDEL_TIME_FILE_URL,
    // TIRVANDEL_STORE_URL. Plain http is accepted for loopback hosts only.
    static const std::string& BackendUrl();
    static const std::string& WorldTimeUrl();
    static const std::string& TimeFileUrl();
    static const std::string& StoreUrl();
    // Seconds of one daily countdown period. Override: TIRVANDEL_COUNTDOWN_PERIOD, a positive
    // number of seconds.
    static float CountdownPeriodSeconds();

    static constexpr std::string_view kDefaultLocalUrl = "http://127.0.0.1:47310";
    static constexpr std::string_view kDefaultStoreUrl = "https://store.tirvandel.invalid";
    static constexpr float kDefaultCountdownPeriod = 86400;

    static constexpr std::string_view kWorldTimePath = "/api/ip";
    static constexpr std::string_view kTimeFilePath = "/sync.txt";
    static constexpr std::string_view kDailyWordPath = "/games/getDailyDataByPackageName";
    static constexpr std::string_view kStorePath = "/app/com.qavr.tirvandel";
    static constexpr std::string_view kPackageName = "com.qavr.tirvandel";

    static bool IsAttributionEventId(std::string_view id);
    // Reads the environment again (tests change it).
    static void Reload();
};

}  // namespace game
