/*
 * Turns SDL key and text events into calls of the bound functions. A letter key arrives as two
 * events: HandleEvent keeps the key's position and Shift state at the key press, and HandleText
 * uses them to map the text that follows. Events therefore have to reach the same object in SDL's
 * order. PressNamedKey sends such a pair through an object of its own.
 */
#include "engine/platform/KeyboardInput.h"

#include <SDL_keyboard.h>

#include <cctype>
#include <cstring>
#include <string>

#include "engine/core/Utf.h"
#include "engine/platform/KeyLayout.h"
#include "engine/platform/KeyboardBindings.h"

namespace engine {

namespace {

bool IsArabicBlock(char16_t ch) {
    return (ch >= 0x0600 && ch <= 0x06FF) || (ch >= 0xFB50 && ch <= 0xFDFF) ||
           (ch >= 0xFE70 && ch <= 0xFEFF);
}

// Calling an empty std::function throws, so an unset binding is tested for first and counts as not
// taken.
bool Call(const std::function<bool()>& binding) {
    return binding && binding();
}

char16_t FromTyped(char32_t typed) {
    return KeyLayout::fromTyped ? KeyLayout::fromTyped(typed) : 0;
}

char16_t FromLatin(SDL_Scancode scancode, bool shift) {
    const char key = KeyLayout::LatinKeyOf(scancode);
    return key != 0 && KeyLayout::fromLatin ? KeyLayout::fromLatin(key, shift) : 0;
}

bool Press(char16_t letter) {
    return letter != 0 && KeyboardBindings::pressLetter && KeyboardBindings::pressLetter(letter);
}

}  // namespace

bool KeyboardInput::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        const SDL_Keysym& key = event.key.keysym;
        // Cleared before anything else, so that after a shortcut, Enter or Backspace a later text
        // is not mapped by an older key.
        lastScancode_ = SDL_SCANCODE_UNKNOWN;
        if (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) {
            return false;  // shortcuts of the system, not typing
        }
        switch (key.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                return Call(KeyboardBindings::submit);
            case SDLK_BACKSPACE:
                return Call(KeyboardBindings::erase);
            default:
                lastScancode_ = key.scancode;
                lastShift_ = (key.mod & KMOD_SHIFT) != 0;
                // Not taken yet: the letter is pressed only when the key's text arrives.
                return false;
        }
    }
    if (event.type == SDL_TEXTINPUT) {
        const bool taken = HandleText(event.text.text);
        lastScancode_ = SDL_SCANCODE_UNKNOWN;
        return taken;
    }
    return false;
}

std::optional<bool> KeyboardInput::PressNamedKey(const std::string& name) {
    constexpr std::string_view kShift = "shift+";
    std::string keyName = name;
    bool shift = false;
    // Strictly longer, so a bare `shift+` is not cut down to an empty name.
    if (keyName.size() > kShift.size() &&
        SDL_strncasecmp(keyName.c_str(), kShift.data(), kShift.size()) == 0) {
        shift = true;
        keyName.erase(0, kShift.size());
    }
    // Both look-ups read SDL's own tables and need no initialised video.
    const SDL_Scancode scancode = SDL_GetScancodeFromName(keyName.c_str());
    const SDL_Keycode keycode = SDL_GetKeyFromName(keyName.c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN || keycode == SDLK_UNKNOWN) {
        return std::nullopt;
    }
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.scancode = scancode;
    down.key.keysym.sym = keycode;
    down.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    // A fresh object keeps the played key from disturbing the remembered key of the real keyboard.
    KeyboardInput input;
    if (input.HandleEvent(down)) {
        return true;
    }
    // The text a US layout types for a printable key.
    if (keycode <= u' ' || keycode >= 0x7F) {
        // Keys such as Return (13) type no text here, so the key press was their only chance to be
        // taken.
        return false;
    }
    char typed = static_cast<char>(keycode);
    if (shift) {
        // Changes letters only: `Shift+;` still sends ';'. That is enough, because HandleText maps
        // by position and Shift state, not by this character.
        typed = static_cast<char>(std::toupper(static_cast<unsigned char>(typed)));
    }
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = typed;
    return input.HandleEvent(text);
}

// `|=` runs Press for each character it maps, even after one was taken. Arabic text is mapped
// character by character; for other text, "ab" typed from one key maps only the 'a'.
bool KeyboardInput::HandleText(const char* utf8) {
    bool taken = false;
    for (char16_t ch : Utf::ToUtf16(utf8)) {
        if (IsArabicBlock(ch)) {
            taken |= Press(FromTyped(ch));
        } else if (ch > u' ' && lastScancode_ != SDL_SCANCODE_UNKNOWN) {
            // Only the first character can be told from its key; an input method's longer text
            // has no key position.
            taken |= Press(FromLatin(lastScancode_, lastShift_));
            lastScancode_ = SDL_SCANCODE_UNKNOWN;
        }
    }
    return taken;
}

}  // namespace engine
