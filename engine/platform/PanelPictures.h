#pragma once

#include <SDL_render.h>
#include <SDL_surface.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Pictures of whole panels that cover the screen, so that a frame in which one fades in over
// another draws each as one texture instead of its hundred-odd draws: a software rasteriser
// then fills two screens of pixels rather than every layer of both. A picture is made from the
// draws a frame recorded of the panel (at rest and at full alpha), in the time left after that
// frame; a later frame whose draws of the panel are alike draws the picture, and any other
// draws the panel itself. Recorded draws name textures the renderer owns, which it reports
// (Forget) before it destroys one: nothing is made of a texture that is gone, and no picture
// stands for a texture that a new one may reuse the address of.
class PanelPictures {
public:
    struct Draw {
        SDL_Texture* texture = nullptr;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Rect clip{};  // empty: none
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    using Draws = std::vector<Draw>;

    // How long a picture is kept unused, in drawn frames.
    static constexpr std::uint64_t kKeepFrames = 60;

    explicit PanelPictures(SDL_Renderer* renderer);
    ~PanelPictures();
    PanelPictures(const PanelPictures&) = delete;
    PanelPictures& operator=(const PanelPictures&) = delete;

    // How far apart two places, in pixels, or texture coordinates may be in alike draws: a
    // growing panel's layout follows its growth, so its places at rest wander by a fraction of
    // a pixel while it comes, and what is placed on whole pixels then steps by one.
    static constexpr float kPlaceTolerance = 1.01f;
    static constexpr float kTexelTolerance = 1.f / 1024;
    static bool Alike(const Draws& a, const Draws& b);
    // Whether the first of the draws replaces every pixel of `area` (an opaque backdrop): only
    // such a panel's picture is the same over whatever lies below it.
    static bool OpaqueOver(const Draws& draws, const SDL_Rect& area);
    // Sends the draws to the renderer's current target, each with the filter, blend mode and
    // clip it was recorded with; the clip in force before is restored. A texture's filter is
    // changed only with the queue sent and just before the texture is drawn.
    static void Replay(SDL_Renderer* renderer, std::span<const Draw> draws);
    // The draws moved by `to` (output pixels to output pixels, upright) and faded to `alpha`:
    // what a growing panel draws where it stands, from what it draws at rest. Moved other than
    // by whole pixels, each is sampled blended; clips are kept within `bounds`.
    static Draws Placed(const Draws& draws, const Affine& to, float alpha, const SDL_Rect& bounds);
    // Whether `to` (upright) moves by whole pixels only, so that texels stay on pixels.
    static bool ByWholePixels(const Affine& to);

    struct Picture {
        SDL_Texture* texture = nullptr;
        Vec2 uvScale{1, 1};  // the share of the texture that is the picture
    };
    // The picture of `panel` made from draws alike to `draws` at `width` x `height`, or null.
    const Picture* Find(const void* panel, const Draws& draws, int width, int height,
                        std::uint64_t frame);
    // What a frame drew of a panel that no picture matched. A picture is made of it when the
    // screen stands still, or when it is the panel's first miss or the same as its last one: a
    // panel whose content changes on every frame is not pictured in vain.
    void Missed(const void* panel, Draws draws, int width, int height, std::uint64_t frame,
                bool still = false);
    bool Pending() const;
    // Whether one waiting to be made was missed by a frame rather than seen standing still: a
    // panel fading, whose next frames it would spare.
    bool MissedPending() const;
    // Makes one picture waiting to be made, drawing it over the output (which the next frame
    // clears) and reading it back; false when there is none or it cannot be made.
    bool MakeOne();
    // Drops what waits to be made (a frame starts) and pictures unused for kKeepFrames.
    void StartFrame(std::uint64_t frame);
    // The renderer is about to destroy `texture`.
    void Forget(const SDL_Texture* texture);
    std::size_t PictureCount() const;

private:
    struct Layer {
        Picture picture;  // its texture owned
        int width = 0;
        int height = 0;
        Draws shown;  // what the picture was made of
        bool made = false;
        std::uint64_t lastUse = 0;
        Draws pending;
        int pendingWidth = 0;
        int pendingHeight = 0;
        bool makeable = false;
        bool missedMoving = false;  // what waits was missed by a frame, not seen standing still
        Draws lastMissed;
        int missesInRow = 0;
    };
    static bool Names(const Draws& draws, const SDL_Texture* texture);
    void Drop(Layer& layer);
    void Fail();

    SDL_Renderer* renderer_;
    std::map<const void*, Layer> layers_;
    bool failed_ = false;  // a picture could not be made: none is tried again
};

}  // namespace engine
