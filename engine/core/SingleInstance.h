#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

// The single-live-instance rule: the first component of a kind takes the static slot; a later one
// removes its own object while the recorded one lives. The slot is a weak Ref, so an instance
// destroyed with its scene counts as absent and the next scene's component takes over.
class SingleInstance {
public:
    // Returns true when `self` now holds the slot; otherwise destroys self's object.
    template <class T>
    static bool Claim(Ref<T>& slot, T* self) {
        if (slot && slot.get() != self) {
            World::Current().Destroy(&self->gameObject());
            return false;
        }
        slot = Ref<T>(self);
        return true;
    }
};

}  // namespace engine
