#pragma once

#include "engine/core/Math.h"

namespace engine {

// Maps the canvas (RectTransform::CanvasSize: the 1080 x 1920 reference grown to the screen's
// proportions) onto the screen: one scale, the reference's larger fit, so the canvas fills the
// screen edge to edge. Screen and canvas coordinates both have y up.
class CanvasScaler {
public:
    static float Scale();
    static Vec2 Offset();  // screen position of the canvas origin
    static Vec2 ScreenToCanvas(Vec2 screen);
    static Vec2 CanvasToScreen(Vec2 canvas);
};

}  // namespace engine
