#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks the remote configuration's update popup; it has no fields and does nothing.
class UpdateManager : public engine::Component {};

}  // namespace game
