/*
 * Reads each font file into memory once and opens it at the sizes asked for, caching opened fonts
 * by weight and size. Get drives it all: it has LoadFile supply the bytes, looks in the cache, and
 * otherwise opens a font over data_, first closing the least recently used one when the cache is
 * full. Open fonts go on reading from those bytes, so a buffer must not change or go away before
 * its fonts are closed.
 */
#include "engine/platform/Fonts.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"

namespace engine {

namespace {
// Sizes change while labels are scaled by tweens; the least recently used fonts are closed.
constexpr std::size_t kMaxOpenFonts = 32;
}  // namespace

Fonts::Fonts() {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) {
        Log::Error(std::string("Fonts: SDL_ttf does not start: ") + TTF_GetError());
    }
}

Fonts::~Fonts() {
    // Fonts are closed before TTF_Quit; their buffers in data_ go last, when the members are
    // destroyed.
    for (auto& [key, entry] : open_) {
        TTF_CloseFont(entry.font);
    }
    open_.clear();
    if (ttfReady_) {
        TTF_Quit();
    }
}

bool Fonts::LoadFile(Weight weight) {
    const int index = weight == Weight::Bold ? 1 : 0;
    if (!data_[index].empty()) {
        return true;
    }
    // A failed read is remembered, so later calls neither touch the disk nor log again.
    if (failed_[index]) {
        return false;
    }
    const std::string path = Assets::Path(weight == Weight::Bold ? kBoldPath : kRegularPath);
    // Read whole in one go: this is on the way to the first frame.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so tellg gives the file size.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    if (size > 0) {
        data_[index].resize(static_cast<std::size_t>(size));
        in.seekg(0);
        if (!in.read(data_[index].data(), size)) {
            data_[index].clear();
        }
    }
    if (data_[index].empty()) {
        failed_[index] = true;
        Log::Error("Fonts: cannot read " + path);
        return false;
    }
    return true;
}

TTF_Font* Fonts::Get(Weight weight, int pixelSize) {
    if (!ttfReady_ || !LoadFile(weight)) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(weight, pixelSize);
    if (auto found = open_.find(key); found != open_.end()) {
        found->second.lastUse = ++uses_;
        return found->second.font;
    }
    // Closing a font invalidates the pointer handed out for it, so callers must not hold a result
    // of Get across later calls.
    if (open_.size() >= kMaxOpenFonts) {
        auto oldest = std::min_element(
            open_.begin(), open_.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        open_.erase(oldest);
    }
    std::vector<char>& data = data_[weight == Weight::Bold ? 1 : 0];
    // The bytes are used in place, not copied. The 1 passed below hands rw to SDL_ttf, which frees
    // it even when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    // SDL_ttf's point sizes are pixels at its default 72 dpi.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        Log::Error(std::string("Fonts: cannot open the font: ") + TTF_GetError());
        return nullptr;
    }
    if (TTF_SetFontScriptName(font, "Latn") != 0 && !scriptWarned_) {
        // Without HarfBuzz there are no substitutions to switch off either.
        scriptWarned_ = true;
        Log::Debug(std::string("Fonts: no script setting: ") + TTF_GetError());
    }
    open_.emplace(key, Entry{font, ++uses_});
    return font;
}

}  // namespace engine
