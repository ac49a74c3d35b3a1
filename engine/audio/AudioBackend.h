#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

// Where sounds go: SDL_mixer in the window, a recorder when headless.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `voice` identifies the playing source so a later Stop or volume change finds it.
    virtual void Play(std::uint64_t voice, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(std::uint64_t voice) = 0;
    virtual void SetVolume(std::uint64_t voice, float volume) = 0;
};

}  // namespace engine
