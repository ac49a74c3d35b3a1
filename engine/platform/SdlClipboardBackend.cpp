/*
 * Passes text to and from the system clipboard, turning SDL's failure results into false or an
 * empty optional.
 */
#include "engine/platform/SdlClipboardBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool SdlClipboardBackend::SetText(const std::string& utf8) {
    if (SDL_SetClipboardText(utf8.c_str()) != 0) {
        Log::Warning(std::string("SdlClipboardBackend: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::optional<std::string> SdlClipboardBackend::Text() {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string copy = text;
    // SDL allocated the text, so SDL_free must release it, after the copy.
    SDL_free(text);
    return copy;
}

}  // namespace engine
