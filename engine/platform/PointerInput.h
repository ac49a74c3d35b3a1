#pragma once

#include <SDL_events.h>
#include <SDL_render.h>
#include <SDL_video.h>

#include "engine/core/Math.h"

namespace engine {

// Turns SDL's mouse and touch events into the event system's one pointer, the way a phone has
// it: the first finger down (or the left mouse button) drives the pointer and other fingers are
// ignored until it lifts; the mouse copies SDL makes of touches, and its touch copies of the
// mouse, are ignored; a mouse press while a finger is down is ignored too. Positions go from
// window units (SDL's mouse) or the window's unit square (fingers) to screen pixels with y up.
// The window and the browser platform share it.
class PointerInput {
public:
    // The window's size in window units and in drawn pixels (larger on dense screens).
    struct Surface {
        int windowWidth = 0;
        int windowHeight = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;

        static Surface Of(SDL_Window* window, SDL_Renderer* renderer);
    };

    // True when the event is a mouse or finger event, whether or not it moved the pointer.
    bool HandleEvent(const SDL_Event& event, const Surface& surface);
    // The window lost the input focus: a press under way is cancelled, nothing clicks.
    void Release();
    bool IsDown() const { return mouseDown_ || fingerDown_; }

    static Vec2 ToScreen(float windowX, float windowY, const Surface& surface);
    // The other way: screen pixels (y up) to window units (y down).
    static Vec2 ToWindow(Vec2 screen, const Surface& surface);

private:
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool mouseDown_ = false;
};

}  // namespace engine
