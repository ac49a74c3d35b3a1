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
    // default: attribution.jsonl beside the preference store at `store` (without it, the
    // player's default store).
    static const std::filesystem::path& AttributionLogPath();
    static std::filesystem::path AttributionLogPath(const std::filesystem::path& store);

    // Base URLs (scheme, host, port) of the outside services; the paths below are appended. The
    // backend answers the daily word, the version check and the remote configuration.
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

    // --- Ads, remote configuration, analytics and the store ---
    // The ad network's application id and the two placement ids, 36-character GUIDs.
    // Overrides: TIRVANDEL_AD_APP_ID, TIRVANDEL_AD_REWARDED_ID, TIRVANDEL_AD_INTERSTITIAL_ID.
    static const std::string& AdAppId();
    static const std::string& RewardedPlacementId();
    static const std::string& InterstitialPlacementId();
    static bool IsGuid(std::string_view text);
    // How long a house ad must be watched to earn its reward, 1 to 600 seconds, default 15.
    // Override: TIRVANDEL_HOUSE_AD_SECONDS.
    static double HouseAdSeconds();
    // Whether house ads load: "ok", "none" (no fill) or "error". Override: TIRVANDEL_HOUSE_AD_FILL.
    static const std::string& HouseAdFill();
    // Where analytics and game analytics append their JSON lines. Override:
    // TIRVANDEL_ANALYTICS_LOG; default: analytics.jsonl beside the preference store at `store`
    // (without it, the player's default store).
    static const std::filesystem::path& AnalyticsLogPath();
    static std::filesystem::path AnalyticsLogPath(const std::filesystem::path& store);
    // Reads the environment again (tests change it).
    static void Reload();
};

}  // namespace game
