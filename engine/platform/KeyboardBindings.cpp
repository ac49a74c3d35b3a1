/*
 * Unsets the shared bindings together, leaving no callback of a scene callable.
 */
#include "engine/platform/KeyboardBindings.h"

namespace engine {

void KeyboardBindings::Clear() {
    pressLetter = nullptr;
    submit = nullptr;
    erase = nullptr;
}

}  // namespace engine
