#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

// The evening window of the device clock: from 18:00 to 23:59 it enables `dailyBtn` unless the
// saved last word is the schedule's word. Scene objects: `dailyBtn`, a daily button.
class TimeCheck : public engine::Component {
public:
    engine::Ref<engine::Button> dailyBtn;

protected:
    void FixedUpdate() override;
};

}  // namespace game
