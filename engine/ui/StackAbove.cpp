#include "engine/ui/StackAbove.h"

#include <cmath>

namespace engine {

void StackAbove::Follow() {
    if (!below) {
        return;
    }
    const Rect under = below->transform().CanvasBounds();
    RectTransform& t = transform();
    const float move = under.y + under.height + gap - t.LayoutBounds().y;
    // Only on a change: every set asks for a redraw.
    if (std::abs(move) > 0.01f) {
        t.SetPosition(t.position() + Vec3{0, move, 0});
    }
}

}  // namespace engine
