/*
 * Reads a screenshot from a PNG and answers questions about the colours in it, with places given
 * in canvas units. The constructor loads the picture, checks its size and works out the scale; the
 * lookups use that scale to turn canvas places into pixels, and all of them end in Pixel. Rects
 * are [left, bottom, width, height] with y going up, while pixel rows go down, so At and Span turn
 * y over. Without a picture of the right size, Pixel answers -1 for each channel.
 */
#include "Shot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/ImageLibrary.h"

namespace scenario {

namespace {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

SDL_Surface* Load(const std::filesystem::path& png) {
    const engine::ImageLibrary* image = engine::ImageLibrary::Get();
    // The last argument, 1, has the library close the file, even when loading fails.
    SDL_Surface* loaded = image ? image->Load_RW(SDL_RWFromFile(png.c_str(), "rb"), 1) : nullptr;
    if (loaded == nullptr) {
        ADD_FAILURE() << "cannot read " << png << ": " << IMG_GetError();
        return nullptr;
    }
    // RGBA32 puts the bytes in the order R, G, B, A on any machine, which Pixel relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

}  // namespace

bool Near(Rgb c, Rgb want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

Shot::Shot(const std::filesystem::path& png, int screenWidth, int screenHeight)
    : surface_(Load(png), SDL_FreeSurface) {
    if (surface_ && (surface_->w != screenWidth || surface_->h != screenHeight)) {
        ADD_FAILURE() << png << " is " << surface_->w << "x" << surface_->h << ", not "
                      << screenWidth << "x" << screenHeight;
        surface_.reset();
    }
    // The canvas is the reference grown to the screen's proportions, and fills the screen.
    scale_ = std::min(screenWidth / kReferenceWidth, screenHeight / kReferenceHeight);
    // A 1536x2048 screen has scale min(1.42, 1.07) = 1.07, so the canvas is 1440x1920: wider than
    // the reference, never smaller.
    canvasWidth_ = screenWidth / scale_;
    canvasHeight_ = screenHeight / scale_;
}

Rgb Shot::Pixel(int x, int yDown) const {
    if (!surface_ || x < 0 || yDown < 0 || x >= surface_->w || yDown >= surface_->h) {
        return {-1, -1, -1};
    }
    const auto* p =
        static_cast<const std::uint8_t*>(surface_->pixels) + yDown * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
}

Rgb Shot::At(float canvasX, float canvasY) const {
    const float x = canvasX * scale_;
    const float yDown = (canvasHeight_ - canvasY) * scale_;
    return Pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(yDown)));
}

Rgb Shot::Centre(const nlohmann::json& rect) const {
    return At(rect[0].get<float>() + rect[2].get<float>() / 2,
              rect[1].get<float>() + rect[3].get<float>() / 2);
}

void Shot::Span(const nlohmann::json& rect, int& x0, int& x1, int& y0, int& y1) const {
    const float left = rect[0], bottom = rect[1], width = rect[2], height = rect[3];
    x0 = static_cast<int>(std::ceil(left * scale_));
    x1 = static_cast<int>(std::floor((left + width) * scale_));
    y0 = static_cast<int>(std::ceil((canvasHeight_ - bottom - height) * scale_));
    y1 = static_cast<int>(std::floor((canvasHeight_ - bottom) * scale_));
}

int Shot::Count(const nlohmann::json& rect, const std::function<bool(Rgb)>& match) const {
    int x0, x1, y0, y1;
    Span(rect, x0, x1, y0, y1);
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            count += match(Pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

std::vector<int> Shot::RowCounts(const nlohmann::json& rect,
                                 const std::function<bool(Rgb)>& match) const {
    int x0, x1, y0, y1;
    Span(rect, x0, x1, y0, y1);
    std::vector<int> rows;
    for (int y = y0; y < y1; ++y) {
        int count = 0;
        for (int x = x0; x < x1; ++x) {
            count += match(Pixel(x, y)) ? 1 : 0;
        }
        // Rows without a match are added too, so entry i is always row y0 + i, from the top.
        rows.push_back(count);
    }
    return rows;
}

std::vector<bool> Shot::Columns(const nlohmann::json& rect,
                                const std::function<bool(Rgb)>& match) const {
    int x0, x1, y0, y1;
    Span(rect, x0, x1, y0, y1);
    std::vector<bool> columns;
    for (int x = x0; x < x1; ++x) {
        bool any = false;
        for (int y = y0; y < y1 && !any; ++y) {
            any = match(Pixel(x, y));
        }
        columns.push_back(any);
    }
    return columns;
}

nlohmann::json Shot::Extent(const nlohmann::json& rect,
                            const std::function<bool(Rgb)>& match) const {
    int x0, x1, y0, y1;
    Span(rect, x0, x1, y0, y1);
    // Starts inside out, so the first match sets all four bounds.
    int minX = x1, maxX = x0 - 1, minY = y1, maxY = y0 - 1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (match(Pixel(x, y))) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < minX) {
        return nullptr;
    }
    const float left = minX / scale_;
    // The largest x and y are themselves matching pixels, hence the + 1: at scale 1, columns 10 to
    // 14 are 5 wide.
    const float width = (maxX + 1 - minX) / scale_;
    const float height = (maxY + 1 - minY) / scale_;
    const float bottom = canvasHeight_ - (maxY + 1) / scale_;
    return {left, bottom, width, height};
}

}  // namespace scenario
