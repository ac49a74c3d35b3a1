#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Fonts.h"

namespace engine {

// Lines of text a scene drew the last time it was shown, measured and rendered on a thread of
// their own while the window is being made, so that the scene's first frame only makes their
// textures. The fonts opened for them are handed over with them. The thread starts in the
// constructor and is the only user of those fonts until Take, which waits for it, as the
// destructor does.
class TextPreload {
public:
    struct Request {
        Fonts::Weight weight = Fonts::Weight::Regular;
        int pixelSize = 0;
        std::string utf8;
    };
    struct SurfaceFree {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };
    struct Line {
        Request request;
        int width = 0;  // as TTF_SizeUTF8 measures it
        // White glyphs in RGBA32, as UiRenderer colours them when drawn.
        std::unique_ptr<SDL_Surface, SurfaceFree> surface;
    };
    struct Made {
        std::unique_ptr<Fonts> fonts;  // null once taken
        std::vector<Line> lines;       // a line that could not be rendered is left out
    };

    // The fonts are made here: SDL_ttf starts on the calling thread.
    explicit TextPreload(std::vector<Request> requests);
    ~TextPreload();
    TextPreload(const TextPreload&) = delete;
    TextPreload& operator=(const TextPreload&) = delete;

    // Waits for the thread. Once: later calls give nothing.
    Made Take();

private:
    void Join();

    Made made_;
    std::thread thread_;
};

}  // namespace engine
