#include "engine/platform/SdlPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/FirstFrameGate.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Redraw.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WakeSchedule.h"
#include "engine/core/World.h"
#include "engine/platform/ImageLibrary.h"
#include "engine/platform/PictureCache.h"
#include "engine/platform/SdlClipboardBackend.h"
#include "engine/platform/TextPreload.h"
#include "engine/platform/UiRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"

namespace engine {

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
    FirstFrameGate::Open();  // nothing that waits for a frame waits for one that never comes
    if (imageLoader_.joinable()) {
        imageLoader_.join();
    }
    screen_.Close();
    if (wakeEvent_ != 0) {
        MainThreadQueue::SetWakeHook(nullptr);
    }
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool SdlPlatform::Open(const Options& options) {
    if (screen_.window()) {
        Log::Error("SdlPlatform: the window is already open");
        return false;
    }
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // Touches are read as touches; the mouse copies SDL makes of them are ignored below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SdlPlatform: no display: ") + SDL_GetError());
        return false;
    }
    videoInit_ = true;
    // Sound and network libraries load once the first frame is out (FirstFrameGate).
    FirstFrameGate::Close();
    std::unique_ptr<TextPreload> text;
    if (!options.pictureCache.empty()) {
        // The first scene's pictures are read from disk, and its lines of text measured and
        // rendered, while the window is being made.
        pictures_ = std::make_unique<PictureCache>(options.pictureCache, UiRenderer::Rasteriser());
        if (options.firstScene >= 0) {
            pictures_->Preload(UiRenderer::NotedEntries(*pictures_, options.firstScene));
            if (auto lines = UiRenderer::NotedLines(*pictures_, options.firstScene);
                !lines.empty()) {
                text = std::make_unique<TextPreload>(std::move(lines));
            }
        }
    }

    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Error(std::string("SdlPlatform: cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    WindowRenderer::Parts parts;
    parts.pictures = pictures_.get();
    parts.text = std::move(text);
    parts.letterbox = options.letterbox;
    parts.canvas = options.canvas;
    parts.clipboard = std::make_unique<SdlClipboardBackend>();
    parts.audio = options.audio;
    if (!screen_.Open(window, "no accelerated renderer", std::move(parts))) {
        return false;
    }
    UpdateScreenSize();
    // A measured or scripted window shows its log, so that a script's mistakes are seen.
    if (std::getenv(FrameReport::kVariable) || std::getenv(InputScript::kVariable)) {
        Log::SetEcho(true);
    }
    // A completion posted from another thread wakes the sleeping loop through SDL's queue.
    wakeEvent_ = SDL_RegisterEvents(1);
    if (wakeEvent_ == static_cast<std::uint32_t>(-1)) {
        wakeEvent_ = 0;
        Log::Warning("SdlPlatform: no event type left for waking the loop");
    } else {
        const std::uint32_t type = wakeEvent_;
        MainThreadQueue::SetWakeHook([type] {
            SDL_Event wake{};
            wake.type = type;
            SDL_PushEvent(&wake);
        });
    }
    report_.OpenFromEnvironment();
    script_ = InputScript::FromEnvironment();
    Redraw::Request();
    // The first frame is due at once: as though a frame's time had already passed.
    lastTick_ = SDL_GetPerformanceCounter() - SDL_GetPerformanceFrequency() / kFramesPerSecond;
    running_ = true;
    return true;
}

int SdlPlatform::Run() {
    if (!screen_.ui()) {
        Log::Error("SdlPlatform: Run without an open window");
        return 1;
    }
    while (Step()) {
    }
    return 0;
}

double SdlPlatform::NextTickAfter(double frameSeconds) const {
    if (!Application::IsPaused() && (drewLastFrame_ || (drawCount_ > 0 && !script_.Finished()))) {
        return frameSeconds;
    }
    return WakeSchedule::NextTickAfter(frameSeconds);
}

double SdlPlatform::SecondsSinceTick() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - lastTick_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::Tick(double plannedSeconds) {
    const double elapsed = SecondsSinceTick();
    lastTick_ = SDL_GetPerformanceCounter();
    const std::int64_t tickStart = report_.IsOpen() ? FrameReport::NowMicroseconds() : 0;
    ++tickCount_;
    if (Engine::Tick(elapsed, plannedSeconds)) {
        // The new scene draws on the next tick, once its Start calls have run; the redraw
        // its load asked for stays asked.
        drewLastFrame_ = false;
        report_.Load(tickStart, tickCount_, SceneManager::ActiveBuildIndex());
        return;
    }
    drewLastFrame_ = Redraw::Take();
    if (drewLastFrame_) {
        screen_.ui()->Draw(World::Current());
        SDL_RenderPresent(screen_.renderer());
        if (drawCount_++ == 0) {
            // The thread is made before the gate lets the other loaders in: making a thread
            // waits on the loader's lock, which their libraries hold for tens of milliseconds.
            if (!ImageLibrary::Loaded()) {
                imageLoader_ = std::thread([] { ImageLibrary::Get(); });
            }
            FirstFrameGate::Open();
        }
        report_.Frame(tickStart, tickCount_, SceneManager::ActiveBuildIndex());
    } else if (drawCount_ > 0 && stillNotedAt_ != drawCount_) {
        // A tick with nothing to draw: what the last frame showed stands still.
        stillNotedAt_ = drawCount_;
        screen_.ui()->NoteStill(World::Current());
    }
}

bool SdlPlatform::Step() {
    if (!screen_.ui() || !running_) {
        return false;
    }
    const double frameSeconds = 1.0 / kFramesPerSecond;
    if (drawCount_ > 0 && !script_.Finished()) {
        PlayScript();
    }
    if (imageLoader_.joinable() && ImageLibrary::Loaded()) {
        imageLoader_.join();
        screen_.ui()->FollowRasteriser();
    }
    // Sleep until the next frame, routine or timer is due; any event, a posted completion
    // included, wakes it early.
    // Pictures asked for ahead are made in the time left before the next tick, one at a time
    // while there is room for one, giving way to input: an idle window makes them all before it
    // sleeps, a moving one one a frame.
    while (screen_.ui()->PrefetchPending() &&
           NextTickAfter(frameSeconds) - SecondsSinceTick() >
               screen_.ui()->PrefetchRoomSeconds(kPrefetchRoomSeconds)) {
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || !screen_.ui()->PrefetchOne()) {
            break;
        }
    }
    const double planned = NextTickAfter(frameSeconds);
    const double wait = planned - SecondsSinceTick();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::max(0, static_cast<int>(std::ceil(wait * 1000))))) {
        // An idle sleep cut short: the clocks catch up first, so that what the input starts (a
        // tween, a wait) counts from now rather than from a frame long past.
        if (planned > frameSeconds && !Application::IsPaused() &&
            SecondsSinceTick() >= frameSeconds) {
            Tick(planned);
        }
        HandleEvent(event);
    }
    while (running_ && SDL_PollEvent(&event)) {
        HandleEvent(event);
    }
    if (!running_ || Application::QuitRequested()) {
        running_ = false;
        return false;
    }
    if (Application::IsPaused()) {
        return true;
    }
    if (SecondsSinceTick() + 0.001 < frameSeconds) {
        return true;  // input arrived early; its redraw waits for the frame
    }
    Tick(planned);
    if (Application::QuitRequested()) {
        running_ = false;
    }
    return running_;
}

