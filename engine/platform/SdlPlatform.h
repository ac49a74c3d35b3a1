#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/FrameReport.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/KeyboardInput.h"

namespace engine {

class UiRenderer;

// The game in a desktop or phone window: a resizable, high-density portrait window, its input,
// sound through SDL_mixer, and the frame loop. The loop ticks the engine at up to 60 frames a
// second while anything moves (tweens, routines, a frame that changed the picture) and redraws
// only when a redraw was requested; an idle screen waits on events and costs next to nothing.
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
    };

    static constexpr int kFramesPerSecond = 60;
    // How often an idle screen still ticks, for clocks and waits that nothing else wakes.
    static constexpr std::uint32_t kIdleWakeMilliseconds = 100;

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

    SDL_Window* window() const { return window_; }
    // Frames drawn so far (an idle screen draws none).
    std::uint64_t DrawCount() const { return drawCount_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    void HandleEvent(const SDL_Event& event);
    void UpdateScreenSize();
    // Window coordinates to screen pixels with y up, as the event system takes them.
    Vec2 ToScreen(float windowX, float windowY) const;
    Vec2 ToWindow(Vec2 screen) const;
    void PlayScript();
    void PushMouse(std::uint32_t type, Vec2 canvas);
    bool IsBusy() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<UiRenderer> ui_;
    KeyboardInput keyboard_;
    bool ownsAudio_ = false;
    bool ownsClipboard_ = false;
    bool videoInit_ = false;
    bool imageInit_ = false;
    bool running_ = false;
    std::uint64_t lastTick_ = 0;
    bool drewLastFrame_ = true;
    std::uint64_t drawCount_ = 0;
    std::uint64_t tickCount_ = 0;
    FrameReport report_;
    InputScript script_;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool mouseDown_ = false;
};

}  // namespace engine
