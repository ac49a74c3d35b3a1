/*
 * Keeps one texture for each panel with the panel's finished look, so that unchanged draws can be
 * shown as a single picture. StartFrame drops the previous frame's requests and old layers; Find
 * then returns a picture whose draws still match, and Missed records those that have none. MakeOne
 * later replays one recorded list into the render target, reads the pixels back and stores them.
 * It overwrites the target, so it must run when those contents are no longer needed. Draws hold
 * raw texture pointers, which is why Forget exists.
 */
#include "engine/platform/PanelPictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/UiRenderer.h"

namespace engine {

PanelPictures::PanelPictures(SDL_Renderer* renderer) : renderer_(renderer) {}

// The textures belong to the layers, the renderer does not belong to this object. SDL destroys a
// renderer's textures along with it, so this object has to go first.
PanelPictures::~PanelPictures() {
    for (auto& [panel, layer] : layers_) {
        Drop(layer);
    }
}

// Compares in drawing order, so the same draws in another order differ. Textures, indices, clips,
// modes and colours must match exactly; only positions and texture coordinates have a tolerance,
// which absorbs rounding.
bool PanelPictures::Alike(const Draws& a, const Draws& b) {
    if (a.size() != b.size()) {
        return false;
    }
    const auto near = [](SDL_FPoint p, SDL_FPoint q, float by) {
        return std::abs(p.x - q.x) <= by && std::abs(p.y - q.y) <= by;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Draw& x = a[i];
        const Draw& y = b[i];
        if (x.texture != y.texture || x.scale != y.scale || x.blend != y.blend ||
            !SDL_RectEquals(&x.clip, &y.clip) || x.vertices.size() != y.vertices.size() ||
            x.indices != y.indices) {
            return false;
        }
        for (std::size_t v = 0; v < x.vertices.size(); ++v) {
            const SDL_Vertex& p = x.vertices[v];
            const SDL_Vertex& q = y.vertices[v];
            if (std::memcmp(&p.color, &q.color, sizeof p.color) != 0 ||
                !near(p.position, q.position, kPlaceTolerance) ||
                !near(p.tex_coord, q.tex_coord, kTexelTolerance)) {
                return false;
            }
        }
    }
    return true;
}

// Judges by the first draw alone, the one at the bottom, and answers false in any doubt: a
// rectangle built from more than 4 vertices fails even if it covers the area.
bool PanelPictures::OpaqueOver(const Draws& draws, const SDL_Rect& area) {
    if (draws.empty() || draws.front().blend != SDL_BLENDMODE_NONE ||
        draws.front().vertices.empty()) {
        return false;
    }
    const Draw& first = draws.front();
    for (const SDL_Vertex& v : first.vertices) {
        if (v.color.a != 255) {
            return false;
        }
    }
    // One axis-aligned rectangle (two triangles) reaching past every edge of the area.
    if (first.vertices.size() != 4 || first.indices.size() != 6) {
        return false;
    }
    float left = first.vertices[0].position.x, right = left;
    float top = first.vertices[0].position.y, bottom = top;
    for (const SDL_Vertex& v : first.vertices) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    // Each corner must lie on a vertical and a horizontal edge of the bounding box. A square
    // turned by 45 degrees with a corner at (5, 0) in a box from 0 to 10 fails, since 5 is neither
    // its left nor its right edge.
    for (const SDL_Vertex& v : first.vertices) {
        const bool onX =
            std::abs(v.position.x - left) < 1e-3f || std::abs(v.position.x - right) < 1e-3f;
        const bool onY =
            std::abs(v.position.y - top) < 1e-3f || std::abs(v.position.y - bottom) < 1e-3f;
        if (!onX || !onY) {
            return false;
        }
    }
    SDL_Rect cut = area;
    // An empty clip stands for no clipping. A real one must contain the whole area, or the cut
    // comes out smaller than the area and the test below fails.
    if (!SDL_RectEmpty(&first.clip) && !SDL_IntersectRect(&area, &first.clip, &cut)) {
        return false;
    }
    return SDL_RectEquals(&cut, &area) && left <= area.x && right >= area.x + area.w &&
           top <= area.y && bottom >= area.y + area.h;
}

// Puts the clip rectangle back afterwards, but leaves each texture with the scale and blend mode
// last set on it.
void PanelPictures::Replay(SDL_Renderer* renderer, std::span<const Draw> draws) {
    SDL_Rect before{};
    SDL_RenderGetClipRect(renderer, &before);
    for (const Draw& draw : draws) {
        if (draw.indices.empty()) {
            continue;
        }
        if (draw.texture) {
            SDL_ScaleMode scale{};
            if (SDL_GetTextureScaleMode(draw.texture, &scale) == 0 && scale != draw.scale) {
                // SDL queues draws, and the scale mode belongs to the texture rather than to a
                // queued draw. Draws already waiting are sent first, or they could take on the new
                // filter. The blend mode is stored with each queued draw and needs no flush.
                SDL_RenderFlush(renderer);
                SDL_SetTextureScaleMode(draw.texture, draw.scale);
            }
            SDL_BlendMode blend{};
            if (SDL_GetTextureBlendMode(draw.texture, &blend) == 0 && blend != draw.blend) {
                SDL_SetTextureBlendMode(draw.texture, draw.blend);
            }
        }
        SDL_RenderSetClipRect(renderer, SDL_RectEmpty(&draw.clip) ? nullptr : &draw.clip);
        SDL_RenderGeometry(renderer, draw.texture, draw.vertices.data(),
                           static_cast<int>(draw.vertices.size()), draw.indices.data(),
                           static_cast<int>(draw.indices.size()));
    }
    SDL_RenderSetClipRect(renderer, SDL_RectEmpty(&before) ? nullptr : &before);
}

// Tells whether a placement keeps texels on pixels: a scale of 1 and a shift by whole pixels. A
// shift of 12 passes, 12.5 does not.
bool PanelPictures::ByWholePixels(const Affine& to) {
    const auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    return std::abs(to.a - 1) < 1e-4f && std::abs(to.d - 1) < 1e-4f && whole(to.tx) && whole(to.ty);
}

// Works on a copy, so the recorded draws keep their own coordinates and alpha.
PanelPictures::Draws PanelPictures::Placed(const Draws& draws, const Affine& to, float alpha,
                                           const SDL_Rect& bounds) {
    const bool oneToOne = ByWholePixels(to);
    Draws placed = draws;
    for (Draw& draw : placed) {
        for (SDL_Vertex& v : draw.vertices) {
            const Vec2 p = to.Apply({v.position.x, v.position.y});
            v.position = {p.x, p.y};
            // Clamped so that the product stays within a byte: alpha 200 faded by 0.5 gives 100.
            v.color.a = static_cast<Uint8>(std::lround(v.color.a * std::clamp(alpha, 0.f, 1.f)));
        }
        // Off the pixel grid, nearest sampling would double or drop texels, so the draw is
        // filtered.
        if (!oneToOne) {
            draw.scale = SDL_ScaleModeLinear;
        }
        // A faded draw blends, whatever it replaced at full alpha.
        if (alpha < 1 && draw.blend == SDL_BLENDMODE_NONE) {
            draw.blend = SDL_BLENDMODE_BLEND;
        }
        if (!SDL_RectEmpty(&draw.clip)) {
            const Vec2 a =
                to.Apply({static_cast<float>(draw.clip.x), static_cast<float>(draw.clip.y)});
            const Vec2 b = to.Apply({static_cast<float>(draw.clip.x + draw.clip.w),
                                     static_cast<float>(draw.clip.y + draw.clip.h)});
            SDL_Rect moved;
            // The corners are sorted because a mirroring placement swaps them. The edges are
            // rounded first and the size taken from them, so clips that shared an edge still meet.
            // With a scale of 1.5, a clip from 3 to 8 has edges 4.5 and 12, giving x 5 and width
            // 7.
            moved.x = static_cast<int>(std::lround(std::min(a.x, b.x)));
            moved.y = static_cast<int>(std::lround(std::min(a.y, b.y)));
            moved.w = static_cast<int>(std::lround(std::max(a.x, b.x))) - moved.x;
            moved.h = static_cast<int>(std::lround(std::max(a.y, b.y))) - moved.y;
            // An empty clip would mean no clipping to Replay and show the whole draw. Emptying its
            // indices makes Replay pass over it instead.
            if (!SDL_IntersectRect(&moved, &bounds, &draw.clip)) {
                draw.vertices.clear();  // wholly cut away
                draw.indices.clear();
            }
        }
    }
    return placed;
}

// A miss also refreshes lastUse, so a panel that keeps changing does not lose its layer. The
// result points into the layer and is gone once StartFrame or Forget erases it.
const PanelPictures::Picture* PanelPictures::Find(const void* panel, const Draws& draws, int width,
                                                  int height, std::uint64_t frame) {
    const auto it = layers_.find(panel);
    if (it == layers_.end()) {
        return nullptr;
    }
    Layer& layer = it->second;
    layer.lastUse = frame;
    if (!layer.made || layer.width != width || layer.height != height ||
        !Alike(layer.shown, draws)) {
        return nullptr;
    }
    layer.missesInRow = 0;
    return &layer.picture;
}

void PanelPictures::Missed(const void* panel, Draws draws, int width, int height,
                           std::uint64_t frame, bool still) {
    Layer& layer = layers_[panel];
    layer.lastUse = frame;
    // Keeps a panel that changes every frame from costing a picture every frame. When it is not
    // still, the first miss after a hit may be made; later misses only once two in a row look
    // alike. After a failure nothing is makeable any more.
    layer.makeable =
        !failed_ && (still || layer.missesInRow == 0 || Alike(draws, layer.lastMissed));
    layer.missedMoving = !still;
    ++layer.missesInRow;
    // Copied before the move on the next line empties `draws`.
    layer.lastMissed = draws;
    layer.pending = std::move(draws);
    layer.pendingWidth = width;
    layer.pendingHeight = height;
}

bool PanelPictures::Pending() const {
    return std::any_of(layers_.begin(), layers_.end(),
                       [](const auto& entry) { return entry.second.makeable; });
}

// Counts only the requests whose last miss was reported with `still` false.
bool PanelPictures::MissedPending() const {
    return std::any_of(layers_.begin(), layers_.end(), [](const auto& entry) {
        return entry.second.makeable && entry.second.missedMoving;
    });
}

// Makes at most one picture a call, which bounds the time it takes. False means that nothing was
// waiting or that the attempt failed.
bool PanelPictures::MakeOne() {
    for (auto& [panel, layer] : layers_) {
        if (!layer.makeable) {
            continue;
        }
        // Both flags are cleared before the work starts: a failed attempt is not repeated for the
        // same request, and Find cannot return a picture that is half replaced.
        layer.makeable = false;
        Draws draws = std::move(layer.pending);
        layer.pending.clear();
        layer.made = false;
        const int width = layer.pendingWidth, height = layer.pendingHeight;
        // Drawn where the next frame will be drawn over it, and read back into a texture like
        // any picture's: a texture drawn into would be drawn with shader variants of its own,
        // which a software rasteriser builds while the frame waits.
        // Not kept: a screen of pixels, wanted only while a picture is made.
        const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
            &SDL_FreeSurface);
        SDL_BlendMode drawBlend = SDL_BLENDMODE_BLEND;
        SDL_GetRenderDrawBlendMode(renderer_, &drawBlend);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        // Only the blend mode is put back below; the draw colour stays opaque black and clipping
        // stays off, so later drawing has to set its own.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
        Replay(renderer_, draws);
        SDL_SetRenderDrawBlendMode(renderer_, drawBlend);
        // The surface is null when its memory could not be had. A null rectangle reads the whole
        // viewport, so the width and height given to Missed have to cover it.
        if (!pixels || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                            pixels->pixels, pixels->pitch) != 0) {
            Fail();
            return false;
        }
        // A texture of the right size is refilled in place; a new one is made only for the first
        // picture or after a change of size.
        if (!layer.picture.texture || layer.width != width || layer.height != height) {
            Drop(layer);
            const UiRenderer::MadeTexture made = UiRenderer::MakeTexture(renderer_, pixels.get());
            layer.picture = {made.texture, made.uvScale};
            layer.width = width;
            layer.height = height;
            if (!layer.picture.texture) {
                Fail();
                return false;
            }
        } else if (SDL_UpdateTexture(layer.picture.texture, nullptr, pixels->pixels,
                                     pixels->pitch) != 0) {
            Fail();
            return false;
        }
        // Set only once the pixels are in the texture, since Find takes `shown` as the description
        // of what the picture holds.
        layer.shown = std::move(draws);
        layer.made = true;
        return true;
    }
    return false;
}

