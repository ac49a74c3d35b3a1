/*
 * Refits the object to its parent's size on Start and again on each LateUpdate, so a resized
 * parent needs no notification.
 */
#include "engine/ui/ScaleToFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float ScaleToFit::FitScale(Vec2 size, Vec2 parent) {
    // Written as a negated test so that NaN is caught along with zero and negative sizes.
    if (!(size.x > 0) || !(size.y > 0)) {
        return 1;
    }
    // The tighter axis decides: 400 x 200 in a 200 x 150 parent gives min(0.5, 0.75) = 0.5.
    return std::clamp(std::min(parent.x / size.x, parent.y / size.y), 0.f, 1.f);
}

void ScaleToFit::Fit() {
    const GameObject* parent = gameObject().parent();
    if (!parent) {
        return;
    }
    RectTransform& t = transform();
    const float scale = FitScale(t.size(), parent->transform().size());
    const Vec3 now = t.localScale();
    // Only on a change: every set asks for a redraw.
    if (std::abs(now.x - scale) > 1e-4f || std::abs(now.y - scale) > 1e-4f) {
        t.SetLocalScale({scale, scale, now.z});
    }
}

}  // namespace engine
