#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A coloured picture, or a rounded coloured shape when it has no sprite. A filled image shows
// only `fillAmount` (0..1) of itself, cut along `fillMethod`. A cropped image shows its picture
// at the picture's own size (one unit of the SVG per local pixel), cut to the rectangle, with
// the picture's point `cropAlignment` (fractions of it, y up) on the same point of the
// rectangle; a rectangle larger than the picture scales it up just enough to cover it. That is
// how a background drawn with room to spare fills screens of any proportions undistorted.
// While it or a parent is scaled (a panel growing into place), a cropped image keeps its size
// at rest about its centre: a backdrop does not swim over the one below it.
class Image final : public Graphic {
public:
    enum class Type { Simple, Filled, Cropped };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite);
    Type type() const { return type_; }
    void SetType(Type type);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    // Corner radius of the shape drawn when there is no sprite, in canvas pixels.
    float cornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius);
    Vec2 cropAlignment() const { return cropAlignment_; }
    void SetCropAlignment(Vec2 alignment);  // each clamped to 0..1

private:
    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    float cornerRadius_ = 0;
    Vec2 cropAlignment_{0.5f, 0.5f};
};

}  // namespace engine
