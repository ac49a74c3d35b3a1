#pragma once

#include "engine/core/Component.h"

namespace engine {

// Cuts what lies below its object to the object's rectangle: children outside it are neither
// drawn nor touched there. For a strip that slides through a window, on screens wider than the
// window. The rectangle is taken upright (its bounds on the canvas).
class RectMask final : public Component {};

}  // namespace engine
