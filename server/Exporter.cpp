/*
 * Renders replies through Replies and stores their bodies in a folder tree: one file for each day
 * of the range, then the game record, then the remote configuration. The range is checked before
 * anything is written; after that the first failure ends the run and leaves the files already
 * finished in place.
 */
#include "server/Exporter.h"

#include <fstream>
#include <system_error>

namespace server {

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& body,
               std::vector<std::string>& problems) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        problems.push_back("cannot create " + path.parent_path().string() + ": " + error.message());
        return false;
    }
    // Write beside the target and rename, so a host never serves half a file.
    const std::filesystem::path partial = path.string() + ".partial";
    {
        // The enclosing block closes the stream before the rename, which some platforms refuse for
        // an open file. The test after flush() also catches a failed open, since the stream then
        // stays in its failed state.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << body;
        if (!out.flush()) {
            problems.push_back("cannot write " + partial.string());
            return false;
        }
    }
    std::filesystem::rename(partial, path, error);
    if (error) {
        problems.push_back("cannot rename " + partial.string() + ": " + error.message());
        return false;
    }
    return true;
}

}  // namespace

// `replies` is kept by reference and must outlive the exporter. packageName has to equal the
// configured one, otherwise the daily and game files would hold the bodies of "unknown
// packageName" rejections.
Exporter::Exporter(const Replies& replies, std::string packageName)
    : replies_(replies), packageName_(std::move(packageName)) {}

std::filesystem::path Exporter::DailyFile(const std::string& packageName, CivilDate date) {
    return std::filesystem::path("games") / "getDailyDataByPackageName" / packageName /
           (date.ToString() + ".json");
}

std::filesystem::path Exporter::GameFile(const std::string& packageName) {
    return std::filesystem::path("games") / "getGameByPackageName" / packageName /
           (std::string(Replies::kPlatform) + ".json");
}

std::filesystem::path Exporter::RemoteConfigFile() {
    return "remote-config.json";
}

bool Exporter::Write(const std::filesystem::path& dir, CivilDate from, int days,
                     std::vector<std::string>& problems) const {
    if (days < 1 || days > kMaxDays) {
        problems.push_back("the number of days must be 1 to " + std::to_string(kMaxDays));
        return false;
    }
    // The first day counts too, hence the - 1: from 9999-12-30, 2 days end on 9999-12-31 and pass,
    // 3 days do not.
    if (from.Days() + days - 1 > CivilDate::Parse("9999-12-31")->Days()) {
        problems.push_back("the dates run past 9999-12-31");
        return false;
    }
    for (int i = 0; i < days; ++i) {
        const CivilDate date = CivilDate::FromDays(from.Days() + i);
        const Reply reply =
            replies_.DailyData({{"date", date.ToString()}, {"packageName", packageName_}});
        if (!WriteFile(dir / DailyFile(packageName_, date), reply.body, problems)) {
            return false;
        }
    }
    const Reply game =
        replies_.Game({{"packageName", packageName_}, {"platform", Replies::kPlatform}});
    return WriteFile(dir / GameFile(packageName_), game.body, problems) &&
           WriteFile(dir / RemoteConfigFile(), replies_.RemoteConfig().body, problems);
}

}  // namespace server
