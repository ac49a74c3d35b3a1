/*
 * Ties one SDL window to its renderer, its UiRenderer and the process-wide services set along with
 * them. Open fills the members in order of dependence and notes in a flag each service it
 * installs; Close reads those flags, so it clears no service that this object did not set.
 * RemakeUi relies on the renderer and picture cache that Open stored.
 */
#include "engine/platform/WindowRenderer.h"

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/ClipboardBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlMixerAudioBackend.h"
#include "engine/platform/UiRenderer.h"

namespace engine {

WindowRenderer::WindowRenderer(std::string owner) : owner_(std::move(owner)) {}

WindowRenderer::~WindowRenderer() {
    Close();
}

// The window is owned from the first line, so after a false return Close or the destructor still
// destroys it.
bool WindowRenderer::Open(SDL_Window* window, const char* noGl, Parts parts) {
    window_ = window;
    // Nothing is drawn with depth, but with a depth buffer Mesa's software rasteriser loads and
    // stores a tile of depth with every tile of colour, on every frame. The renderer makes the
    // window's GL surface, so the request must come before it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        Log::Warning(owner_ + ": " + noGl + ", drawing in software: " + SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Log::Error(owner_ + ": no renderer: " + SDL_GetError());
        return false;
    }
    pictures_ = parts.pictures;
    ui_ = std::make_unique<UiRenderer>(renderer_, pictures_, std::move(parts.text));
    UiRenderer::SetColors(parts.letterbox, parts.canvas);
    // The lambda copies `owner_` rather than capturing `this`, so the opener holds no pointer to
    // this object.
    Application::SetUrlOpener([owner = owner_](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) {
            Log::Warning(owner + ": cannot open " + url + ": " + SDL_GetError());
        }
    });
    ownsUrlOpener_ = true;
    if (parts.clipboard) {
        Clipboard::SetBackend(std::move(parts.clipboard));
        ownsClipboard_ = true;
    }
    if (parts.audio) {
        Audio::SetBackend(std::make_unique<SdlMixerAudioBackend>());
        ownsAudio_ = true;
    }
    return true;
}

// May run twice, as when the destructor follows an explicit call: each step resets its pointer or
// flag.
void WindowRenderer::Close() {
    if (ownsAudio_) {
        Audio::SetBackend(nullptr);
        ownsAudio_ = false;
    }
    // Goes before the renderer, whose destruction frees the textures that the UiRenderer still
    // points to.
    ui_.reset();
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (ownsUrlOpener_) {
        Application::SetUrlOpener(nullptr);
        ownsUrlOpener_ = false;
    }
    if (ownsClipboard_) {
        Clipboard::SetBackend(nullptr);
        ownsClipboard_ = false;
    }
}

// Pointers obtained earlier from `ui()` dangle after this. Colours persist, being static in
// UiRenderer; preloaded text was already moved away in Open.
void WindowRenderer::RemakeUi() {
    ui_ = std::make_unique<UiRenderer>(renderer_, pictures_);
}

}  // namespace engine
