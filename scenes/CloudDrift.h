#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace scenes {

// The animation of a transition cloud: each time its object is shown the cloud drifts up and
// down and its character bobs, in loops that end within the two seconds of the transition.
class CloudDrift : public engine::Component {
public:
    static constexpr float kSeconds = 2;

    engine::Ref<engine::GameObject> cloud;
    engine::Ref<engine::GameObject> character;

protected:
    void OnEnable() override;
};

}  // namespace scenes
