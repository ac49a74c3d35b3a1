#pragma once

#include <SDL_events.h>

#include <optional>
#include <string>

namespace engine {

// Turns SDL key and text events into KeyboardBindings calls. The system layout decides how a
// letter is found: text in the Arabic blocks comes from a Persian layout and is taken as typed;
// any other text (a Latin layout, say) is mapped by the position of the key that typed it onto
// the game's layout (KeyLayout). Enter and keypad Enter submit, Backspace erases.
class KeyboardInput {
public:
    // True when the event was a key or text event the bindings took.
    bool HandleEvent(const SDL_Event& event);

    // Plays one physical key by its SDL key name ("Return", "BackSpace", "q", "Shift+h") as the
    // window gets it from a Latin layout: the key press, then the text the key types. Returns
    // nullopt for a name that is no key, else whether the bindings took it.
    static std::optional<bool> PressNamedKey(const std::string& name);

private:
    bool HandleText(const char* utf8);

    SDL_Scancode lastScancode_ = SDL_SCANCODE_UNKNOWN;  // the key that the next text comes from
    bool lastShift_ = false;
};

}  // namespace engine
