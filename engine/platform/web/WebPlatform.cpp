#include "engine/platform/web/WebPlatform.h"

#include <SDL_image.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Redraw.h"
#include "engine/core/World.h"
#include "engine/platform/UiRenderer.h"
#include "engine/platform/web/WebClipboardBackend.h"

// The page's JavaScript, kept out of the formatter's way.
// clang-format off
EM_JS(void, ReportFirstFrame, (), {
    if (Module["onFirstFrame"]) {
        Module["onFirstFrame"](performance.now());
    }
});

// SDL keeps its Web Audio context in Module.SDL2.
EM_JS(void, SuspendSound, (), {
    var sdl = Module["SDL2"];
    if (sdl && sdl.audioContext) {
        sdl.audioContext.suspend();
    }
});

// Before the player's first touch or key the browser refuses; SDL resumes it then.
EM_JS(void, ResumeSound, (), {
    var sdl = Module["SDL2"];
    if (sdl && sdl.audioContext) {
        sdl.audioContext.resume().catch(function() {});
    }
});
// clang-format on

namespace engine {

namespace {

// CSS pixels are 1/96 inch.
constexpr float kCssPixelsPerInch = 96;

// SDL draws into this element (its id is fixed in SDL's emscripten back end).
constexpr const char* kCanvas = "#canvas";

}  // namespace

WebPlatform::WebPlatform() = default;

WebPlatform::~WebPlatform() {
    if (started_) {
        emscripten_cancel_main_loop();
    }
    if (wakeTimer_ != 0) {
        emscripten_clear_timeout(wakeTimer_);
    }
    MainThreadQueue::SetWakeHook(nullptr);
    SDL_DelEventWatch(&WebPlatform::WatchEvent, this);
    screen_.Close();
}

bool WebPlatform::Open(const Options& options) {
    if (screen_.window()) {
        Log::Error("WebPlatform: the canvas is already open");
        return false;
    }
    // Touches are read as touches; the mouse copies SDL makes of them are ignored.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("WebPlatform: no video: ") + SDL_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);

    // The page's style sizes the canvas; SDL follows it (and the window's resizes) when the
    // window is resizable, and keeps the drawing buffer at the device's pixel ratio.
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    SDL_Window* window = SDL_CreateWindow("", 0, 0, std::max(1, static_cast<int>(cssWidth)),
                                          std::max(1, static_cast<int>(cssHeight)),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Error(std::string("WebPlatform: cannot use the canvas: ") + SDL_GetError());
        return false;
    }
    WindowRenderer::Parts parts;
    parts.letterbox = options.letterbox;
    parts.canvas = options.canvas;
    parts.clipboard = std::make_unique<WebClipboardBackend>();
    parts.audio = options.audio;
    if (!screen_.Open(window, "no WebGL", std::move(parts))) {
        return false;
    }
    UpdateScreenSize();
    SDL_AddEventWatch(&WebPlatform::WatchEvent, this);
    // A fetch's completion is posted on the main thread; the loop must run to take it.
    MainThreadQueue::SetWakeHook([this] { Wake(); });
    Redraw::Request();
    return true;
}

void WebPlatform::Start() {
    if (!screen_.ui() || started_) {
        Log::Error("WebPlatform: Start needs an open canvas, once");
        return;
    }
    started_ = true;
    // 0 frames a second: the browser's animation frames. No simulated endless loop: main
    // returns and the page goes on calling.
    emscripten_set_main_loop_arg(&WebPlatform::Frame, this, 0, 0);
}

void WebPlatform::Frame(void* self) {
    auto& platform = *static_cast<WebPlatform*>(self);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        platform.HandleEvent(event);
    }
    const FrameStepper::Outcome outcome =
        platform.stepper_.Step(emscripten_get_now() / 1000.0, [&platform] {
            platform.screen_.ui()->Draw(World::Current());
            SDL_RenderPresent(platform.screen_.renderer());
        });
    if (outcome == FrameStepper::Outcome::Drew && platform.stepper_.DrawCount() == 1) {
        ReportFirstFrame();
    }
    if (Application::QuitRequested()) {
        emscripten_cancel_main_loop();
        platform.started_ = false;
        return;
    }
    // Worth stopping for only when more than a frame or two would pass without work.
    constexpr double kShortestSleep = 3 * FrameStepper::kFrameSeconds;
    if (outcome == FrameStepper::Outcome::Ticked &&
        platform.stepper_.IdleSeconds() >= kShortestSleep) {
        // A little early, so the frame after the timer is on time.
        platform.Sleep(platform.stepper_.IdleSeconds() - FrameStepper::kFrameSeconds);
    }
}

void WebPlatform::Sleep(double seconds) {
    if (sleeping_ || !started_) {
        return;
    }
    emscripten_pause_main_loop();
    sleeping_ = true;
    wakeTimer_ = emscripten_set_timeout(&WebPlatform::WakeFromTimer, seconds * 1000, this);
}

void WebPlatform::Wake() {
    if (!sleeping_) {
        return;
    }
    if (wakeTimer_ != 0) {
        emscripten_clear_timeout(wakeTimer_);
        wakeTimer_ = 0;
    }
    sleeping_ = false;
    emscripten_resume_main_loop();
}

void WebPlatform::WakeFromTimer(void* self) {
    auto& platform = *static_cast<WebPlatform*>(self);
    platform.wakeTimer_ = 0;
    platform.Wake();
}

// Called as SDL receives each event from the browser. A hidden tab runs no frames, so what the
// game must do before the page goes away happens here, at once, not in the next frame.
int WebPlatform::WatchEvent(void* self, SDL_Event* event) {
    static_cast<WebPlatform*>(self)->Wake();  // whatever it is, the next frame takes it
    if (event->type == SDL_APP_TERMINATING) {
        if (!Application::QuitRequested()) {
            Engine::Quit();
        }
    } else if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN) {
        Engine::Pause(true);
        SuspendSound();
    } else if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN) {
        Engine::Pause(false);
        Redraw::Request();
        ResumeSound();
    }
    return 0;
}

void WebPlatform::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The textures went with the WebGL context; make them again.
            screen_.RemakeUi();
            Redraw::Request();
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateScreenSize();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    Redraw::Request();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    pointer_.Release();
                    break;
                default:
                    break;
            }
            return;
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            keyboard_.HandleEvent(event);
            return;
        default:
            pointer_.HandleEvent(event,
                                 PointerInput::Surface::Of(screen_.window(), screen_.renderer()));
            return;
    }
}

Vec2 WebPlatform::ToPage(Vec2 screen) const {
    // Window units are the canvas's CSS pixels.
    return PointerInput::ToWindow(screen,
                                  PointerInput::Surface::Of(screen_.window(), screen_.renderer()));
}

void WebPlatform::UpdateScreenSize() {
    const PointerInput::Surface surface =
        PointerInput::Surface::Of(screen_.window(), screen_.renderer());
    const float density =
        surface.windowWidth > 0 ? static_cast<float>(surface.pixelWidth) / surface.windowWidth : 1;
    Application::SetScreen(surface.pixelWidth, surface.pixelHeight, kCssPixelsPerInch * density);
    Redraw::Request();
}

}  // namespace engine
