/*
 * Names a physical key, given by its SDL scancode, by the character a US layout prints on it.
 */
#include "engine/platform/KeyLayout.h"

namespace engine {

char KeyLayout::LatinKeyOf(SDL_Scancode scancode) {
    // SDL numbers the letter positions consecutively from A to Z, so the distance from A is the
    // letter's place in the alphabet: SDL_SCANCODE_C is 2 past A and gives 'c'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
    }
    switch (scancode) {
        case SDL_SCANCODE_LEFTBRACKET:
            return '[';
        case SDL_SCANCODE_RIGHTBRACKET:
            return ']';
        case SDL_SCANCODE_SEMICOLON:
            return ';';
        case SDL_SCANCODE_APOSTROPHE:
            return '\'';
        case SDL_SCANCODE_COMMA:
            return ',';
        case SDL_SCANCODE_PERIOD:
            return '.';
        case SDL_SCANCODE_SLASH:
            return '/';
        case SDL_SCANCODE_BACKSLASH:
            return '\\';
        case SDL_SCANCODE_GRAVE:
            return '`';
        default:
            return 0;
    }
}

}  // namespace engine
