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
// voice. A looping voice (the music) is streamed from its file rather than decoded whole, so a
// long track costs neither start-up time nor memory; there is one such stream, and a second
// looping voice takes it over. Without a sound device it logs one warning and stays silent: the
// game goes on.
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
    Mix_Music* Music(const std::string& assetPath);
    void PlayMusic(std::uint64_t voice, const AudioClip& clip, float volume);
    // The channel still playing this voice, or -1.
    int ChannelOf(std::uint64_t voice) const;

    bool open_ = false;
    bool audioInit_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    std::uint64_t musicVoice_ = 0;  // the voice the music stream plays, 0 for none
    std::set<std::string> badClips_;
    std::vector<std::uint64_t> channelVoice_;  // which voice each channel last played
};

}  // namespace engine
