/*
 * Keeps one shared sprite per path in a static map: the first request creates it, later ones get
 * the same pointer.
 */
#include "engine/ui/Sprite.h"

#include <map>

namespace engine {

std::shared_ptr<const Sprite> Sprite::Get(const std::string& assetPath) {
    static std::map<std::string, std::shared_ptr<const Sprite>> cache;
    auto& slot = cache[assetPath];
    if (!slot) {
        slot = std::make_shared<const Sprite>(assetPath);
    }
    return slot;
}

}  // namespace engine
