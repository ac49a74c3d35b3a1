#pragma once

#include "engine/core/World.h"

namespace scenes {

// Scene 1: the main menu and the record mode.
class MenuScene {
public:
    static constexpr int kLetterHintPrice = 30;
    static constexpr int kKeyboardHintPrice = 20;
    static constexpr const char* kMusicClip = "sounds/music_loop.ogg";
    static constexpr float kMusicVolume = 0.4f;

    static void Build(engine::World& world);
};

}  // namespace scenes
