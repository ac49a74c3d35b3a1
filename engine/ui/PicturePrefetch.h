#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Pictures the player is likely to see next, asked for so that the window makes them while it
// is idle rather than in the frame that first shows them: the neighbouring pages of a pager (a
// request names the image that will show the picture, for its size on screen; inactive is
// fine), or a whole scene that is likely next (the window remembers what that scene drew the
// last time it was shown, also from an earlier start). The oldest requests give way past
// kMaxRequests; a destroyed image drops its own.
class PicturePrefetch {
public:
    static constexpr std::size_t kMaxRequests = 64;

    struct Request {
        Ref<const Image> image;
        SpritePtr sprite;
    };

    // `sprite` as `image` would draw it; null: the image's own sprite.
    static void Ask(const Image& image, SpritePtr sprite = nullptr);
    // Every picture under `root`, active or not, as its image would draw it.
    static void AskTree(const GameObject& root);
    // The oldest request whose image is still alive.
    static std::optional<Request> Take();
    // The scene by its build index.
    static void AskScene(int buildIndex);
    static std::optional<int> TakeScene();
    static bool Pending();
    static void Clear();

private:
    static std::deque<Request>& Requests();
    static std::deque<int>& Scenes();
};

}  // namespace engine
