/*
 * Forwards play, stop and volume calls to the current backend; with none set, plays are still
 * recorded and the other calls do nothing.
 */
#include "engine/audio/Audio.h"

#include <utility>

namespace engine {

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
}

void Audio::Play(std::uint64_t voice, const AudioClip& clip, float volume, bool loop) {
    // Drops the oldest entry first, so the log holds at most 1000 plays when nobody takes them.
    if (played_.size() >= 1000) {
        played_.erase(played_.begin());
    }
    played_.push_back({clip.assetPath(), volume, loop});
    if (backend_) {
        backend_->Play(voice, clip, volume, loop);
    }
}

void Audio::Stop(std::uint64_t voice) {
    if (backend_) {
        backend_->Stop(voice);
    }
}

void Audio::SetVolume(std::uint64_t voice, float volume) {
    if (backend_) {
        backend_->SetVolume(voice, volume);
    }
}

std::vector<Audio::Played> Audio::TakePlayed() {
    return std::exchange(played_, {});
}

}  // namespace engine
