#pragma once

#include "game/core/KeyboardColorizerT.h"

namespace game {

// Levels mode: a win turns the keyboard white at once.
class KeyboardColorizerLevels : public KeyboardColorizerT<LevelsMode, KeyboardColorizerLevels> {
public:
    static constexpr WinKeys kWinKeys = WinKeys::ClearAtOnce;
};

extern template class KeyboardColorizerT<LevelsMode, KeyboardColorizerLevels>;

}  // namespace game
