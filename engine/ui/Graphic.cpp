/*
 * Stores a graphic's colour and picks the one to draw: that of the hold in force, otherwise the
 * current one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Redraw.h"
#include "engine/core/Time.h"

namespace engine {

void Graphic::SetColor(Color color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    Redraw::Request();
}

double Graphic::Now() {
    return Time::time;
}

void Graphic::HoldLook(float seconds) {
    // Takes color_, not shownColor(): during an earlier hold the two can differ.
    colorHolds_.Add(color_, seconds);
}

Color Graphic::shownColor() const {
    const Color* held = colorHolds_.InForce();
    return held ? *held : color_;
}

bool Graphic::IsHoldingLook() const {
    return colorHolds_.InForce() != nullptr;
}

}  // namespace engine
