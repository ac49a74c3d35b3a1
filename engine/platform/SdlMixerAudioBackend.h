#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class MixerLibrary;

// Plays clips (WAV files under the assets folder) with SDL_mixer, one mixer channel per playing
// voice. A looping voice (the music) is streamed from its file rather than decoded whole, so a
// long track costs neither start-up time nor memory; there is one such stream, and a second
// looping voice takes it over. The device is opened on a thread of its own, SDL_mixer loaded
// with it (MixerLibrary), so the first frame never waits for either: what is played meanwhile
// is kept and played, in order, once the device is open (the main thread is woken for it).
// Without a sound device it logs one warning and stays silent: the game goes on.
class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    // What the device is opened with: 16-bit samples (SDL_mixer's default format), stereo.
    static constexpr int kSampleRate = 44100;
    static constexpr int kSpeakers = 2;
    static constexpr int kBytesPerSample = 2;
    // Runs first on the opening thread; lets a test hold the opening back.
    static inline std::function<void()> beforeOpening;

    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    // Whether a device is open, waiting for the opening when it is still under way.
    bool IsOpen();

    void Play(std::uint64_t voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(std::uint64_t voice) override;
    void SetVolume(std::uint64_t voice, float volume) override;

private:
    struct Opening;
    struct Call {
        enum class Kind { Play, Stop, SetVolume };
        Kind kind;
        std::uint64_t voice;
        std::string assetPath;
        float volume;
        bool loop;
    };

    // Takes the opening's outcome once it is over (waiting for it when `wait`) and plays what
    // was kept. False while it is still under way.
    bool Opened(bool wait);
    void Run(const Call& call);
    void PlayNow(std::uint64_t voice, const std::string& assetPath, float volume, bool loop);
    Mix_Chunk* Chunk(const std::string& assetPath);
    Mix_Music* Music(const std::string& assetPath);
    void PlayMusic(std::uint64_t voice, const std::string& assetPath, float volume);
    // The channel still playing this voice, or -1.
    int ChannelOf(std::uint64_t voice) const;

    std::shared_ptr<Opening> opening_;
    std::thread opener_;
    bool opened_ = false;  // the opening's outcome has been taken
    std::vector<Call> kept_;
    const MixerLibrary* mix_ = nullptr;
    bool open_ = false;
    bool audioInit_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    std::uint64_t musicVoice_ = 0;  // the voice the music stream plays, 0 for none
    std::set<std::string> badClips_;
    std::vector<std::uint64_t> channelVoice_;  // which voice each channel last played
};

}  // namespace engine
