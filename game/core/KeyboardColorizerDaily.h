#pragma once

#include "game/core/KeyboardColorizerT.h"

namespace game {

// Daily mode: a win turns the keyboard white at once.
class KeyboardColorizerDaily : public KeyboardColorizerT<DailyMode, KeyboardColorizerDaily> {
public:
    static constexpr WinKeys kWinKeys = WinKeys::ClearAtOnce;
};

extern template class KeyboardColorizerT<DailyMode, KeyboardColorizerDaily>;

}  // namespace game
