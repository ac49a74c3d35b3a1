#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace scenes {

// Lets a physical keyboard play the scene's on-screen keyboard: a letter presses its key, Enter
// the try button, Backspace the backspace button, each only while it is shown and a touch at its
// centre would reach it (nothing covers it) and it can be pressed.
class PhysicalKeyboard : public engine::Component {
public:
    engine::Ref<engine::GameObject> keyboard;
    engine::Ref<engine::Button> tryButton;
    engine::Ref<engine::Button> backspaceButton;

    bool PressLetter(char16_t letter);
    static bool PressReachable(engine::Button* button);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace scenes
