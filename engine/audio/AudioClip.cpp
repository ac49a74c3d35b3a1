/*
 * Hands out one shared clip per asset path, kept by the cache for the rest of the run.
 */
#include "engine/audio/AudioClip.h"

#include <map>

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Get(const std::string& assetPath) {
    static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
    auto& slot = cache[assetPath];
    if (!slot) {
        slot = std::make_shared<const AudioClip>(assetPath);
    }
    return slot;
}

}  // namespace engine
