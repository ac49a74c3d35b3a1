/*
 * Reduces mouse and finger input to a single press, passed on to EventSystem as down, move and up.
 * HandleEvent filters events through mouseDown_ and fingerDown_, and a press starts just when both
 * are clear, so at most one device holds the pointer. The Surface passed with each event supplies
 * the scale between window units and pixels. Release ends a press from outside the event stream.
 */
#include "engine/platform/PointerInput.h"

#include "engine/ui/EventSystem.h"

namespace engine {

PointerInput::Surface PointerInput::Surface::Of(SDL_Window* window, SDL_Renderer* renderer) {
    Surface surface;
    SDL_GetWindowSize(window, &surface.windowWidth, &surface.windowHeight);
    SDL_GetRendererOutputSize(renderer, &surface.pixelWidth, &surface.pixelHeight);
    return surface;
}

// Scales to pixels, then flips y. With a 400x300 window drawn at 800x600, (100, 50) becomes (200,
// 600 - 100) = (200, 500). A zero window size gives a factor of 1 instead of a division by zero.
Vec2 PointerInput::ToScreen(float windowX, float windowY, const Surface& surface) {
    const float sx =
        surface.windowWidth > 0 ? static_cast<float>(surface.pixelWidth) / surface.windowWidth : 1;
    const float sy = surface.windowHeight > 0
                         ? static_cast<float>(surface.pixelHeight) / surface.windowHeight
                         : 1;
    return {windowX * sx, surface.pixelHeight - windowY * sy};
}

Vec2 PointerInput::ToWindow(Vec2 screen, const Surface& surface) {
    const float sx =
        surface.pixelWidth > 0 ? static_cast<float>(surface.windowWidth) / surface.pixelWidth : 1;
    const float sy = surface.pixelHeight > 0
                         ? static_cast<float>(surface.windowHeight) / surface.pixelHeight
                         : 1;
    // The flip is in pixels, so it comes before the scaling: (200, 500) in the same window goes
    // back to (100, 50).
    return {screen.x * sx, (surface.pixelHeight - screen.y) * sy};
}

void PointerInput::Release() {
    if (EventSystem::IsPressed()) {
        EventSystem::Cancel();
    }
    // With both flags clear, the later release of the held button or finger matches nothing and
    // sends no PointerUp.
    mouseDown_ = fingerDown_ = false;
}

bool PointerInput::HandleEvent(const SDL_Event& event, const Surface& surface) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                !fingerDown_ && !mouseDown_) {
                mouseDown_ = true;
                EventSystem::PointerDown(ToScreen(event.button.x, event.button.y, surface));
            }
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
                EventSystem::PointerMove(ToScreen(event.motion.x, event.motion.y, surface));
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                mouseDown_) {
                mouseDown_ = false;
                EventSystem::PointerUp(ToScreen(event.button.x, event.button.y, surface));
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || mouseDown_) {
                return true;
            }
            // Finger positions run from 0 to 1 with y down: (0.25, 0.25) on 800x600 pixels is
            // (200, 450).
            const Vec2 at{event.tfinger.x * surface.pixelWidth,
                          (1 - event.tfinger.y) * surface.pixelHeight};
            if (event.type == SDL_FINGERDOWN && !fingerDown_) {
                fingerDown_ = true;
                // Later motion and lift events must carry this id, which is how a second finger is
                // left out.
                finger_ = event.tfinger.fingerId;
                EventSystem::PointerDown(at);
            } else if (fingerDown_ && event.tfinger.fingerId == finger_) {
                if (event.type == SDL_FINGERMOTION) {
                    EventSystem::PointerMove(at);
                } else if (event.type == SDL_FINGERUP) {
                    fingerDown_ = false;
                    EventSystem::PointerUp(at);
                }
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
