#pragma once

#include "engine/ui/Image.h"
#include "scenes/UiBuilder.h"

namespace scenes {

// The high-contrast scheme's shape marks: a dot or ring in the top-left corner of a tile or key,
// shown while its surface wears that scheme's orange or blue.
class ContrastMarks {
public:
    static constexpr const char* kDot = "pictures/mark_dot.svg";
    static constexpr const char* kRing = "pictures/mark_ring.svg";
    // The mark's side as a share of the surface's width.
    static constexpr float kShare = 0.27f;

    // Adds the mark over `surface`, whose box is `width` x `height` canvas pixels.
    static void Add(UiBuilder& ui, engine::Image* surface, float width, float height);
};

}  // namespace scenes
