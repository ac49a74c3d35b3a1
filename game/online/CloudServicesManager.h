#pragma once

#include "engine/core/Component.h"

namespace game {

// Checks that remote configuration and analytics can run here and switches analytics on.
class CloudServicesManager : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
