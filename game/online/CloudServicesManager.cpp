/*
 * Asks the remote configuration service whether its dependencies are usable and turns analytics
 * collection on only when they are. The answer comes through a callback, so Start returns before
 * the outcome is known.
 */
#include "game/online/CloudServicesManager.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/services/OutsideServices.h"

namespace game {

void CloudServicesManager::Start() {
    // The callback may run after this component is gone, so it holds a Ref and tests it first.
    engine::Ref<CloudServicesManager> self(this);
    OutsideServices::RemoteConfig().CheckAndFixDependencies(
        [self](RemoteConfigService::DependencyStatus status, const std::string& failure) {
            if (!self) {
                return;
            }
            // A failure text is handled before the status, which is consulted only when the check
            // itself completed.
            if (!failure.empty()) {
                engine::Log::Error("Task failed with " + failure);
                return;
            }
            if (status == RemoteConfigService::DependencyStatus::Available) {
                engine::Log::Debug("Everything's good!");
                OutsideServices::Analytics().SetAnalyticsCollectionEnabled(true);
            } else {
                engine::Log::Error(std::string("Could not resolve all dependencies: ") +
                                   RemoteConfigService::StatusName(status));
            }
        });
}

}  // namespace game
