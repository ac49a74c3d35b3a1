#include "game/core/PersianKeyLayout.h"

namespace game {

namespace {

struct KeyLetter {
    char latinKey;
    bool shift;
    char16_t letter;
};

constexpr KeyLetter kKeys[] = {
    {'q', false, u'ض'}, {'w', false, u'ص'}, {'e', false, u'ث'},  {'r', false, u'ق'},
    {'t', false, u'ف'}, {'y', false, u'غ'}, {'u', false, u'ع'},  {'i', false, u'ه'},
    {'o', false, u'خ'}, {'p', false, u'ح'}, {'[', false, u'ج'},  {']', false, u'چ'},
    {'a', false, u'ش'}, {'s', false, u'س'}, {'d', false, u'ی'},  {'f', false, u'ب'},
    {'g', false, u'ل'}, {'h', false, u'ا'}, {'j', false, u'ت'},  {'k', false, u'ن'},
    {'l', false, u'م'}, {';', false, u'ک'}, {'\'', false, u'گ'}, {'z', false, u'ظ'},
    {'x', false, u'ط'}, {'c', false, u'ز'}, {'v', false, u'ر'},  {'b', false, u'ذ'},
    {'n', false, u'د'}, {'m', false, u'پ'}, {',', false, u'و'},  {'h', true, u'آ'},
    {'c', true, u'ژ'},
};

}  // namespace

char16_t PersianKeyLayout::FromLatin(char latinKey, bool shift) {
    for (const KeyLetter& key : kKeys) {
        if (key.latinKey == latinKey && key.shift == shift) {
            return key.letter;
        }
    }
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
    return ch > 0 && ch < 0x10000 && kLetters.find(static_cast<char16_t>(ch)) != kLetters.npos;
}

}  // namespace game
