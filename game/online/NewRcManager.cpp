/*
 * Listens for pushed configuration updates, logs the changed keys and then activates the fetched
 * values.
 */
#include "game/online/NewRcManager.h"

#include "engine/core/Log.h"
#include "game/services/OutsideServices.h"

namespace game {

void NewRcManager::Start() {
    // The lambda holds a raw `this`, so the subscription must not outlive the component; the
    // scoped member ties the two together.
    subscription_ = OutsideServices::RemoteConfig().onConfigUpdate.Subscribe(
        [this](const RemoteConfigService::ConfigUpdate& update) { OnConfigUpdate(update); });
}

void NewRcManager::OnConfigUpdate(const RemoteConfigService::ConfigUpdate& update) {
    // An update with an error activates nothing.
    if (update.error != 0) {
        engine::Log::Debug("Error occurred while listening: " + std::to_string(update.error));
        return;
    }
    std::string keys;
    for (const std::string& key : update.updatedKeys) {
        keys += (keys.empty() ? "" : ", ") + key;
    }
    engine::Log::Debug("Updated keys: " + keys);
    OutsideServices::RemoteConfig().ActivateFetched(
        [] { engine::Log::Debug("Keys from ActivateValuesOnConfigUpdate activated."); });
}

}  // namespace game
