#include "game/services/JsonLinesAttributionRecorder.h"

#include <fstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace game {

void JsonLinesAttributionRecorder::Record(std::string_view eventId) {
    const nlohmann::json line = {{"service", "attribution"},
                                 {"event", std::string(eventId)},
                                 {"time", engine::Clock::UnixSeconds()}};
    // Replace, not throw, on ill-formed UTF-8: a bad id still leaves a readable line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::error_code error;
    if (path_.has_parent_path()) {
        std::filesystem::create_directories(path_.parent_path(), error);
    }
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out << text << '\n';
    out.flush();
    if (!out) {
        // The event survives in the debug log.
        engine::Log::Error("attribution: cannot append to " + path_.string() + ": " + text);
    }
}

}  // namespace game
