#pragma once

#include <functional>

namespace engine {

// What the physical keyboard does in the current scene, set by the scene's code. Each returns
// true when it took the key. An unset binding ignores its key. Bindings outlive no scene: bind
// through Ref handles, and Clear() when the scene that set them goes.
class KeyboardBindings {
public:
    static inline std::function<bool(char16_t)> pressLetter;  // one of the 33 letters
    static inline std::function<bool()> submit;               // Enter
    static inline std::function<bool()> erase;                // Backspace

    static void Clear();
};

}  // namespace engine
