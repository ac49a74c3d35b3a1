#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/KeyboardInput.h"
#include "engine/platform/PointerInput.h"
#include "engine/platform/WindowRenderer.h"
#include "engine/platform/web/FrameStepper.h"

namespace engine {

class UiRenderer;

// The game in a web page: SDL's canvas, drawn by the window's UiRenderer, with the same touch,
// mouse and keyboard handling (PointerInput, KeyboardInput), SDL_mixer sound and the browser's
// clipboard (WebClipboardBackend). The browser
// owns the loop: Start asks for one call per animation frame (FrameStepper) and returns; nothing
// blocks. The page sizes the canvas with CSS; the drawing buffer follows at the device's pixel
// ratio, so the letterboxed canvas stays sharp on dense screens. Browsers keep sound off until
// the player's first touch or key, and SDL resumes it then.
//
// An idle page asks for no animation frames: after a tick that drew nothing it pauses the loop
// until the next routine, timer or tween is due (FrameStepper::IdleSeconds, at most a second),
// and any event or posted completion resumes it at once.
//
// A hidden tab pauses the game and closing the page quits it, both at once (from the browser's
// event, since no frame runs in a hidden tab). After the first frame is drawn, the page's
// Module.onFirstFrame(milliseconds since the page's start) is called if it exists.
class WebPlatform {
public:
    struct Options {
        bool audio = true;  // install the SDL_mixer backend as the engine's audio
        Color letterbox{0.1f, 0.1f, 0.12f, 1};
        Color canvas{1, 1, 1, 1};
    };

    WebPlatform();
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Opens SDL's window on the page's canvas. False, with a log line, when there is no WebGL.
    bool Open(const Options& options);
    // Starts the browser's frame loop and returns at once. The platform must live on.
    void Start();

    // A screen point (pixels, y up) in CSS pixels from the canvas's top-left corner.
    Vec2 ToPage(Vec2 screen) const;

    std::uint64_t TickCount() const { return stepper_.TickCount(); }

private:
    static void Frame(void* self);
    // Stops the animation frames for `seconds`; Wake brings them back sooner.
    void Sleep(double seconds);
    void Wake();
    static void WakeFromTimer(void* self);
    static int WatchEvent(void* self, SDL_Event* event);
    void HandleEvent(const SDL_Event& event);
    void UpdateScreenSize();

    WindowRenderer screen_{"WebPlatform"};
    KeyboardInput keyboard_;
    PointerInput pointer_;
    FrameStepper stepper_;
    bool started_ = false;
    bool sleeping_ = false;
    long wakeTimer_ = 0;
};

}  // namespace engine
