#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A coloured picture, or a rounded coloured shape when it has no sprite. A filled image shows
// only `fillAmount` (0..1) of itself, cut along `fillMethod`.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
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

private:
    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    float cornerRadius_ = 0;
};

}  // namespace engine
