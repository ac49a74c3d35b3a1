/*
 * Starts from built-in defaults and overrides them with the string members of a JSON object. Load
 * stops at once if the file cannot be read or is not an object; otherwise it goes through the
 * members, collecting notes, and decides only at the end whether the result may be used. A caller
 * therefore gets a complete configuration or none, and "{}" yields the defaults.
 */
#include "server/ServerConfig.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace server {

// The literals are dereferenced without a check, so they must stay in a form that the two Parse
// functions accept.
ServerConfig::ServerConfig()
    : lastVersion(TIRVANDEL_SERVER_VERSION),
      minVersion(TIRVANDEL_SERVER_VERSION),
      forceUpdateVersion(TIRVANDEL_SERVER_VERSION),
      gameVersion(TIRVANDEL_SERVER_VERSION),
      utcOffset(*UtcOffset::Parse("+03:30")),
      epoch(*CivilDate::Parse("2024-05-11")) {}

// No slash can pass, and with dots barred at either end and in a row, neither can "." or "..", so
// the name stays a single folder below the export path. "com.example" passes; "a..b" and ".a" do
// not.
bool ServerConfig::IsValidPackageName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.' || name.back() == '.') {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return name.find("..") == std::string::npos;
}

std::optional<ServerConfig> ServerConfig::Load(const std::filesystem::path& path,
                                               std::vector<std::string>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back("cannot read the configuration " + path.string());
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
    // tested on the next line.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems.push_back("the configuration " + path.string() + " is not a JSON object");
        return std::nullopt;
    }
    const std::string where = "configuration " + path.string() + ": ";
    ServerConfig config;
    // An error clears this flag instead of returning, so one run reports the problems of all
    // members. Values stored after a failure do no harm, because the half-filled config is then
    // never returned.
    bool ok = true;
    auto text = [&](const std::string& key,
                    const nlohmann::json& value) -> std::optional<std::string> {
        if (!value.is_string()) {
            problems.push_back(where + "\"" + key + "\" must be a string");
            ok = false;
            return std::nullopt;
        }
        return value.get<std::string>();
    };
    // With the configuration at "conf/server.json", "words.txt" becomes "conf/words.txt"; an
    // absolute path is kept as it is.
    auto filePath = [&](const std::filesystem::path& value) {
        return value.is_absolute() ? value : path.parent_path() / value;
    };
    // Keep this list in step with the branches below: a name missing here is reported as unknown
    // and never reaches its branch, while one listed without a branch is accepted silently.
    static const char* const kKnown[] = {
        "packageName", "gameName",  "lastVersion", "minVersion", "forceUpdateVersion",
        "gameVersion", "utcOffset", "epoch",       "words",      "schedule"};
    for (const auto& [key, value] : doc.items()) {
        // key is a std::string, so the search compares text and not pointers. Unknown members are
        // passed over before the type check, so their values may be of any type.
        if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown)) {
            problems.push_back(where + "unknown member \"" + key + "\" ignored");
            continue;
        }
        const auto s = text(key, value);
        if (!s) {
            continue;
        }
        if (key == "packageName") {
            if (!IsValidPackageName(*s)) {
                problems.push_back(where +
                                   "\"packageName\" may hold only letters, digits, '.' "
                                   "and '_'");
                ok = false;
            }
            config.packageName = *s;
        } else if (key == "gameName") {
            config.gameName = *s;
        } else if (key == "lastVersion") {
            config.lastVersion = *s;
        } else if (key == "minVersion") {
            config.minVersion = *s;
        } else if (key == "forceUpdateVersion") {
            config.forceUpdateVersion = *s;
        } else if (key == "gameVersion") {
            config.gameVersion = *s;
        } else if (key == "utcOffset") {
            if (const auto offset = UtcOffset::Parse(*s)) {
                config.utcOffset = *offset;
            } else {
                problems.push_back(where + "\"utcOffset\" must look like \"+03:30\"");
                ok = false;
            }
        } else if (key == "epoch") {
            if (const auto date = CivilDate::Parse(*s)) {
                config.epoch = *date;
            } else {
                problems.push_back(where + "\"epoch\" must be a date written yyyy-MM-dd");
                ok = false;
            }
        } else if (key == "words") {
            config.wordsPath = filePath(*s);
        } else if (key == "schedule") {
            config.schedulePath = filePath(*s);
        }
    }
    if (!ok) {
        return std::nullopt;
    }
    return config;
}

}  // namespace server
