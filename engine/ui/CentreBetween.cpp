#include "engine/ui/CentreBetween.h"

#include <cmath>

namespace engine {

void CentreBetween::Follow() {
    if (!above || !below) {
        return;
    }
    const Rect top = above->transform().CanvasBounds();
    const Rect bottom = below->transform().CanvasBounds();
    const float from = top.y;                   // the foot of the one above
    const float to = bottom.y + bottom.height;  // the top of the one below
    RectTransform& t = transform();
    const Rect self = t.LayoutBounds();
    const float move = from + (to - from) * share - (self.y + self.height / 2);
    // Only on a change: every set asks for a redraw.
    if (std::abs(move) > 0.01f) {
        t.SetPosition(t.position() + Vec3{0, move, 0});
    }
}

}  // namespace engine
