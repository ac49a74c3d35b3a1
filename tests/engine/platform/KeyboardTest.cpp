/*
 * Tests how SDL key and text events turn into letters, submits and erases for the game. The
 * fixture installs a small made-up layout and bindings that append whatever they receive to one
 * string, so a test feeds in events and compares the string, order included. A letter can come
 * from the typed text or, failing that, from the key's position, and the tests cover both ways.
 * Layout and bindings are static hooks, so each test sets them up and clears them again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "engine/core/Utf.h"
#include "engine/platform/KeyLayout.h"
#include "engine/platform/KeyboardBindings.h"
#include "engine/platform/KeyboardInput.h"

namespace engine {
namespace {

// The event starts zeroed, so fields not set here, such as the repeat count, read as a first
// press.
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
    // Copies at most one byte less than the buffer; the zeroed event supplies the terminator, and
    // longer text is cut.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

// A few keys of a layout, enough to see positions and typed text reach the game's table.
char16_t FakeFromLatin(char key, bool shift) {
    switch (key) {
        case 'q':
            // Zero means the layout has no letter for this key, here q with Shift.
            return shift ? 0 : u'ض';
        case 'h':
            return shift ? u'آ' : u'ا';
        case '[':
            return u'ج';
        default:
            return 0;
    }
}

char16_t FakeFromTyped(char32_t typed) {
    // The Arabic kaf is folded into the Persian one. Other characters pass through only if listed
    // below, and the rest give 0.
    if (typed == U'\u0643') {
        return u'ک';
    }
    return typed == U'ض' || typed == U'ک' || typed == U'آ' ? static_cast<char16_t>(typed) : 0;
}

TEST(PlatformKeyLayout, NamesKeyPositionsByTheirUsCharacter) {
    EXPECT_EQ(KeyLayout::LatinKeyOf(SDL_SCANCODE_Q), 'q');
    EXPECT_EQ(KeyLayout::LatinKeyOf(SDL_SCANCODE_Z), 'z');
    EXPECT_EQ(KeyLayout::LatinKeyOf(SDL_SCANCODE_LEFTBRACKET), '[');
    EXPECT_EQ(KeyLayout::LatinKeyOf(SDL_SCANCODE_APOSTROPHE), '\'');
    EXPECT_EQ(KeyLayout::LatinKeyOf(SDL_SCANCODE_COMMA), ',');
    // Zero marks keys that are not letter positions of the layout.
    EXPECT_EQ(KeyLayout::LatinKeyOf(SDL_SCANCODE_1), 0);
    EXPECT_EQ(KeyLayout::LatinKeyOf(SDL_SCANCODE_SPACE), 0);
}

class PlatformKeyboardInput : public ::testing::Test {
protected:
    void SetUp() override {
        KeyLayout::fromLatin = &FakeFromLatin;
        KeyLayout::fromTyped = &FakeFromTyped;
        // Returning true reports the key as taken, which the named-key test sees in its result.
        KeyboardBindings::pressLetter = [this](char16_t letter) {
            typed += letter;
            return true;
        };
        // Submit and erase leave tags in the same string as the letters, so one comparison covers
        // all three bindings.
        KeyboardBindings::submit = [this] {
            typed += u"<submit>";
            return true;
        };
        KeyboardBindings::erase = [this] {
            typed += u"<erase>";
            return true;
        };
    }
    void TearDown() override {
        // The bindings capture this fixture, so they must be gone before it is destroyed.
        KeyboardBindings::Clear();
        KeyLayout::fromLatin = nullptr;
        KeyLayout::fromTyped = nullptr;
    }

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
    // The fake table knows no Latin text, so the letter comes from the position, and only once
    // although the press sends two events.
    Type(SDL_SCANCODE_Q, SDLK_q, "q");
    Type(SDL_SCANCODE_H, SDLK_h, "H", KMOD_LSHIFT);
    Type(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, "[");
    Type(SDL_SCANCODE_Q, SDLK_a, "a");  // the same position on a French layout
    EXPECT_EQ(typed, u"ضآجض");
}

TEST_F(PlatformKeyboardInput, OnAPersianLayoutTakesTheTypedLetters) {
    Type(SDL_SCANCODE_Q, 0x0636, "ض");
    // The fake layout has nothing at the semicolon position, so this letter can only come from the
    // typed text.
    Type(SDL_SCANCODE_SEMICOLON, 0x06A9, "ک");
    Type(SDL_SCANCODE_SEMICOLON, 0x0643, "ك");  // an Arabic layout's kaf
    Type(SDL_SCANCODE_H, 0x0622, "آ", KMOD_LSHIFT);
    Type(SDL_SCANCODE_K, 0x060C, "،");  // not a letter
    EXPECT_EQ(typed, u"ضککآ");
}

TEST_F(PlatformKeyboardInput, EnterSubmitsAndBackspaceErases) {
    Type(SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr);
    Type(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, nullptr);
    Type(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, nullptr);
    EXPECT_EQ(typed, u"<submit><submit><erase>");
}

TEST_F(PlatformKeyboardInput, IgnoresShortcutsDigitsAndTextWithoutAKey) {
    // Without Ctrl this position would give a letter, so the modifier alone must stop it.
    Type(SDL_SCANCODE_Q, SDLK_q, nullptr, KMOD_LCTRL);
    Type(SDL_SCANCODE_1, SDLK_1, "1");
    Type(SDL_SCANCODE_SPACE, SDLK_SPACE, " ");
    input.HandleEvent(TextInput("abc"));  // an input method's text: no key position
    Type(SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr, KMOD_LALT);
    EXPECT_EQ(typed, u"");
}

TEST_F(PlatformKeyboardInput, WithoutALayoutNoKeyTypesALetter) {
    KeyLayout::fromLatin = nullptr;
    KeyLayout::fromTyped = nullptr;
    Type(SDL_SCANCODE_Q, SDLK_q, "q");
    Type(SDL_SCANCODE_Q, 0x0636, "ض");
    // Enter does not go through the layout, so it still submits.
    Type(SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr);
    EXPECT_EQ(typed, u"<submit>");
}

// The driver's `key`: a key by its SDL name, played as a window on a Latin layout gets it.
TEST_F(PlatformKeyboardInput, ANamedKeyPlaysThePressAndTheTextOfALatinLayout) {
    struct Case {
        const char* name;
        // Three outcomes: true if a binding took the key, false if the key exists but does nothing
        // here, and nullopt if the name is no key.
        std::optional<bool> taken;
        std::u16string typed;
    };
    const Case cases[] = {
        {"q", true, u"ض"},
        {"Q", true, u"ض"},
        {"[", true, u"ج"},
        {"h", true, u"ا"},
        {"Shift+h", true, u"آ"},
        {"shift+h", true, u"آ"},
        {"Shift+q", false, u""},  // the layout has no letter there
        {"Return", true, u"<submit>"},
        {"Keypad Enter", true, u"<submit>"},
        {"BackSpace", true, u"<erase>"},
        {"1", false, u""},
        {"Space", false, u""},
        {"Enterr", std::nullopt, u""},
        {"Shift+", std::nullopt, u""},
    };
    for (const Case& c : cases) {
        typed.clear();
        EXPECT_EQ(KeyboardInput::PressNamedKey(c.name), c.taken) << c.name;
        // Compared as UTF-8 so that a failure prints readable letters.
        EXPECT_EQ(Utf::ToUtf8(typed), Utf::ToUtf8(c.typed)) << c.name;
    }
}

TEST_F(PlatformKeyboardInput, WithoutBindingsKeysDoNothing) {
    KeyboardBindings::Clear();
    // The layout is still installed here, so false comes from the cleared bindings alone.
    EXPECT_FALSE(input.HandleEvent(KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN)));
    EXPECT_FALSE(input.HandleEvent(KeyDown(SDL_SCANCODE_Q, SDLK_q)));
    EXPECT_FALSE(input.HandleEvent(TextInput("q")));
    EXPECT_EQ(typed, u"");
}

}  // namespace
}  // namespace engine
