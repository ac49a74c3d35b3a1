#pragma once

#include "game/flow/UIManagerT.h"

namespace game {

// Scene 2: the panels of the level select and the levels mode.
class UIManagerLevels : public UIManagerT<LevelsMode, UIManagerLevels> {
public:
    static constexpr MenuHides kMenuHides = MenuHides::GameAndEndPanels;
};

extern template class UIManagerT<LevelsMode, UIManagerLevels>;

}  // namespace game
