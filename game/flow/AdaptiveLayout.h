#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// Shrinks the on-screen keyboard panel on tablets.
class AdaptiveLayout : public engine::Component {
public:
    static constexpr float kTabletAspect = 1.7f;
    static constexpr float kTabletDiagonal = 7.0f;

    engine::Ref<engine::GameObject> keyboardPanel;

    // A screen with no usable density reports no size: it is not a tablet.
    static bool IsTablet(int width, int height, float dpi);
    static float Diagonal(int width, int height, float dpi);

protected:
    void Start() override;
};

}  // namespace game
