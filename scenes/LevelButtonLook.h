#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scenes {

// Gives a level button the picture of its state, as the level manager leaves it: the current
// level (pressable), a solved one (showing its word) or one not reached yet. The picture lies
// under the button, not in it, so a solved level is not drawn dimmed like a disabled button.
class LevelButtonLook : public engine::Component {
public:
    enum class State { Unset, Current, Solved, Locked };

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> number;
    engine::Ref<engine::Text> word;

    State state() const { return state_; }

protected:
    void LateUpdate() override;

private:
    State state_ = State::Unset;
};

}  // namespace scenes
