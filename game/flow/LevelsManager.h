#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

// The level buttons of the level select. Levels are played strictly in order: the current
// level's button is enabled, solved levels are disabled and show their word instead of their
// number. The three arrays are indexed by level and set with the scene.
class LevelsManager : public engine::Component {
public:
    static inline engine::Ref<LevelsManager> instance;

    std::vector<engine::Ref<engine::Button>> levelButtons;
    std::vector<engine::Ref<engine::GameObject>> levelButtonTxt;
    std::vector<engine::Ref<engine::GameObject>> wordButtonTxt;

    // Buttons above the current level keep their scene state (disabled, showing the number).
    void LevelSetter();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
