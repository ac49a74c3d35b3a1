#include "game/services/BuildSettings.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/UrlPolicy.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

namespace {

constexpr std::array<std::string_view, BuildSettings::kAttributionEventCount> kDefaultEvents{
    "xkqpd", "bnhzv", "rtmwe", "gyslc", "ujfoa"};

struct Values {
    BuildSettings::AttributionEventIds attributionEvents;
    std::filesystem::path attributionLogPath;
    std::string backendUrl;
    std::string worldTimeUrl;
    std::string timeFileUrl;
    std::string storeUrl;
    float countdownPeriod = BuildSettings::kDefaultCountdownPeriod;
};

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

BuildSettings::AttributionEventIds ReadAttributionEvents() {
    BuildSettings::AttributionEventIds ids;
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
        parts.push_back(text->substr(start, comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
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
    if (end == text->c_str() || *end != '\0' || !(value >= 1) || value > 1e7) {
        engine::Log::Warning(
            "TIRVANDEL_COUNTDOWN_PERIOD must be a number of seconds from 1 to 10000000; "
            "keeping " +
            std::to_string(static_cast<int>(BuildSettings::kDefaultCountdownPeriod)) + ", not \"" +
            *text + "\"");
        return BuildSettings::kDefaultCountdownPeriod;
    }
    return static_cast<float>(value);
}

Values Read() {
    Values values;
    values.backendUrl = ReadBaseUrl("TIRVANDEL_BACKEND_URL", BuildSettings::kDefaultLocalUrl);
    values.worldTimeUrl = ReadBaseUrl("TIRVANDEL_WORLD_TIME_URL", BuildSettings::kDefaultLocalUrl);
    values.timeFileUrl = ReadBaseUrl("TIRVANDEL_TIME_FILE_URL", BuildSettings::kDefaultLocalUrl);
    values.storeUrl = ReadBaseUrl("TIRVANDEL_STORE_URL", BuildSettings::kDefaultStoreUrl);
    values.countdownPeriod = ReadCountdownPeriod();
    values.attributionEvents = ReadAttributionEvents();
    if (const auto path = Env("TIRVANDEL_ATTRIBUTION_LOG")) {
        values.attributionLogPath = *path;
    } else {
        values.attributionLogPath =
            engine::PlayerPrefs::DefaultPath().parent_path() / "attribution.jsonl";
    }
    return values;
}

std::optional<Values>& Cached() {
    static std::optional<Values> values;
    return values;
}

const Values& Current() {
    if (!Cached()) {
        Cached() = Read();
    }
    return *Cached();
}

}  // namespace

const BuildSettings::AttributionEventIds& BuildSettings::AttributionEvents() {
    return Current().attributionEvents;
}

const std::filesystem::path& BuildSettings::AttributionLogPath() {
    return Current().attributionLogPath;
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

void BuildSettings::Reload() {
    Cached() = Read();
}

}  // namespace game
