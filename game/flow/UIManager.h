#pragma once

#include "game/flow/UIManagerT.h"

namespace game {

// Scene 1: the panels of the main menu and the record mode.
class UIManager : public UIManagerT<RecordMode, UIManager> {
public:
    static constexpr MenuHides kMenuHides = MenuHides::GamePanelOnly;
};

extern template class UIManagerT<RecordMode, UIManager>;

}  // namespace game
