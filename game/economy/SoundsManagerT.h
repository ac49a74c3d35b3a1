#pragma once

#include <concepts>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/flow/ModeTraits.h"

namespace game {

// What every mode's sounds controller declares itself: there is no default to fall back on.
template <class D>
concept SoundsManagerHooks = requires {
    { D::kOwnsSoundSetting } -> std::convertible_to<bool>;
};

// The short sounds of one mode: typing, erasing, button clicks and the end of a round. Written
// once for the three modes; the per-mode classes supply
//   Derived::kOwnsSoundSetting  true: the settings controller drives the volumes and they are
//       written to Data::soundOff; false: the volumes follow Data::soundOff every frame.
// Definitions live in SoundsManagerT.inl, included by the per-mode sources, which instantiate.
template <class Mode, class Derived>
class SoundsManagerT : public engine::Component {
public:
    using Traits = ModeTraits<Mode>;
    using State = typename Traits::State;

    static inline engine::Ref<Derived> instance;

    static constexpr float kButtonVolume = 0.9f;
    static constexpr float kLetterAddedVolume = 0.9f;
    static constexpr float kLetterRemovedVolume = 0.9f;
    static constexpr float kLevelCompleteVolume = 0.45f;
    static constexpr float kGameoverVolume = 0.7f;
    static constexpr float kCoinVolume = 0.65f;

    engine::Ref<engine::AudioSource> buttonSound;
    engine::Ref<engine::AudioSource> letterAddedSound;
    engine::Ref<engine::AudioSource> letterRemovedSound;
    engine::Ref<engine::AudioSource> levelCompleteSound;
    engine::Ref<engine::AudioSource> gameoverSound;
    // Only its volume is kept here; the reward animation plays it.
    engine::Ref<engine::AudioSource> coinSound;

    void PlayButtonSounds();
    void PlayLetterAddedSound();
    void PlayLetterRemovedSound();
    void GameStateChangedCallback(State gameState);
    void EnableSounds();
    void DisableSounds();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetVolumes(bool on);
    Derived& derived() { return static_cast<Derived&>(*this); }

    engine::ScopedConnection letterAddedConnection_;
    engine::ScopedConnection letterRemovedConnection_;
    engine::ScopedConnection stateConnection_;
};

}  // namespace game
