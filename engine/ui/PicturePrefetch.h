#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

// Pictures and labels the player is likely to see next, asked for so that the window makes them
// while it is idle rather than in the frame that first shows them: the neighbouring pages of a
// pager, a panel that comes after a delay (a request names the image or label that will show
// it, for its size on screen; inactive or hidden is fine, and a label is made as its text is
// when the window gets to it), or a whole scene that is likely next (the window remembers what
// that scene drew the last time it was shown, also from an earlier start). The oldest requests
// give way past kMaxRequests; a destroyed image or label drops its own.
class PicturePrefetch {
public:
    // A game screen asks for about 250.
    static constexpr std::size_t kMaxRequests = 512;

    // One of `image` (with `sprite`) and `text` is set.
    struct Request {
        Ref<const Image> image;
        SpritePtr sprite;
        Ref<const Text> text;
    };

    // `sprite` as `image` would draw it; null: the image's own sprite.
    static void Ask(const Image& image, SpritePtr sprite = nullptr);
    static void Ask(const Text& text);
    // Every picture and label under `root`, active or not, as its image or label would draw it.
    static void AskTree(const GameObject& root);
    // The oldest request whose image or label is still alive.
    static std::optional<Request> Take();
    // The scene by its build index.
    static void AskScene(int buildIndex);
    static std::optional<int> TakeScene();
    static bool Pending();
    static void Clear();

private:
    static std::deque<Request>& Requests();
    static void Push(Request request);
    static std::deque<int>& Scenes();
};

}  // namespace engine
