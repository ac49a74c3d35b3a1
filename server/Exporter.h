#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "server/CivilDate.h"
#include "server/Replies.h"

namespace server {

// Writes the replies that do not depend on the clock as static files, byte for byte what the
// running server answers, so any static host can serve them:
//   games/getDailyDataByPackageName/<packageName>/<yyyy-MM-dd>.json
//   games/getGameByPackageName/<packageName>/android.json
//   remote-config.json
class Exporter {
public:
    static constexpr int kMaxDays = 36'600;

    Exporter(const Replies& replies, std::string packageName);

    // False, with the reason in `problems`, when a file cannot be written.
    bool Write(const std::filesystem::path& dir, CivilDate from, int days,
               std::vector<std::string>& problems) const;

    static std::filesystem::path DailyFile(const std::string& packageName, CivilDate date);
    static std::filesystem::path GameFile(const std::string& packageName);
    static std::filesystem::path RemoteConfigFile();

private:
    const Replies& replies_;
    std::string packageName_;
};

}  // namespace server
