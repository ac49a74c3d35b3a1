#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The in-game shop popup shows exactly what the game screen's coin label shows.
class ShopManagerPopup : public engine::Component {
public:
    engine::Ref<engine::Text> gameCoins;
    engine::Ref<engine::Text> shopCoins;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
