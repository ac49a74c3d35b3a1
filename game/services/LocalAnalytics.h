#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/AnalyticsService.h"
#include "game/services/GameAnalyticsService.h"

namespace game {

// Analytics and game analytics kept on the device: each call is one JSON object a line,
// {"service":...,"event":...,"time":UNIX_SECONDS,...}, appended to a file when one is named and
// kept in memory either way.
class LocalAnalytics : public AnalyticsService, public GameAnalyticsService {
public:
    explicit LocalAnalytics(std::optional<std::filesystem::path> path = std::nullopt)
        : path_(std::move(path)) {}

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void Initialize() override;

    bool collectionEnabled() const { return collectionEnabled_; }
    bool initialized() const { return initialized_; }
    const std::vector<nlohmann::json>& lines() const { return lines_; }

private:
    void Record(nlohmann::json line);

    std::optional<std::filesystem::path> path_;
    bool collectionEnabled_ = false;
    bool initialized_ = false;
    std::vector<nlohmann::json> lines_;
};

}  // namespace game
