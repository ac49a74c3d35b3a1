#pragma once

#include "engine/core/Component.h"

namespace scenes {

// Keeps the letters of the keys under its object readable: white on a key marked absent (mid
// grey or deep red, whichever palette), the ink colour on every other key.
class KeyInk : public engine::Component {
protected:
    void LateUpdate() override;
};

}  // namespace scenes
