#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// Shows its message panel only the first time its scene opens, and marks it as seen.
class FirstTimeMessage : public engine::Component {
public:
    engine::Ref<engine::GameObject> messageContainer;
    std::int32_t storedData = 0;
    std::string dataStoredName = "Tutorial";

protected:
    void Awake() override;
};

}  // namespace game
