/*
 * Keeps two bounded first-in, first-out queues of things to prepare: pictures and labels in one,
 * scene indices in the other. The asking methods add at the back and drop the front entry when
 * full; Take and TakeScene remove from the front. Take also discards requests whose image or label
 * has gone.
 */
#include "engine/ui/PicturePrefetch.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace engine {

// Being local to the function, the queue is built on first use, so it is ready however early the
// first request comes.
std::deque<PicturePrefetch::Request>& PicturePrefetch::Requests() {
    static std::deque<Request> requests;
    return requests;
}

void PicturePrefetch::Ask(const Image& image, SpritePtr sprite) {
    // The sprite is settled now, so a later SetSprite on the image does not alter the request.
    if (!sprite) {
        sprite = image.sprite();
    }
    if (!sprite) {
        return;
    }
    Push({Ref<const Image>(&image), std::move(sprite), nullptr});
}

void PicturePrefetch::Ask(const Text& text) {
    Push({nullptr, nullptr, Ref<const Text>(&text)});
}

void PicturePrefetch::Push(Request request) {
    std::deque<Request>& requests = Requests();
    if (requests.size() >= kMaxRequests) {
        requests.pop_front();
    }
    requests.push_back(std::move(request));
}

void PicturePrefetch::AskTree(const GameObject& root) {
    for (const auto& component : root.components()) {
        if (const auto* image = component->As<const Image>()) {
            Ask(*image);
        } else if (const auto* text = component->As<const Text>()) {
            Ask(*text);
        }
    }
    for (const GameObject* child : root.children()) {
        AskTree(*child);
    }
}

std::optional<PicturePrefetch::Request> PicturePrefetch::Take() {
    std::deque<Request>& requests = Requests();
    while (!requests.empty()) {
        Request request = std::move(requests.front());
        requests.pop_front();
        if (request.image || request.text) {
            return request;
        }
    }
    return std::nullopt;
}

std::deque<int>& PicturePrefetch::Scenes() {
    static std::deque<int> scenes;
    return scenes;
}

void PicturePrefetch::AskScene(int buildIndex) {
    std::deque<int>& scenes = Scenes();
    if (scenes.size() >= kMaxRequests) {
        scenes.pop_front();
    }
    scenes.push_back(buildIndex);
}

std::optional<int> PicturePrefetch::TakeScene() {
    std::deque<int>& scenes = Scenes();
    if (scenes.empty()) {
        return std::nullopt;
    }
    const int scene = scenes.front();
    scenes.pop_front();
    return scene;
}

// Requests with a destroyed target count here too, so Take can still come back empty after a true.
bool PicturePrefetch::Pending() {
    return !Requests().empty() || !Scenes().empty();
}

void PicturePrefetch::Clear() {
    Requests().clear();
    Scenes().clear();
}

}  // namespace engine
