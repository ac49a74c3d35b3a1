#pragma once

#include "engine/core/Math.h"

namespace engine {

// Fits the 1080 x 1920 reference canvas into the screen, keeping its proportions and centring it
// (letterboxing). Screen and canvas coordinates both have y up.
class CanvasScaler {
public:
    static float Scale();
    static Vec2 Offset();  // screen position of the canvas origin
    static Vec2 ScreenToCanvas(Vec2 screen);
    static Vec2 CanvasToScreen(Vec2 canvas);
};

}  // namespace engine
