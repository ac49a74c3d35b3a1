/*
 * Each service in use lives in a function-local static that is built with its default on first
 * access, and the setters assign a new object to that slot. Analytics and game analytics have a
 * slot each, but SetAnalytics points both at one object.
 */
#include "game/services/OutsideServices.h"

#include "game/services/BackendRemoteConfig.h"
#include "game/services/BuildSettings.h"
#include "game/services/LocalAnalytics.h"

namespace game {

std::unique_ptr<RemoteConfigService>& OutsideServices::RemoteConfigSlot() {
    static std::unique_ptr<RemoteConfigService> service =
        std::make_unique<BackendRemoteConfig>(BuildSettings::BackendUrl());
    return service;
}

namespace {

// Shared by the initial values of both slots, so whichever is asked for first, the two start on
// the same object.
std::shared_ptr<LocalAnalytics>& DefaultAnalytics() {
    static std::shared_ptr<LocalAnalytics> analytics = std::make_shared<LocalAnalytics>();
    return analytics;
}

}  // namespace

std::shared_ptr<AnalyticsService>& OutsideServices::AnalyticsSlot() {
    static std::shared_ptr<AnalyticsService> service = DefaultAnalytics();
    return service;
}

std::shared_ptr<GameAnalyticsService>& OutsideServices::GameAnalyticsSlot() {
    static std::shared_ptr<GameAnalyticsService> service = DefaultAnalytics();
    return service;
}

RemoteConfigService& OutsideServices::RemoteConfig() {
    return *RemoteConfigSlot();
}

AnalyticsService& OutsideServices::Analytics() {
    return *AnalyticsSlot();
}

GameAnalyticsService& OutsideServices::GameAnalytics() {
    return *GameAnalyticsSlot();
}

// The previous service is destroyed here, so a reference obtained earlier from RemoteConfig must
// not be used afterwards.
void OutsideServices::SetRemoteConfig(std::unique_ptr<RemoteConfigService> service) {
    RemoteConfigSlot() = service
                             ? std::move(service)
                             : std::make_unique<BackendRemoteConfig>(BuildSettings::BackendUrl());
}

// Lines already held in memory by the previous object are not carried over to the file.
void OutsideServices::UseLogFile(const std::filesystem::path& store) {
    SetAnalytics(std::make_unique<LocalAnalytics>(BuildSettings::AnalyticsLogPath(store)));
}

// SetAnalytics calls this for null; passing a real object back keeps the two from calling each
// other endlessly.
void OutsideServices::ResetAnalytics() {
    SetAnalytics(std::make_unique<LocalAnalytics>());
}

}  // namespace game
