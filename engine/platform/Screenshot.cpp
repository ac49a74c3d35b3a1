#include "engine/platform/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/UiRenderer.h"

namespace engine {

bool Screenshot::Capture(const std::string& path) {
    const int width = Application::ScreenWidth();
    const int height = Application::ScreenHeight();
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Screenshot: bad screen size " + std::to_string(width) + "x" +
                   std::to_string(height));
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Screenshot: no surface: ") + SDL_GetError());
        return false;
    }
    bool saved = false;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface)) {
        {
            UiRenderer ui(renderer);
            ui.Draw(World::Current());
        }
        SDL_RenderPresent(renderer);
        saved = IMG_SavePNG(surface, path.c_str()) == 0;
        if (!saved) {
            Log::Error("Screenshot: cannot write " + path + ": " + IMG_GetError());
        }
        SDL_DestroyRenderer(renderer);
    } else {
        Log::Error(std::string("Screenshot: no software renderer: ") + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
