#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/flow/SwipeController.h"

namespace scenes {

// A row of dots under the level pages, the current page's one filled.
class PageDots : public engine::Component {
public:
    engine::Ref<game::SwipeController> swipe;
    std::vector<engine::Ref<engine::Image>> dots;  // page 1 first
    engine::Color current;
    engine::Color other;

protected:
    void LateUpdate() override;

private:
    int shown_ = 0;
};

}  // namespace scenes
