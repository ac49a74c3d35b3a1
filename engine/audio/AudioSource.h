#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays its clip at its volume; a new Play restarts it.
class AudioSource : public Component {
public:
    // What a playing sound does when its source is destroyed (for example by a scene change).
    // A short effect may finish, so a button that changes the scene still clicks; a looping
    // sound always stops.
    enum class EndOfLife { StopSound, LetSoundFinish };

    AudioSource();
    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    EndOfLife endOfLife() const { return endOfLife_; }
    void SetEndOfLife(EndOfLife endOfLife) { endOfLife_ = endOfLife; }

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    AudioClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool playing_ = false;
    EndOfLife endOfLife_ = EndOfLife::StopSound;
    std::uint64_t voice_;
};

}  // namespace engine
