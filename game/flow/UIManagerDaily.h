#pragma once

#include "game/flow/UIManagerT.h"

namespace game {

// Scene 4: the panels of the daily start panel and the daily mode.
class UIManagerDaily : public UIManagerT<DailyMode, UIManagerDaily> {
public:
    static constexpr MenuHides kMenuHides = MenuHides::GameAndEndPanels;
};

extern template class UIManagerT<DailyMode, UIManagerDaily>;

}  // namespace game
