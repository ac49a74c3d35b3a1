#include "game/services/BuildSettings.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

namespace {

constexpr std::array<std::string_view, BuildSettings::kAttributionEventCount> kDefaultEvents{
    "xkqpd", "bnhzv", "rtmwe", "gyslc", "ujfoa"};

struct Values {
    BuildSettings::AttributionEventIds attributionEvents;
    std::filesystem::path attributionLogPath;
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

Values Read() {
    Values values;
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
