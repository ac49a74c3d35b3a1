#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/TextPreload.h"

namespace engine {

class ClipboardBackend;
class PictureCache;
class UiRenderer;

// What the desktop window and the web page share: an SDL window with its renderer (the GL one,
// else SDL's software renderer) and the UiRenderer that draws into it, and the services a screen
// brings (links opened through SDL, the platform's clipboard, SDL_mixer's sound). Close, or the
// destructor, undoes them in reverse: the sound first, then the drawing, the renderer, the
// window, the links and the clipboard. The GL is made without a depth buffer, which nothing
// drawn needs.
class WindowRenderer {
public:
    struct Parts {
        PictureCache* pictures = nullptr;   // may be null; must outlive the UiRenderer
        std::unique_ptr<TextPreload> text;  // the first scene's lines, if preloaded
        Color letterbox{0.1f, 0.1f, 0.12f, 1};
        Color canvas{1, 1, 1, 1};
        std::unique_ptr<ClipboardBackend> clipboard;
        bool audio = false;  // install SDL_mixer as the engine's audio
    };

    // `owner` names the platform in log lines.
    explicit WindowRenderer(std::string owner);
    ~WindowRenderer();
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    // Takes `window` over and makes its renderer, drawing and services. False, with a log
    // line, when no renderer can be made; `noGl` says why the software one is used instead.
    bool Open(SDL_Window* window, const char* noGl, Parts parts);
    void Close();
    // A new UiRenderer, for a renderer that lost its textures.
    void RemakeUi();

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    UiRenderer* ui() const { return ui_.get(); }

private:
    std::string owner_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    PictureCache* pictures_ = nullptr;
    std::unique_ptr<UiRenderer> ui_;
    bool ownsAudio_ = false;
    bool ownsClipboard_ = false;
    bool ownsUrlOpener_ = false;
};

}  // namespace engine
