#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/CivilDate.h"
#include "server/UtcOffset.h"

namespace server {

// What the server answers with, read from a JSON file whose members are all optional.
class ServerConfig {
public:
    ServerConfig();

    // Unknown members are noted in `problems` and ignored; a value of the wrong type or form
    // (or an unreadable file) is an error: nullopt with the reason in `problems`. Relative
    // paths are taken from the configuration file's folder.
    static std::optional<ServerConfig> Load(const std::filesystem::path& path,
                                            std::vector<std::string>& problems);
    // A package name is also a folder name in an export, so it is kept to a plain form.
    static bool IsValidPackageName(const std::string& name);

    std::string packageName = "com.qavr.tirvandel";
    std::string gameName = "Tirvandel";
    std::string lastVersion;  // the build's version unless configured
    std::string minVersion;
    std::string forceUpdateVersion;
    std::string gameVersion;  // "game_version" of the remote configuration
    UtcOffset utcOffset;      // of the world-time replies; Tehran unless configured
    CivilDate epoch;          // the first day of the word schedule
    std::optional<std::filesystem::path> wordsPath;
    std::optional<std::filesystem::path> schedulePath;
};

}  // namespace server
