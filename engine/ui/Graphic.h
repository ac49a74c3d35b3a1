#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Something drawn in the object's rectangle; the base of Image and Text. A graphic with
// `raycastTarget` catches pointer presses for its object and the objects above it.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color color);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
