#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/RemoteConfigService.h"

namespace game {

// Activates configuration changes pushed while the game runs.
class NewRcManager : public engine::Component {
public:
    void OnConfigUpdate(const RemoteConfigService::ConfigUpdate& update);

protected:
    void Start() override;

private:
    engine::ScopedConnection subscription_;
};

}  // namespace game
