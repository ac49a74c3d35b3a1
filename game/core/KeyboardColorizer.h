#pragma once

#include "game/core/KeyboardColorizerT.h"

namespace game {

// Record mode: after a win the keys keep their colours until the next puzzle.
class KeyboardColorizer : public KeyboardColorizerT<RecordMode, KeyboardColorizer> {
public:
    static constexpr WinKeys kWinKeys = WinKeys::KeepColours;
};

extern template class KeyboardColorizerT<RecordMode, KeyboardColorizer>;

}  // namespace game
