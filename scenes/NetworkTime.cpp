/*
 * Creates the WorldTimeAPI object only while its static Instance is unset, making repeated calls
 * harmless.
 */
#include "scenes/NetworkTime.h"

#include "game/online/WorldTimeAPI.h"

namespace scenes {

void NetworkTime::Ensure(engine::World& world) {
    if (!game::WorldTimeAPI::Instance) {
        world.CreateObject("WorldTimeAPI")->AddComponent<game::WorldTimeAPI>();
    }
}

}  // namespace scenes
