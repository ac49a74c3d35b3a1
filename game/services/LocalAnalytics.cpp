/*
 * Calls on either service interface become small JSON objects passed to Record, which stamps the
 * time, keeps the object in memory and appends it to the file if a path was given.
 */
#include "game/services/LocalAnalytics.h"

#include <fstream>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace game {

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    Record({{"service", "analytics"}, {"event", "collection"}, {"enabled", enabled}});
}

void LocalAnalytics::Initialize() {
    initialized_ = true;
    Record({{"service", "game_analytics"}, {"event", "initialize"}});
}

void LocalAnalytics::Record(nlohmann::json line) {
    line["time"] = engine::Clock::UnixSeconds();
    lines_.push_back(line);
    if (!path_) {
        return;
    }
    // Ill-formed UTF-8 is replaced, as dump would throw by default.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A failure here shows up as a failed stream below, where the line is logged.
    std::error_code error;
    if (path_->has_parent_path()) {
        std::filesystem::create_directories(path_->parent_path(), error);
    }
    std::ofstream out(*path_, std::ios::app | std::ios::binary);
    out << text << '\n';
    out.flush();
    if (!out) {
        engine::Log::Error("analytics: cannot append to " + path_->string() + ": " + text);
    }
}

}  // namespace game
