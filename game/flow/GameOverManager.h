#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks a mode's game-over panel; it has no fields and does nothing.
class GameOverManager : public engine::Component {};

}  // namespace game
