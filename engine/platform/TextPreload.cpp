/*
 * Renders each request on a worker thread into `made_`, which has no lock: the owner reads it only
 * after `Join`, through `Take`.
 */
#include "engine/platform/TextPreload.h"

#include <SDL_ttf.h>

#include <utility>

namespace engine {

TextPreload::TextPreload(std::vector<Request> requests) {
    made_.fonts = std::make_unique<Fonts>();
    thread_ = std::thread([this, requests = std::move(requests)]() mutable {
        for (Request& request : requests) {
            TTF_Font* font = made_.fonts->Get(request.weight, request.pixelSize);
            if (!font || request.utf8.empty()) {
                continue;
            }
            Line line;
            int height = 0;
            if (TTF_SizeUTF8(font, request.utf8.c_str(), &line.width, &height) != 0) {
                continue;
            }
            SDL_Surface* rendered =
                TTF_RenderUTF8_Blended(font, request.utf8.c_str(), {255, 255, 255, 255});
            if (!rendered) {
                continue;
            }
            // Converted here, so that `UiRenderer::MakeTexture` finds RGBA32 and need not convert
            // on the main thread.
            line.surface.reset(SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(rendered);
            if (line.surface) {
                // Moved only now, since measuring and rendering above still read its text.
                line.request = std::move(request);
                made_.lines.push_back(std::move(line));
            }
        }
    });
}

TextPreload::~TextPreload() {
    Join();
}

void TextPreload::Join() {
    // False once joined, so the destructor can follow `Take`; a second `join` would throw.
    if (thread_.joinable()) {
        thread_.join();
    }
}

TextPreload::Made TextPreload::Take() {
    Join();
    return std::exchange(made_, {});
}

}  // namespace engine
