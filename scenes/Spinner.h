#pragma once

#include "engine/core/Component.h"

namespace scenes {

// Turns its object clockwise while it is shown: the loading popup's sign that something is
// under way.
class Spinner : public engine::Component {
public:
    float degreesPerSecond = 240;

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace scenes
