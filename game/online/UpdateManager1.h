#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks the backend version check's update popup; it has no fields and does nothing.
class UpdateManager1 : public engine::Component {};

}  // namespace game
