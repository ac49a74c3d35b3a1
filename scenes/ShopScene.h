#pragma once

#include "engine/core/World.h"

namespace scenes {

// Scene 3: the shop. Coins cannot be bought yet; it shows the balance, how coins are earned,
// and leads back to the menu.
class ShopScene {
public:
    static void Build(engine::World& world);
};

}  // namespace scenes
