#pragma once

#include <filesystem>
#include <string_view>

#include "game/services/AttributionRecorder.h"

namespace game {

// Appends one JSON object a line: {"service":"attribution","event":ID,"time":UNIX_SECONDS}.
// The file is opened for each event, so every event is on disk when Record returns.
class JsonLinesAttributionRecorder : public AttributionRecorder {
public:
    explicit JsonLinesAttributionRecorder(std::filesystem::path path) : path_(std::move(path)) {}

    void Record(std::string_view eventId) override;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace game
