#pragma once

#include "engine/core/World.h"

namespace scenes {

// The network date's component, for the scenes that ask for the date.
class NetworkTime {
public:
    // Creates the run's WorldTimeAPI unless one lives already: the first one stays across
    // scenes and fetches the date as it is created. Call before anything that asks for a date.
    static void Ensure(engine::World& world);
};

}  // namespace scenes
