#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace scenes {

// Shows a coin pile's counter from the count's first number while its coins fly (it lies over
// the screen's own counter, which a blank one would hide), and puts pile and counter away once the
// count is over, so the next reward starts from a clean screen.
class CoinRewardLook : public engine::Component {
public:
    static constexpr double kShownSeconds = 3;

    engine::Ref<engine::GameObject> pile;
    engine::Ref<engine::GameObject> counterRow;
    engine::Ref<engine::Text> counter;  // in the row; none: the row shows with the pile

protected:
    void LateUpdate() override;

private:
    double shownAt_ = -1;
};

}  // namespace scenes
