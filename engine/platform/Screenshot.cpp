/*
 * Renders the current World off screen and stores the result as a PNG. Capture draws through a
 * software renderer into a surface in memory, then SavePng encodes that surface into a byte vector
 * by way of a custom SDL stream and writes the vector to disk in one go. Each stage needs the one
 * before it to succeed, and a failed stage logs its reason and makes Capture return false.
 */
#include "engine/platform/Screenshot.h"

#include <SDL.h>

#include <fstream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/ImageLibrary.h"
#include "engine/platform/UiRenderer.h"

namespace engine {

namespace {

// SDL's file streams drop the error of the final flush (a full disk, say), so the picture is
// encoded into memory and written here, where every error shows.
size_t SDLCALL AppendBytes(SDL_RWops* context, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<char>*>(context->hidden.unknown.data1);
    const char* from = static_cast<const char*>(data);
    bytes->insert(bytes->end(), from, from + size * count);
    // SDL expects the number of objects written, not the number of bytes.
    return count;
}

bool SavePng(SDL_Surface* surface, const std::string& path) {
    const ImageLibrary* image = ImageLibrary::Get();
    if (!image) {
        Log::Error("Screenshot: cannot encode " + path + " without SDL_image");
        return false;
    }
    std::vector<char> bytes;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) {
        Log::Error(std::string("Screenshot: no stream: ") + SDL_GetError());
        return false;
    }
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->size = [](SDL_RWops*) -> Sint64 { return -1; };
    // The sink can just append: it reports no size, refuses seeks and reads nothing.
    sink->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = &AppendBytes;
    sink->close = [](SDL_RWops* context) {
        SDL_FreeRW(context);
        return 0;
    };
    // The stream holds a bare pointer to the vector, so the vector has to outlive it.
    sink->hidden.unknown.data1 = &bytes;
    // The final 1 hands the stream over: SDL_image closes it on success and on failure, and the
    // close callback frees it, so neither path below does.
    if (image->SavePNG_RW(surface, sink, 1) != 0) {
        Log::Error("Screenshot: cannot encode " + path + ": " + IMG_GetError());
        return false;
    }
    // Opened after the encoding has succeeded, so a failed encoding leaves an existing file as it
    // was.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing flushes, so this one test covers a failed open, write or flush.
    if (!out) {
        Log::Error("Screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace

bool Screenshot::Capture(const std::string& path) {
    const int width = Application::ScreenWidth();
    const int height = Application::ScreenHeight();
    // At the limit of 16384 by 16384, four bytes a pixel make 1 GiB.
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
            // The inner block destroys the UiRenderer before the SDL renderer it was given.
            UiRenderer ui(renderer);
            ui.Draw(World::Current());
        }
        // Flushes the queued drawing into the surface, which SavePng reads next.
        SDL_RenderPresent(renderer);
        saved = SavePng(surface, path);
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer);
    } else {
        Log::Error(std::string("Screenshot: no software renderer: ") + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
