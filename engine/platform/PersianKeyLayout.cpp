/*
 * Turns key presses and typed characters into Persian letters, with 0 standing for no letter. One
 * path starts from a physical key and its shift state and scans a fixed table. The other starts
 * from a character already typed, folds Arabic and hamza forms into plain letters, and checks what
 * is left against kLetters. Neither path keeps state, so calls may come in any order.
 */
#include "engine/platform/PersianKeyLayout.h"

namespace engine {

namespace {

struct KeyLetter {
    SDL_Scancode scancode;
    bool shift;
    char16_t letter;
};

// Scancode and shift are matched together, so a shifted letter needs a row of its own: H gives ا
// plain and آ with shift.
constexpr KeyLetter kKeys[] = {
    {SDL_SCANCODE_Q, false, u'ض'},
    {SDL_SCANCODE_W, false, u'ص'},
    {SDL_SCANCODE_E, false, u'ث'},
    {SDL_SCANCODE_R, false, u'ق'},
    {SDL_SCANCODE_T, false, u'ف'},
    {SDL_SCANCODE_Y, false, u'غ'},
    {SDL_SCANCODE_U, false, u'ع'},
    {SDL_SCANCODE_I, false, u'ه'},
    {SDL_SCANCODE_O, false, u'خ'},
    {SDL_SCANCODE_P, false, u'ح'},
    {SDL_SCANCODE_LEFTBRACKET, false, u'ج'},
    {SDL_SCANCODE_RIGHTBRACKET, false, u'چ'},
    {SDL_SCANCODE_A, false, u'ش'},
    {SDL_SCANCODE_S, false, u'س'},
    {SDL_SCANCODE_D, false, u'ی'},
    {SDL_SCANCODE_F, false, u'ب'},
    {SDL_SCANCODE_G, false, u'ل'},
    {SDL_SCANCODE_H, false, u'ا'},
    {SDL_SCANCODE_J, false, u'ت'},
    {SDL_SCANCODE_K, false, u'ن'},
    {SDL_SCANCODE_L, false, u'م'},
    {SDL_SCANCODE_SEMICOLON, false, u'ک'},
    {SDL_SCANCODE_APOSTROPHE, false, u'گ'},
    {SDL_SCANCODE_Z, false, u'ظ'},
    {SDL_SCANCODE_X, false, u'ط'},
    {SDL_SCANCODE_C, false, u'ز'},
    {SDL_SCANCODE_V, false, u'ر'},
    {SDL_SCANCODE_B, false, u'ذ'},
    {SDL_SCANCODE_N, false, u'د'},
    {SDL_SCANCODE_M, false, u'پ'},
    {SDL_SCANCODE_COMMA, false, u'و'},
    {SDL_SCANCODE_H, true, u'آ'},
    {SDL_SCANCODE_C, true, u'ژ'},
};

}  // namespace

char16_t PersianKeyLayout::FromLatin(SDL_Scancode scancode, bool shift) {
    for (const KeyLetter& key : kKeys) {
        if (key.scancode == scancode && key.shift == shift) {
            return key.letter;
        }
    }
    // Shift with a key that has no shifted row ends here too: shift+Q gives 0, not the letter of
    // plain Q.
    return 0;
}

char16_t PersianKeyLayout::FromTyped(char32_t typed) {
    switch (typed) {
        case U'\u0643':  // Arabic kaf
            return u'\u06A9';
        case U'\u064A':  // Arabic yeh
        case U'\u0649':  // alef maksura
        case U'\u0626':  // yeh with hamza above
            return u'\u06CC';
        case U'\u0623':  // alef with hamza above
        case U'\u0625':  // alef with hamza below
        case U'\u0671':  // alef wasla
            return u'\u0627';
        case U'\u0624':  // waw with hamza above
            return u'\u0648';
        case U'\u0629':  // teh marbuta
        case U'\u06C0':  // heh with yeh above
        case U'\u06BE':  // heh doachashmee, the heh of some layouts
            return u'\u0647';
        default:
            return IsLetter(typed) ? static_cast<char16_t>(typed) : 0;
    }
}

bool PersianKeyLayout::IsLetter(char32_t ch) {
    // The range is tested before the cast narrows the value: otherwise U+10627 would be cut to
    // 0x0627 and looked up as alef.
    return ch > 0 && ch < 0x10000 && kLetters.find(static_cast<char16_t>(ch)) != kLetters.npos;
}

}  // namespace engine
