#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The shop scene: shows the balance the player had on entering it, and leads back to the menu.
class ShopManager : public engine::Component {
public:
    engine::Ref<engine::Text> coins;

    void BackButtonShop();

protected:
    void Start() override;
};

}  // namespace game
