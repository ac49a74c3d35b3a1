/*
 * Converts points between screen and canvas with one uniform scale and an offset that centres the
 * canvas; each direction undoes the other.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/RectTransform.h"

namespace engine {

float CanvasScaler::Scale() {
    const float sx = Application::ScreenWidth() / RectTransform::kCanvasWidth;
    const float sy = Application::ScreenHeight() / RectTransform::kCanvasHeight;
    const float scale = std::min(sx, sy);
    // A screen without width or height would give 0, and ScreenToCanvas divides by this value, so
    // 1 stands in.
    return scale > 0 ? scale : 1;
}

Vec2 CanvasScaler::Offset() {
    const float scale = Scale();
    const Vec2 canvas = RectTransform::CanvasSize();
    return {(Application::ScreenWidth() - canvas.x * scale) / 2,
            (Application::ScreenHeight() - canvas.y * scale) / 2};
}

Vec2 CanvasScaler::ScreenToCanvas(Vec2 screen) {
    return (screen - Offset()) * (1 / Scale());
}

Vec2 CanvasScaler::CanvasToScreen(Vec2 canvas) {
    return canvas * Scale() + Offset();
}

}  // namespace engine
