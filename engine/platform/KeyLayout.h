#pragma once

#include <SDL_scancode.h>

#include <functional>

namespace engine {

// The letters of the physical keyboard. The engine knows no alphabet: the game sets both
// functions once, at start-up. An unset function, or one that gives 0, types no letter.
class KeyLayout {
public:
    // A character typed on the player's own system layout, as one of the game's letters.
    static inline std::function<char16_t(char32_t typed)> fromTyped;
    // The letter at a key position on a Latin layout. The position is named by the character a US
    // layout prints on that key: 'q', '[', ';', '\'', ','.
    static inline std::function<char16_t(char latinKey, bool shift)> fromLatin;

    // The US character on the key at this position, or 0 for a key that prints none.
    static char LatinKeyOf(SDL_Scancode scancode);
};

}  // namespace engine
