#pragma once

#include <string_view>

namespace game {

// The standard Persian keyboard (ISIRI 9147, as on common desktop systems), for players whose
// system layout is Latin: a key position gives the Persian letter printed there.
//
//   ض ص ث ق ف غ ع ه خ ح ج چ      q w e r t y u i o p [ ]
//    ش س ی ب ل ا ت ن م ک گ       a s d f g h j k l ; '
//     ظ ط ز ر ذ د پ و            z x c v b n m ,
//   Shift+h: آ   Shift+c: ژ
class PersianKeyLayout {
public:
    // The 33 letters of the game's keyboard, in alphabetical order.
    static constexpr std::u16string_view kLetters = u"آابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی";

    // The letter at this key position, or 0 when the key holds none of the 33. A position is named
    // by the character a US layout prints on it: 'q', '[', ';', '\'', ','.
    static char16_t FromLatin(char latinKey, bool shift);
    // A character typed on a Persian or Arabic system layout as one of the 33 letters, or 0. The
    // word lists hold no hamza forms, Arabic kaf or yeh, or teh marbuta: those fold into the
    // letter a Persian keyboard has for them (ك→ک, ي ى ئ→ی, أ إ ٱ→ا, ؤ→و, ة ۀ ھ→ه).
    static char16_t FromTyped(char32_t typed);
    static bool IsLetter(char32_t ch);
};

}  // namespace game
