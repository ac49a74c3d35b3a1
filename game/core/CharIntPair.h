#pragma once

#include <cstdint>

namespace game {

// One scored letter and the tile it stands on.
class CharIntPair {
public:
    CharIntPair(char16_t character, std::int32_t number) : Character(character), Number(number) {}

    char16_t Character;
    std::int32_t Number;  // tile index, 0 = first letter of the word

    friend bool operator==(const CharIntPair&, const CharIntPair&) = default;
};

}  // namespace game
