#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "engine/core/Utf.h"
#include "engine/platform/KeyboardBindings.h"
#include "engine/platform/KeyboardInput.h"
#include "engine/platform/PersianKeyLayout.h"

namespace engine {
namespace {

TEST(PlatformPersianKeyLayout, EveryLetterSitsOnExactlyOneKey) {
    const std::u16string letters(PersianKeyLayout::kLetters);
    ASSERT_EQ(letters.size(), 33u);
    EXPECT_EQ(std::set<char16_t>(letters.begin(), letters.end()).size(), 33u);

    std::map<char16_t, int> keysOf;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        for (bool shift : {false, true}) {
            const char16_t letter =
                PersianKeyLayout::FromLatin(static_cast<SDL_Scancode>(code), shift);
            if (letter != 0) {
                EXPECT_TRUE(PersianKeyLayout::IsLetter(letter)) << code;
                ++keysOf[letter];
            }
        }
    }
    for (char16_t letter : letters) {
        EXPECT_EQ(keysOf[letter], 1) << Utf::ToUtf8(std::u16string(1, letter));
    }
}

TEST(PlatformPersianKeyLayout, FollowsTheStandardPersianLayout) {
    struct Case {
        SDL_Scancode key;
        bool shift;
        char16_t letter;
    };
    const Case cases[] = {
        {SDL_SCANCODE_Q, false, u'ض'},
        {SDL_SCANCODE_P, false, u'ح'},
        {SDL_SCANCODE_LEFTBRACKET, false, u'ج'},
        {SDL_SCANCODE_RIGHTBRACKET, false, u'چ'},
        {SDL_SCANCODE_A, false, u'ش'},
        {SDL_SCANCODE_D, false, u'ی'},
        {SDL_SCANCODE_H, false, u'ا'},
        {SDL_SCANCODE_SEMICOLON, false, u'ک'},
        {SDL_SCANCODE_APOSTROPHE, false, u'گ'},
        {SDL_SCANCODE_Z, false, u'ظ'},
        {SDL_SCANCODE_C, false, u'ز'},
        {SDL_SCANCODE_M, false, u'پ'},
        {SDL_SCANCODE_COMMA, false, u'و'},
        {SDL_SCANCODE_H, true, u'آ'},
        {SDL_SCANCODE_C, true, u'ژ'},
        {SDL_SCANCODE_Q, true, 0},
        {SDL_SCANCODE_1, false, 0},
        {SDL_SCANCODE_SPACE, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PersianKeyLayout::FromLatin(c.key, c.shift), c.letter)
            << SDL_GetScancodeName(c.key) << (c.shift ? " with shift" : "");
    }
}

TEST(PlatformPersianKeyLayout, TakesArabicKafAndYehAsTheirPersianForms) {
    EXPECT_EQ(PersianKeyLayout::FromTyped(U'\u0643'), u'\u06A9');
    EXPECT_EQ(PersianKeyLayout::FromTyped(U'\u064A'), u'\u06CC');
    EXPECT_EQ(PersianKeyLayout::FromTyped(U'\u0649'), u'\u06CC');
    EXPECT_EQ(PersianKeyLayout::FromTyped(U'ژ'), u'ژ');
    EXPECT_EQ(PersianKeyLayout::FromTyped(U'\u060C'), 0);  // Arabic comma
    EXPECT_EQ(PersianKeyLayout::FromTyped(U'\u06F1'), 0);  // a digit
}

TEST(PlatformPersianKeyLayout, FoldsWhatOtherLayoutsTypeIntoTheKeyboardsLetters) {
    struct Case {
        char32_t typed;
        char16_t letter;
        const char* what;
    };
    const Case cases[] = {
        {U'\u064A', u'ی', "Arabic yeh"},
        {U'\u0649', u'ی', "alef maksura"},
        {U'\u0626', u'ی', "yeh with hamza"},
        {U'\u0643', u'ک', "Arabic kaf"},
        {U'\u0623', u'ا', "alef with hamza above"},
        {U'\u0625', u'ا', "alef with hamza below"},
        {U'\u0671', u'ا', "alef wasla"},
        {U'\u0624', u'و', "waw with hamza"},
        {U'\u0629', u'ه', "teh marbuta"},
        {U'\u06C0', u'ه', "heh with yeh above"},
        {U'\u06BE', u'ه', "heh doachashmee"},
        // Alef-madda is a key of its own, not an alef with a mark.
        {U'\u0622', u'آ', "alef madda"},
        // Marks and signs that are no letter of the game stay out.
        {U'\u0621', 0, "lone hamza"},
        {U'\u064B', 0, "fathatan"},
        {U'\u0640', 0, "tatweel"},
        {U'\u200C', 0, "zero-width non-joiner"},
        {U'\u061F', 0, "Arabic question mark"},
        {U'\u0664', 0, "Arabic-Indic four"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PersianKeyLayout::FromTyped(c.typed), c.letter) << c.what;
        if (c.letter != 0) {
            EXPECT_TRUE(PersianKeyLayout::IsLetter(c.letter)) << c.what;
        }
    }
    // Every one of the 33 letters is taken as itself.
    for (char16_t letter : PersianKeyLayout::kLetters) {
        EXPECT_EQ(PersianKeyLayout::FromTyped(letter), letter);
    }
}

SDL_Event KeyDown(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event TextInput(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

class PlatformKeyboardInput : public ::testing::Test {
protected:
    void SetUp() override {
        KeyboardBindings::pressLetter = [this](char16_t letter) {
            typed += letter;
            return true;
        };
        KeyboardBindings::submit = [this] {
            typed += u"<submit>";
            return true;
        };
        KeyboardBindings::erase = [this] {
            typed += u"<erase>";
            return true;
        };
    }
    void TearDown() override { KeyboardBindings::Clear(); }

    // A key press as SDL reports it: the key, then the text it typed (if any).
    void Type(SDL_Scancode scancode, SDL_Keycode sym, const char* text, Uint16 mod = KMOD_NONE) {
        input.HandleEvent(KeyDown(scancode, sym, mod));
        if (text) {
            input.HandleEvent(TextInput(text));
        }
    }

    KeyboardInput input;
    std::u16string typed;
};

TEST_F(PlatformKeyboardInput, OnALatinLayoutMapsKeyPositions) {
    Type(SDL_SCANCODE_Q, SDLK_q, "q");
    Type(SDL_SCANCODE_H, SDLK_h, "H", KMOD_LSHIFT);
    Type(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, "[");
    Type(SDL_SCANCODE_Q, SDLK_a, "a");  // the same position on a French layout
    EXPECT_EQ(typed, u"ضآجض");
}

TEST_F(PlatformKeyboardInput, OnAPersianLayoutTakesTheTypedLetters) {
    Type(SDL_SCANCODE_Q, 0x0636, "ض");
    Type(SDL_SCANCODE_SEMICOLON, 0x06A9, "ک");
    Type(SDL_SCANCODE_SEMICOLON, 0x0643, "ك");  // an Arabic layout's kaf
    Type(SDL_SCANCODE_H, 0x0622, "آ", KMOD_LSHIFT);
    Type(SDL_SCANCODE_K, 0x060C, "،");  // not a letter
    Type(SDL_SCANCODE_D, 0x064A, "ي");  // an Arabic layout's yeh
    Type(SDL_SCANCODE_H, 0x0623, "أ");
    Type(SDL_SCANCODE_M, 0x0629, "ة");
    EXPECT_EQ(typed, u"ضککآیاه");
}

TEST_F(PlatformKeyboardInput, EnterSubmitsAndBackspaceErases) {
    Type(SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr);
    Type(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, nullptr);
    Type(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, nullptr);
    EXPECT_EQ(typed, u"<submit><submit><erase>");
}

TEST_F(PlatformKeyboardInput, IgnoresShortcutsDigitsAndTextWithoutAKey) {
    Type(SDL_SCANCODE_Q, SDLK_q, nullptr, KMOD_LCTRL);
    Type(SDL_SCANCODE_1, SDLK_1, "1");
    Type(SDL_SCANCODE_SPACE, SDLK_SPACE, " ");
    input.HandleEvent(TextInput("abc"));  // an input method's text: no key position
    Type(SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr, KMOD_LALT);
    EXPECT_EQ(typed, u"");
}

TEST_F(PlatformKeyboardInput, WithoutBindingsKeysDoNothing) {
    KeyboardBindings::Clear();
    EXPECT_FALSE(input.HandleEvent(KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN)));
    EXPECT_FALSE(input.HandleEvent(KeyDown(SDL_SCANCODE_Q, SDLK_q)));
    EXPECT_FALSE(input.HandleEvent(TextInput("q")));
    EXPECT_EQ(typed, u"");
}

}  // namespace
}  // namespace engine
