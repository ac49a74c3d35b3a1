#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace scenes {

// Shows a coin pile's counter while its coins fly, and puts pile and counter away once the count
// is over, so the next reward starts from a clean screen.
class CoinRewardLook : public engine::Component {
public:
    static constexpr double kShownSeconds = 3;

    engine::Ref<engine::GameObject> pile;
    engine::Ref<engine::GameObject> counterRow;

protected:
    void LateUpdate() override;

private:
    double shownAt_ = -1;
};

}  // namespace scenes
