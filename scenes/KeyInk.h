#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {
class KeyboardKey;
}

namespace scenes {

// Keeps the letters of the keys under its object readable: white on a key marked absent (mid
// grey or deep red, whichever palette), the ink colour on every other key.
class KeyInk : public engine::Component {
protected:
    void Start() override;
    void LateUpdate() override;

private:
    // The keys are built with the keyboard, before its first frame: found once, not each frame.
    std::vector<engine::Ref<game::KeyboardKey>> keys_;
};

}  // namespace scenes