// Nothing here resets failed_, so no further requests become makeable. Pictures already made can
// still be found.
void PanelPictures::Fail() {
    failed_ = true;
    Log::Warning(std::string("PanelPictures: panels are drawn piece by piece: ") + SDL_GetError());
}

// Nulling the pointer makes a second call harmless. `made` and `shown` are left alone, so the
// caller has to erase the layer or fill it again.
void PanelPictures::Drop(Layer& layer) {
    if (layer.picture.texture) {
        SDL_DestroyTexture(layer.picture.texture);
        layer.picture.texture = nullptr;
    }
}

void PanelPictures::StartFrame(std::uint64_t frame) {
    for (auto it = layers_.begin(); it != layers_.end();) {
        Layer& layer = it->second;
        layer.pending.clear();
        layer.makeable = false;
        // The subtraction is unsigned, so frame numbers must not go backwards: frame 99 after a
        // use at 100 would wrap to a huge age and drop the layer.
        if (frame - layer.lastUse > kKeepFrames) {
            Drop(layer);
            it = layers_.erase(it);
        } else {
            ++it;
        }
    }
}

bool PanelPictures::Names(const Draws& draws, const SDL_Texture* texture) {
    return std::any_of(draws.begin(), draws.end(),
                       [texture](const Draw& draw) { return draw.texture == texture; });
}

// To be called when a texture goes. SDL may give a new texture the same address, and Alike, which
// compares pointers, would then take an outdated picture for a match; a waiting request would
// replay with a dead pointer.
void PanelPictures::Forget(const SDL_Texture* texture) {
    for (auto it = layers_.begin(); it != layers_.end();) {
        Layer& layer = it->second;
        if (Names(layer.shown, texture) || Names(layer.pending, texture) ||
            Names(layer.lastMissed, texture)) {
            Drop(layer);
            it = layers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Layers that only wait for a picture are not counted.
std::size_t PanelPictures::PictureCount() const {
    return static_cast<std::size_t>(std::count_if(
        layers_.begin(), layers_.end(), [](const auto& entry) { return entry.second.made; }));
}

}  // namespace engine
