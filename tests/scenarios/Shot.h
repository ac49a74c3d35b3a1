#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenario {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Colour c within `tolerance` per channel of `want`.
bool Near(Rgb c, Rgb want, int tolerance = 3);

// A screenshot of the headless game read back, addressed in canvas pixels as the dump's `rect`
// gives them (y up; the canvas is 1080 x 1920 grown to the screen's proportions), whatever the
// screen's size.
class Shot {
public:
    Shot(const std::filesystem::path& png, int screenWidth, int screenHeight);

    bool ok() const { return surface_ != nullptr; }
    float canvasWidth() const { return canvasWidth_; }
    float canvasHeight() const { return canvasHeight_; }
    float scale() const { return scale_; }  // screen pixels per canvas pixel
    Rgb At(float canvasX, float canvasY) const;
    Rgb Centre(const nlohmann::json& rect) const;
    // How many screen pixels inside a rect ([x, y, width, height]) match.
    int Count(const nlohmann::json& rect, const std::function<bool(Rgb)>& match) const;
    // The matching pixels' bounds inside a rect, in canvas pixels: [x, y, width, height], or
    // null when none matches.
    nlohmann::json Extent(const nlohmann::json& rect, const std::function<bool(Rgb)>& match) const;

    // For each screen row of a rect, top to bottom, how many of its pixels match.
    std::vector<int> RowCounts(const nlohmann::json& rect,
                               const std::function<bool(Rgb)>& match) const;
    // For each screen column of a rect, left to right, whether any pixel of it matches.
    std::vector<bool> Columns(const nlohmann::json& rect,
                              const std::function<bool(Rgb)>& match) const;

private:
    Rgb Pixel(int x, int yDown) const;
    // The screen pixels a canvas rect covers, as [x0, x1) and [y0, y1) from the top.
    void Span(const nlohmann::json& rect, int& x0, int& x1, int& y0, int& y1) const;

    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
    float scale_ = 1;
    float canvasWidth_ = 1080;
    float canvasHeight_ = 1920;
};

}  // namespace scenario
