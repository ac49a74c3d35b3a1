#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays clips (WAV files under the assets folder) with SDL_mixer, one mixer channel per playing
// voice; a looping voice (the music) loops its channel. Without a sound device it logs one
// warning and stays silent: the game goes on.
class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool IsOpen() const { return open_; }

    void Play(std::uint64_t voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(std::uint64_t voice) override;
    void SetVolume(std::uint64_t voice, float volume) override;

private:
    Mix_Chunk* Chunk(const std::string& assetPath);
    // The channel still playing this voice, or -1.
    int ChannelOf(std::uint64_t voice) const;

    bool open_ = false;
    bool audioInit_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> badClips_;
    std::vector<std::uint64_t> channelVoice_;  // which voice each channel last played
};

}  // namespace engine
