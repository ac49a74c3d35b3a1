/*
 * Checks what destroying an object does to the sound it plays. A recording backend takes the place
 * of real audio output and writes plays and stops into a vector owned by the test. Each case
 * resets the engine, plays one clip, destroys its object and runs a frame, after which the vector
 * must hold exactly the expected calls.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class RecordingBackend : public AudioBackend {
public:
    explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
    void Play(std::uint64_t, const AudioClip& clip, float, bool) override {
        calls_.push_back("play " + clip.assetPath());
    }
    void Stop(std::uint64_t) override { calls_.push_back("stop"); }
    void SetVolume(std::uint64_t, float) override {}

private:
    std::vector<std::string>& calls_;
};

TEST(AudioSource, DestroyStopsItsSoundUnlessAShortEffectMayFinish) {
    struct Case {
        AudioSource::EndOfLife endOfLife;
        bool loop;
        bool stopped;
    };
    const Case cases[] = {
        {AudioSource::EndOfLife::StopSound, false, true},
        {AudioSource::EndOfLife::LetSoundFinish, false, false},
        {AudioSource::EndOfLife::LetSoundFinish, true, true},  // a loop would never end
    };
    for (const Case& c : cases) {
        Engine::Reset();
        std::vector<std::string> calls;
        Audio::SetBackend(std::make_unique<RecordingBackend>(calls));
        auto* source = World::Current().CreateObject("source")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Get("sounds/button.wav"));
        source->SetLoop(c.loop);
        source->SetEndOfLife(c.endOfLife);
        source->Play();
        // Destruction is only carried out at the end of a frame, so the stop cannot be expected
        // before the Tick below.
        World::Current().Destroy(&source->gameObject());
        Engine::Tick(1.0 / 60);
        const std::vector<std::string> expected =
            c.stopped ? std::vector<std::string>{"play sounds/button.wav", "stop"}
                      : std::vector<std::string>{"play sounds/button.wav"};
        EXPECT_EQ(calls, expected) << "loop " << c.loop;
        // The backend refers to calls, which dies with this pass of the loop, so it is taken out
        // first.
        Audio::SetBackend(nullptr);
    }
    Engine::Reset();
}

}  // namespace
}  // namespace engine
