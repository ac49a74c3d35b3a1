/*
 * Turns environment variables into one cached set of values, which the public getters hand out.
 * The first getter call runs Read, and later calls reuse its result until Reload replaces it. A
 * variable that is absent or empty gives the default; one that fails its check does too, with a
 * warning in the log. Log paths are taken as given, without a check. The path functions that take
 * a store place the log beside it unless the environment named a path.
 */
#include "game/services/BuildSettings.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/UrlPolicy.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

namespace {

// Positions matter: an override fills the same indexes in the same order, and it replaces the
// whole set or nothing.
constexpr std::array<std::string_view, BuildSettings::kAttributionEventCount> kDefaultEvents{
    "xkqpd", "bnhzv", "rtmwe", "gyslc", "ujfoa"};

struct Values {
    BuildSettings::AttributionEventIds attributionEvents;
    std::filesystem::path attributionLogPath;
    // Kept apart from the path, which is filled in either case and so cannot show where it came
    // from.
    bool attributionLogSet = false;  // by the environment
    std::string backendUrl;
    std::string worldTimeUrl;
    std::string timeFileUrl;
    std::string storeUrl;
    float countdownPeriod = BuildSettings::kDefaultCountdownPeriod;
    // Ads, remote configuration, analytics and the store.
    std::string adAppId;
    std::string rewardedPlacementId;
    std::string interstitialPlacementId;
    double houseAdSeconds = 15;
    std::string houseAdFill;
    std::filesystem::path analyticsLogPath;
    bool analyticsLogSet = false;
};

// An empty variable counts as unset, so callers that get a value can rely on at least one
// character. The text is copied because the environment's own buffer may change later.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

BuildSettings::AttributionEventIds ReadAttributionEvents() {
    BuildSettings::AttributionEventIds ids;
    // Filled with the built-in ids first, so each early return below hands back a complete set.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = std::string(kDefaultEvents[i]);
    }
    const auto text = Env("TIRVANDEL_ATTRIBUTION_EVENTS");
    if (!text) {
        return ids;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text->find(',', start);
        // For the last part `comma` is npos; the length is then larger than what remains, and
        // substr stops at the end of the text. A trailing comma adds an empty part, so "a,b,"
        // gives three.
        parts.push_back(text->substr(start, comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // The count and every part must pass before any id is copied, so built-in and overriding ids
    // are not mixed.
    bool valid = parts.size() == ids.size();
    for (const std::string& part : parts) {
        valid = valid && BuildSettings::IsAttributionEventId(part);
    }
    if (!valid) {
        engine::Log::Warning(
            "TIRVANDEL_ATTRIBUTION_EVENTS must be five ids of five lower-case "
            "letters joined with commas; keeping the built-in ids, not \"" +
            *text + "\"");
        return ids;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = parts[i];
    }
    return ids;
}

// --- Ads, remote configuration, analytics and the store ---

constexpr std::string_view kDefaultAdAppId = "6a1f3c2e-8b4d-4e7a-9c15-2f8e7d6b5a43";
constexpr std::string_view kDefaultRewardedId = "b73e9d10-4c2a-4f68-a1e5-93d7c0b2e8f6";
constexpr std::string_view kDefaultInterstitialId = "e2c84a6f-1d3b-4a97-8e20-5b6f9c3d7a18";
constexpr double kDefaultHouseAdSeconds = 15;

// A base URL from the environment, or the default when it is absent or not acceptable.
std::string ReadBaseUrl(const char* name, std::string_view fallback) {
    const auto text = Env(name);
    if (!text) {
        return std::string(fallback);
    }
    if (!engine::UrlPolicy::IsBaseUrl(*text)) {
        engine::Log::Warning(std::string(name) +
                             " must be a base URL (https://host[:port], or http:// for this "
                             "machine only); keeping \"" +
                             std::string(fallback) + "\", not \"" + *text + "\"");
        return std::string(fallback);
    }
    std::string url = *text;
    // One trailing slash is dropped because callers append paths that begin with one: "host/"
    // becomes "host", and "host//" would keep a slash. Env gives no empty text, so back() has a
    // character to read.
    if (url.back() == '/') {
        url.pop_back();
    }
    return url;
}

float ReadCountdownPeriod() {
    const auto text = Env("TIRVANDEL_COUNTDOWN_PERIOD");
    if (!text) {
        return BuildSettings::kDefaultCountdownPeriod;
    }
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // No digits leaves `end` at the start, and "60s" leaves it at the "s"; both are refused.
    // !(value >= 1) also catches NaN, which a plain value < 1 would let through, and infinity
    // fails the upper limit.
    if (end == text->c_str() || *end != '\0' || !(value >= 1) || value > 1e7) {
        engine::Log::Warning(
            "TIRVANDEL_COUNTDOWN_PERIOD must be a number of seconds from 1 to 10000000; "
            "keeping " +
            std::to_string(static_cast<int>(BuildSettings::kDefaultCountdownPeriod)) + ", not \"" +
            *text + "\"");
        return BuildSettings::kDefaultCountdownPeriod;
    }
    // Whole seconds survive the narrowing: float holds every integer up to 16777216, above the
    // limit of 10000000.
    return static_cast<float>(value);
}

std::string ReadGuid(const char* name, std::string_view fallback) {
    const auto text = Env(name);
    if (!text) {
        return std::string(fallback);
    }
    // Only the form is checked; a well-formed id that the ad network does not know is passed on.
    if (!BuildSettings::IsGuid(*text)) {
        engine::Log::Warning(std::string(name) +
                             " must be a 36-character GUID; keeping the built-in id, not \"" +
                             *text + "\"");
        return std::string(fallback);
    }
    return *text;
}

double ReadHouseAdSeconds() {
    const auto text = Env("TIRVANDEL_HOUSE_AD_SECONDS");
    if (!text) {
        return kDefaultHouseAdSeconds;
    }
    char* end = nullptr;
    const double seconds = std::strtod(text->c_str(), &end);
    // Both limits are included. Written as a negated range so that NaN, which fails every
    // comparison, is refused as well.
    if (end == text->c_str() || *end != '\0' || !(seconds >= 1 && seconds <= 600)) {
        engine::Log::Warning(
            "TIRVANDEL_HOUSE_AD_SECONDS must be a number of seconds from 1 to 600; keeping 15, "
            "not \"" +
            *text + "\"");
        return kDefaultHouseAdSeconds;
    }
    return seconds;
}

std::string ReadHouseAdFill() {
    const auto text = Env("TIRVANDEL_HOUSE_AD_FILL");
    if (!text) {
        return "ok";
    }
    // The match is exact, so "OK" or "none " falls back to ok with a warning.
    if (*text != "ok" && *text != "none" && *text != "error") {
        engine::Log::Warning(
            "TIRVANDEL_HOUSE_AD_FILL must be ok, none or error; keeping ok, not \"" + *text + "\"");
        return "ok";
    }
    return *text;
}

void ReadServices(Values& values) {
    values.adAppId = ReadGuid("TIRVANDEL_AD_APP_ID", kDefaultAdAppId);
    values.rewardedPlacementId = ReadGuid("TIRVANDEL_AD_REWARDED_ID", kDefaultRewardedId);
    values.interstitialPlacementId =
        ReadGuid("TIRVANDEL_AD_INTERSTITIAL_ID", kDefaultInterstitialId);
    values.houseAdSeconds = ReadHouseAdSeconds();
    values.houseAdFill = ReadHouseAdFill();
    // The flag is set along with the path, so AnalyticsLogPath(store) can let this choice win over
    // the store's directory.
    if (const auto path = Env("TIRVANDEL_ANALYTICS_LOG")) {
        values.analyticsLogPath = *path;
        values.analyticsLogSet = true;
    } else {
        values.analyticsLogPath =
            engine::PlayerPrefs::DefaultPath().parent_path() / "analytics.jsonl";
    }
}

// Builds a whole set from the environment without using the cache. Code called from here must not
// use the public getters: on the first run the cache is still empty, so they would enter Read
// again.
Values Read() {
    Values values;
    // The backend, world-time and time-file bases share one default but have a variable each, so
    // one can be redirected while the others stay.
    values.backendUrl = ReadBaseUrl("TIRVANDEL_BACKEND_URL", BuildSettings::kDefaultLocalUrl);
    values.worldTimeUrl = ReadBaseUrl("TIRVANDEL_WORLD_TIME_URL", BuildSettings::kDefaultLocalUrl);
    values.timeFileUrl = ReadBaseUrl("TIRVANDEL_TIME_FILE_URL", BuildSettings::kDefaultLocalUrl);
    values.storeUrl = ReadBaseUrl("TIRVANDEL_STORE_URL", BuildSettings::kDefaultStoreUrl);
    values.countdownPeriod = ReadCountdownPeriod();
    ReadServices(values);
    values.attributionEvents = ReadAttributionEvents();
    if (const auto path = Env("TIRVANDEL_ATTRIBUTION_LOG")) {
        values.attributionLogPath = *path;
        values.attributionLogSet = true;
    } else {
        values.attributionLogPath =
            engine::PlayerPrefs::DefaultPath().parent_path() / "attribution.jsonl";
    }
    return values;
}

// A static inside the function is built on first use, so settings can be asked for during the
// start-up of other static objects.
std::optional<Values>& Cached() {
    static std::optional<Values> values;
    return values;
}

// Reads the environment on the first call only; a variable changed later has no effect until
// Reload.
const Values& Current() {
    if (!Cached()) {
        Cached() = Read();
    }
    return *Cached();
}

}  // namespace

// The reference points into the cache, as with the other getters that return one. After Reload it
// shows the new values, so copy what must stay the same.
const BuildSettings::AttributionEventIds& BuildSettings::AttributionEvents() {
    return Current().attributionEvents;
}

const std::filesystem::path& BuildSettings::AttributionLogPath() {
    return Current().attributionLogPath;
}

// With a store at saves/prefs.json and no path in the environment, the result is
// saves/attribution.jsonl. The overload without a store uses the default preference directory
// instead.
std::filesystem::path BuildSettings::AttributionLogPath(const std::filesystem::path& store) {
    return Current().attributionLogSet ? Current().attributionLogPath
                                       : store.parent_path() / "attribution.jsonl";
}

const std::string& BuildSettings::BackendUrl() {
    return Current().backendUrl;
}

const std::string& BuildSettings::WorldTimeUrl() {
    return Current().worldTimeUrl;
}

const std::string& BuildSettings::TimeFileUrl() {
    return Current().timeFileUrl;
}

const std::string& BuildSettings::StoreUrl() {
    return Current().storeUrl;
}

float BuildSettings::CountdownPeriodSeconds() {
    return Current().countdownPeriod;
}

// Compares against 'a' to 'z' directly, so the result does not depend on the locale; upper case,
// digits and spaces are refused.
bool BuildSettings::IsAttributionEventId(std::string_view id) {
    if (id.size() != 5) {
        return false;
    }
    for (char ch : id) {
        if (ch < 'a' || ch > 'z') {
            return false;
        }
    }
    return true;
}

// --- Ads, remote configuration, analytics and the store ---

const std::string& BuildSettings::AdAppId() {
    return Current().adAppId;
}

const std::string& BuildSettings::RewardedPlacementId() {
    return Current().rewardedPlacementId;
}

const std::string& BuildSettings::InterstitialPlacementId() {
    return Current().interstitialPlacementId;
}

bool BuildSettings::IsGuid(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // These indexes split the text into groups of 8, 4, 4, 4 and 12: 32 hex digits and 4
        // dashes make the 36 characters required above.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex =
            (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
        // A dash position accepts nothing but a dash, and the others accept hex digits in either
        // case; a GUID in braces already fails on length.
        if (dash ? ch != '-' : !hex) {
            return false;
        }
    }
    return true;
}

double BuildSettings::HouseAdSeconds() {
    return Current().houseAdSeconds;
}

const std::string& BuildSettings::HouseAdFill() {
    return Current().houseAdFill;
}

const std::filesystem::path& BuildSettings::AnalyticsLogPath() {
    return Current().analyticsLogPath;
}

// Follows the attribution log's rule but has its own flag, so naming a path for one log does not
// move the other.
std::filesystem::path BuildSettings::AnalyticsLogPath(const std::filesystem::path& store) {
    return Current().analyticsLogSet ? Current().analyticsLogPath
                                     : store.parent_path() / "analytics.jsonl";
}

// Read finishes before the cache is assigned, so getters called meanwhile would still see the old
// set. Values handed out earlier as copies do not change.
void BuildSettings::Reload() {
    Cached() = Read();
}

}  // namespace game
