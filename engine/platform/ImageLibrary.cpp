/*
 * Fills a table of SDL_image function pointers on demand and names the version of the library in
 * use. Get goes through SharedLibrary::LoadOnce and then sets the flag that Loaded reads.
 * Rasteriser looks at that flag first, so asking for the version does not start a load.
 */
#include "engine/platform/ImageLibrary.h"

#include <atomic>

#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

std::atomic<bool> loaded{false};

std::string VersionName(const SDL_version& version) {
    return "SDL_image " + std::to_string(version.major) + "." + std::to_string(version.minor) +
           "." + std::to_string(version.patch);
}

}  // namespace

const ImageLibrary* ImageLibrary::Get() {
    const ImageLibrary* library = SharedLibrary::LoadOnce<ImageLibrary>();
    // Set after a failed load too: the flag says that a Get has finished, not that the library is
    // there, which is why Rasteriser still checks the pointer.
    loaded = true;
    return library;
}

bool ImageLibrary::Loaded() {
    return loaded;
}

std::string ImageLibrary::Rasteriser() {
    if (Loaded()) {
        if (const ImageLibrary* library = Get()) {
            return VersionName(*library->Linked_Version());
        }
    }
    SDL_version built;
    // The macro fills in the version of the headers the game was compiled with.
    SDL_IMAGE_VERSION(&built);
    return VersionName(built);
}

bool ImageLibrary::Load() {
#ifdef __EMSCRIPTEN__
    Linked_Version = &IMG_Linked_Version;
    Init = &IMG_Init;
    LoadSizedSVG_RW = &IMG_LoadSizedSVG_RW;
    Load_RW = &IMG_Load_RW;
    SavePNG_RW = &IMG_SavePNG_RW;
#else
    const SharedLibrary library(TIRVANDEL_IMAGE_SONAME, "Pictures", LogLevel::Error);
    if (!library.IsOpen()) {
        return false;
    }
    bool complete = true;
    // Unlike &&, &= does not short-circuit, so every function is looked up even after one is
    // missing; a single gap fails the load.
    complete &= library.Resolve(Linked_Version, "IMG_Linked_Version");
    complete &= library.Resolve(Init, "IMG_Init");
    complete &= library.Resolve(LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW");
    complete &= library.Resolve(Load_RW, "IMG_Load_RW");
    complete &= library.Resolve(SavePNG_RW, "IMG_SavePNG_RW");
    if (!complete) {
        return false;
    }
#endif
    Init(IMG_INIT_PNG);
    return true;
}

}  // namespace engine
