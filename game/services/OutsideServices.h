#pragma once

#include <filesystem>
#include <memory>

#include "game/services/AnalyticsService.h"
#include "game/services/GameAnalyticsService.h"
#include "game/services/RemoteConfigService.h"

namespace game {

// The remote configuration, analytics and game analytics in use. Until replaced: the backend's
// remote configuration at BuildSettings::BackendUrl and a LocalAnalytics in memory.
class OutsideServices {
public:
    static RemoteConfigService& RemoteConfig();
    static AnalyticsService& Analytics();
    static GameAnalyticsService& GameAnalytics();

    // Null puts back the default.
    static void SetRemoteConfig(std::unique_ptr<RemoteConfigService> service);
    // One object serves both analytics kinds; null puts back a LocalAnalytics in memory.
    template <class T>
    static void SetAnalytics(std::unique_ptr<T> service) {
        if (!service) {
            ResetAnalytics();
            return;
        }
        std::shared_ptr<T> shared = std::move(service);
        AnalyticsSlot() = shared;
        GameAnalyticsSlot() = shared;
    }
    // Analytics into BuildSettings::AnalyticsLogPath(store), beside the preference store in use.
    static void UseLogFile(const std::filesystem::path& store);
    static void ResetAnalytics();

private:
    static std::unique_ptr<RemoteConfigService>& RemoteConfigSlot();
    static std::shared_ptr<AnalyticsService>& AnalyticsSlot();
    static std::shared_ptr<GameAnalyticsService>& GameAnalyticsSlot();
};

}  // namespace game
