/*
 * Stores what an image draws and requests a redraw on every set, even for an equal value, so a
 * caller that writes each tick keeps asking for frames.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Redraw.h"

namespace engine {

void Image::SetSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    Redraw::Request();
}
void Image::SetType(Type type) {
    type_ = type;
    Redraw::Request();
}
void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    Redraw::Request();
}
void Image::SetFillAmount(float amount) {
    // 1.2 is stored as 1 and -0.1 as 0.
    fillAmount_ = std::clamp(amount, 0.f, 1.f);
    Redraw::Request();
}
void Image::SetCornerRadius(float radius) {
    cornerRadius_ = radius;
    Redraw::Request();
}
void Image::SetCropAlignment(Vec2 alignment) {
    cropAlignment_ = {std::clamp(alignment.x, 0.f, 1.f), std::clamp(alignment.y, 0.f, 1.f)};
    Redraw::Request();
}

}  // namespace engine
