#pragma once

#include "engine/core/Component.h"

namespace game {

// Starts the game-analytics service.
class GA : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
