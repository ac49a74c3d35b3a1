#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Math.h"
#include "engine/platform/FrameReport.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/KeyboardInput.h"
#include "engine/platform/PointerInput.h"
#include "engine/platform/WindowRenderer.h"

namespace engine {

class PictureCache;
class UiRenderer;

// The game in a desktop or phone window: a resizable, high-density portrait window, its input,
// sound through SDL_mixer, and the frame loop. The loop ticks the engine at up to 60 frames a
// second while anything moves (tweens, routines, a frame that changed the picture) and redraws
// only when a redraw was requested; an idle screen sleeps until an event, a posted completion or
// the next due routine (WakeSchedule) and costs next to nothing.
// For measurements, TIRVANDEL_FRAME_REPORT makes it log every presented frame (FrameReport) and
// TIRVANDEL_INPUT_SCRIPT makes it play a pointer script after the first frame (InputScript).
class SdlPlatform {
public:
    struct Options {
        std::string title = "Tirvandel";
        int width = 540;  // window size in window units (points on dense screens)
        int height = 960;
        bool audio = true;  // install the SDL_mixer backend as the engine's audio
        Color letterbox{0.1f, 0.1f, 0.12f, 1};
        Color canvas{1, 1, 1, 1};
        // Where rasterised pictures are kept between starts (PictureCache); empty: nowhere.
        std::filesystem::path pictureCache;
        // The scene loaded first, whose pictures the cache reads ahead (negative: none known).
        int firstScene = -1;
    };

    static constexpr int kFramesPerSecond = 60;
    // The time before the next tick that a picture asked for ahead may take (PicturePrefetch):
    // one read from the disk cache takes a few milliseconds.
    static constexpr double kPrefetchRoomSeconds = 0.008;

    SdlPlatform();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window. False, with a log line, when there is no display or renderer.
    bool Open(const Options& options);
    // Runs frames until the window is closed or the game quits. Returns the exit code.
    int Run();
    // One pass of the loop: handles the pending events, ticks if a frame is due, draws if asked.
    // Returns false once the game is quitting.
    bool Step();

    SDL_Window* window() const { return screen_.window(); }
    // Frames drawn so far (an idle screen draws none).
    std::uint64_t DrawCount() const { return drawCount_; }
    SDL_Renderer* renderer() const { return screen_.renderer(); }

private:
    void HandleEvent(const SDL_Event& event);
    void UpdateScreenSize();
    Vec2 ToWindow(Vec2 screen) const;
    void PlayScript();
    void PushMouse(std::uint32_t type, Vec2 canvas);
    // Seconds after the last tick when the loop should tick again.
    double NextTickAfter(double frameSeconds) const;
    double SecondsSinceTick() const;
    // One frame of the engine, drawn when it asked for a redraw; `plannedSeconds` is how long
    // the loop meant to wait for it.
    void Tick(double plannedSeconds);

    std::unique_ptr<PictureCache> pictures_;  // outlives screen_, which draws from it
    WindowRenderer screen_{"SdlPlatform"};
    KeyboardInput keyboard_;
    bool videoInit_ = false;
    // Loads SDL_image once the first frame is out, so that a start that drew from the picture
    // cache finds its pictures by the loaded version's entries soon after.
    std::thread imageLoader_;
    bool running_ = false;
    std::uint64_t lastTick_ = 0;
    bool drewLastFrame_ = true;
    std::uint64_t stillNotedAt_ = 0;  // the drawCount_ of the last frame noted as standing still
    std::uint64_t drawCount_ = 0;
    std::uint64_t tickCount_ = 0;
    FrameReport report_;
    InputScript script_;
    PointerInput pointer_;
    std::uint32_t wakeEvent_ = 0;  // SDL event type pushed by MainThreadQueue::Post
};

}  // namespace engine
