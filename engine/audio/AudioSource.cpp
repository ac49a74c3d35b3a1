/*
 * Drives one voice of the audio facade per source, passing on its clip, volume and loop flag when
 * played.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"

namespace engine {

namespace {
// Counts up and is not reset, so no two sources share a voice number.
std::uint64_t nextVoice = 1;
}

AudioSource::AudioSource() : voice_(nextVoice++) {}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (playing_) {
        Audio::SetVolume(voice_, volume_);
    }
}

void AudioSource::Play() {
    if (!clip_) {
        return;
    }
    playing_ = true;
    Audio::Play(voice_, *clip_, volume_, loop_);
}

void AudioSource::Stop() {
    if (playing_) {
        playing_ = false;
        Audio::Stop(voice_);
    }
}

void AudioSource::Awake() {
    if (playOnAwake_) {
        Play();
    }
}

void AudioSource::OnDestroy() {
    // A looping sound would not end by itself, so it is stopped whatever endOfLife_ says.
    if (endOfLife_ == EndOfLife::StopSound || loop_) {
        Stop();
    }
}

}  // namespace engine