void SdlPlatform::UpdateScreenSize() {
    int pixelsW = 0, pixelsH = 0, windowW = 0, windowH = 0;
    SDL_GetRendererOutputSize(screen_.renderer(), &pixelsW, &pixelsH);
    SDL_GetWindowSize(screen_.window(), &windowW, &windowH);
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(screen_.window()), &dpi, nullptr, nullptr) !=
            0 ||
        dpi <= 0) {
        dpi = 96;
    }
    const float density = windowW > 0 ? static_cast<float>(pixelsW) / windowW : 1;
    Application::SetScreen(pixelsW, pixelsH, dpi * density);
    Redraw::Request();
}

Vec2 SdlPlatform::ToWindow(Vec2 screen) const {
    int pixelsW = 0, pixelsH = 0, windowW = 0, windowH = 0;
    SDL_GetRendererOutputSize(screen_.renderer(), &pixelsW, &pixelsH);
    SDL_GetWindowSize(screen_.window(), &windowW, &windowH);
    const float sx = pixelsW > 0 ? static_cast<float>(windowW) / pixelsW : 1;
    const float sy = pixelsH > 0 ? static_cast<float>(windowH) / pixelsH : 1;
    return {screen.x * sx, (pixelsH - screen.y) * sy};
}

void SdlPlatform::PlayScript() {
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    for (const InputScript::Action& action : script_.Advance(now, World::Current())) {
        switch (action.kind) {
            case InputScript::Action::Kind::Down:
                PushMouse(SDL_MOUSEBUTTONDOWN, action.canvas);
                break;
            case InputScript::Action::Kind::Move:
                PushMouse(SDL_MOUSEMOTION, action.canvas);
                break;
            case InputScript::Action::Kind::Up:
                PushMouse(SDL_MOUSEBUTTONUP, action.canvas);
                break;
            case InputScript::Action::Kind::Mark:
                report_.Mark(action.label);
                break;
            case InputScript::Action::Kind::Key:
                if (!KeyboardInput::PressNamedKey(action.label).has_value()) {
                    Log::Warning("SdlPlatform: the script names no key " + action.label);
                }
                break;
            case InputScript::Action::Kind::Quit: {
                SDL_Event event{};
                event.type = SDL_QUIT;
                event.quit.timestamp = SDL_GetTicks();
                SDL_PushEvent(&event);
                break;
            }
        }
    }
}

// Through SDL's own queue, so scripted input meets the same handling as the real mouse.
void SdlPlatform::PushMouse(std::uint32_t type, Vec2 canvas) {
    const Vec2 at = ToWindow(CanvasScaler::CanvasToScreen(canvas));
    SDL_Event event{};
    event.type = type;
    const int x = static_cast<int>(std::lround(at.x));
    const int y = static_cast<int>(std::lround(at.y));
    const std::uint32_t windowId = SDL_GetWindowID(screen_.window());
    if (type == SDL_MOUSEMOTION) {
        event.motion.timestamp = SDL_GetTicks();
        event.motion.windowID = windowId;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.timestamp = SDL_GetTicks();
        event.button.windowID = windowId;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    if (SDL_PushEvent(&event) != 1) {
        Log::Warning(std::string("SdlPlatform: a scripted pointer event was dropped: ") +
                     SDL_GetError());
    }
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Engine::Quit();
            running_ = false;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            Engine::Pause(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            Engine::Pause(false);
            Redraw::Request();
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The textures are gone with the device; make them again.
            screen_.RemakeUi();
            Redraw::Request();
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateScreenSize();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    Redraw::Request();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Engine::Pause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Engine::Pause(false);
                    Redraw::Request();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    pointer_.Release();
                    break;
                default:
                    break;
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            pointer_.HandleEvent(event,
                                 PointerInput::Surface::Of(screen_.window(), screen_.renderer()));
            return;
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            keyboard_.HandleEvent(event);
            return;
        default:
            return;
    }
}

}  // namespace engine
