#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The audio facade. Whatever the backend, every play is also recorded (clip and volume), so
// tests and the headless driver can tell what sounded.
class Audio {
public:
    struct Played {
        std::string clip;
        float volume;
        bool loop;
    };

    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* Backend() { return backend_.get(); }
    static void Play(std::uint64_t voice, const AudioClip& clip, float volume, bool loop);
    static void Stop(std::uint64_t voice);
    static void SetVolume(std::uint64_t voice, float volume);
    static std::vector<Played> TakePlayed();

private:
    static inline std::unique_ptr<AudioBackend> backend_;
    static inline std::vector<Played> played_;
};

}  // namespace engine
