#pragma once

#include <SDL_image.h>

#include <string>

namespace engine {

// SDL_image, loaded when a picture must be rasterised or decoded rather than with the program:
// with its decoders it is seven libraries, and loading them cost every start a few ms before
// the first frame, and slowed the GL driver's loading after them (each library loaded widens
// the loader's symbol search). A start that draws from the picture cache needs none of it
// before the first frame. Loaded once, from any thread; never unloaded. A build that links
// SDL_image (the browser's) takes its functions directly.
class ImageLibrary {
public:
    // The library's functions, or null (with one log line) when it cannot be loaded.
    static const ImageLibrary* Get();
    // Whether a Get has finished, without loading anything.
    static bool Loaded();
    // What rasterises the pictures, as the picture cache knows it: the library's version once it
    // is loaded, the version the game was built with until then. Entries are only ever made by
    // the loaded library, so an entry found by the built version was made by that very version.
    static std::string Rasteriser();

    decltype(&IMG_Linked_Version) Linked_Version = nullptr;
    decltype(&IMG_Init) Init = nullptr;
    decltype(&IMG_LoadSizedSVG_RW) LoadSizedSVG_RW = nullptr;
    decltype(&IMG_Load_RW) Load_RW = nullptr;
    decltype(&IMG_SavePNG_RW) SavePNG_RW = nullptr;

private:
    friend class SharedLibrary;
    ImageLibrary() = default;
    bool Load();
};

}  // namespace engine
