#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "scenes/UiBuilder.h"

namespace scenes {

// A six-page how-to-play panel paged by a TutorialManager: the goal, the three tile colours
// with sample rows in the player's palette, the hints and the coins. Inactive until shown.
class TutorialBook {
public:
    static engine::GameObject* Build(UiBuilder& ui, std::string name);
};

}  // namespace scenes
