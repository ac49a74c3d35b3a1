#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "game/core/Data.h"
#include "game/economy/SoundsManagerT.h"

namespace game {

namespace soundsdetail {

inline void Play(const engine::Ref<engine::AudioSource>& source, const char* mode,
                 const char* field) {
    if (source) {
        source->Play();
    } else {
        engine::Log::Warning(std::string(mode) + " sounds: no " + field + " to play");
    }
}

inline void SetVolume(const engine::Ref<engine::AudioSource>& source, float volume) {
    if (source) {
        source->SetVolume(volume);
    }
}

}  // namespace soundsdetail

template <class Mode, class Derived>
void SoundsManagerT<Mode, Derived>::Awake() {
    static_assert(SoundsManagerHooks<Derived>,
                  "a sounds controller declares every SoundsManagerHooks hook");
    if (!engine::SingleInstance::Claim(instance, &derived())) {
        engine::Log::Debug(std::string(Traits::kName) +
                           " sounds: another controller is live, this one removes itself");
    }
}

template <class Mode, class Derived>
void SoundsManagerT<Mode, Derived>::Start() {
    if (instance.get() != &derived()) {
        return;
    }
    letterAddedConnection_ =
        Traits::InputManager::onLetterAdded.Subscribe([this] { PlayLetterAddedSound(); });
    letterRemovedConnection_ =
        Traits::InputManager::onLetterRemoved.Subscribe([this] { PlayLetterRemovedSound(); });
    stateConnection_ = Traits::GameManager::onGameStateChanged.Subscribe(
        [this](State state) { GameStateChangedCallback(state); });
    if (!buttonSound || !letterAddedSound || !letterRemovedSound || !levelCompleteSound ||
        !gameoverSound || !coinSound) {
        engine::Log::Warning(std::string(Traits::kName) +
                             " sounds: a sound source is missing; its sound stays silent");
    }
    if constexpr (!Derived::kOwnsSoundSetting) {
        SetVolumes(!Data::soundOff);  // right away, not only from the first frame on
    }
}

template <class Mode, class Derived>
void SoundsManagerT<Mode, Derived>::Update() {
    if constexpr (!Derived::kOwnsSoundSetting) {
        // The menu's setting reaches this scene only through the session flag.
        SetVolumes(!Data::soundOff);
    }
}

template <class Mode, class Derived>
void SoundsManagerT<Mode, Derived>::OnDestroy() {
    letterAddedConnection_.Disconnect();
    letterRemovedConnection_.Disconnect();
    stateConnection_.Disconnect();
}

template <class Mode, class Derived>
void SoundsManagerT<Mode, Derived>::PlayButtonSounds() {
    soundsdetail::Play(buttonSound, Traits::kName, "buttonSound");
}

template <class Mode, class Derived>
void SoundsManagerT<Mode, Derived>::PlayLetterAddedSound() {
    soundsdetail::Play(letterAddedSound, Traits::kName, "letterAddedSound");
}

template <class Mode, class Derived>
void SoundsManagerT<Mode, Derived>::PlayLetterRemovedSound() {
    soundsdetail::Play(letterRemovedSound, Traits::kName, "letterRemovedSound");
}

template <class Mode, class Derived>
void SoundsManagerT<Mode, Derived>::GameStateChangedCallback(State gameState) {
    switch (gameState) {
        case State::LevelComplete:
            soundsdetail::Play(levelCompleteSound, Traits::kName, "levelCompleteSound");
            break;
        case State::Gameover:
            soundsdetail::Play(gameoverSound, Traits::kName, "gameoverSound");
            break;
        default:
            break;
    }
}

template <class Mode, class Derived>
void SoundsManagerT<Mode, Derived>::EnableSounds() {
    SetVolumes(true);
    if constexpr (Derived::kOwnsSoundSetting) {
        Data::soundOff = false;
    }
}

template <class Mode, class Derived>
void SoundsManagerT<Mode, Derived>::DisableSounds() {
    SetVolumes(false);
    if constexpr (Derived::kOwnsSoundSetting) {
        Data::soundOff = true;
    }
}

template <class Mode, class Derived>
void SoundsManagerT<Mode, Derived>::SetVolumes(bool on) {
    soundsdetail::SetVolume(buttonSound, on ? kButtonVolume : 0.0f);
    soundsdetail::SetVolume(letterAddedSound, on ? kLetterAddedVolume : 0.0f);
    soundsdetail::SetVolume(letterRemovedSound, on ? kLetterRemovedVolume : 0.0f);
    soundsdetail::SetVolume(levelCompleteSound, on ? kLevelCompleteVolume : 0.0f);
    soundsdetail::SetVolume(gameoverSound, on ? kGameoverVolume : 0.0f);
    soundsdetail::SetVolume(coinSound, on ? kCoinVolume : 0.0f);
}

}  // namespace game
