#pragma once

#include "engine/core/World.h"

namespace scenes {

// Scene 0: the first launch's story or the splash, the question about network use, then the
// menu.
class EntryScene {
public:
    static constexpr const char* kStoryClip = "sounds/story.ogg";
    static void Build(engine::World& world);
};

}  // namespace scenes
