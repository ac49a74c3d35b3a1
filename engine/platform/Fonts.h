#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The game's font (Vazirmatn, regular and bold) opened at the pixel sizes asked for. Every font
// is set to the Latin script so that the font's own substitutions never rejoin or reorder text:
// Persian text arrives already shaped, in visual order. Keeps SDL_ttf initialised while alive.
class Fonts {
public:
    enum class Weight { Regular, Bold };

    static constexpr const char* kRegularPath = "fonts/Vazirmatn-Regular.ttf";
    static constexpr const char* kBoldPath = "fonts/Vazirmatn-Bold.ttf";

    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The font at `pixelSize` (clamped to 1..512), or null (logged once) when the file cannot be
    // read.
    TTF_Font* Get(Weight weight, int pixelSize);

private:
    struct Entry {
        TTF_Font* font;
        std::uint64_t lastUse;
    };

    bool LoadFile(Weight weight);

    std::vector<char> data_[2];  // the font files, read once; SDL_ttf reads glyphs from them
    bool failed_[2] = {false, false};
    std::map<std::pair<Weight, int>, Entry> open_;
    std::uint64_t uses_ = 0;
    bool ttfReady_ = false;
    bool scriptWarned_ = false;
};

}  // namespace engine
