/*
 * Runs SdlMixerAudioBackend against SDL's disk driver and checks the outcome through SDL_mixer's
 * own state, the captured log and the samples written to a file. The fixture gives each test a
 * folder with a short generated tone and points the asset and SDL variables at it before the test
 * builds a backend. The tests cover effects and music, calls made while the device is still
 * opening, a missing clip and a missing device.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/SdlMixerAudioBackend.h"
#include "tests/support/ExpectLog.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV: a 440 Hz tone of `seconds`.
void WriteTone(const fs::path& path, double seconds) {
    const int rate = 22050;
    // For 0.2 seconds this gives 4410 samples, so 8820 data bytes and a RIFF size of 8856; the
    // extra 36 bytes are the header after the size field.
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(12000 * std::sin(i * 2 * M_PI * 440 / rate))));
    }
}

// Sound goes to a file (SDL's disk audio driver), so a test can hear what was played.
class PlatformAudio : public ::testing::Test {
protected:
    // The process id and test name keep the folders of parallel runs apart. The variables must be
    // set before a backend exists, since SDL reads the driver choice when audio is opened.
    void SetUp() override {
        Log::TakeCaptured();
        dir_ = fs::temp_directory_path() /
               ("tirvandel-audio-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "sounds");
        WriteTone(dir_ / "sounds" / "tone.wav", 0.2);
        ::setenv("TIRVANDEL_ASSETS", dir_.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", (dir_ / "out.raw").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TIRVANDEL_ASSETS");
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Waits (bounded) until the mixer has played everything.
    static void WaitUntilQuiet() {
        // At most 500 waits of 10 ms, about 5 seconds. Mix_Playing(-1) counts effect channels and
        // not the music stream.
        for (int i = 0; i < 500 && Mix_Playing(-1) > 0; ++i) {
            SDL_Delay(10);
        }
        EXPECT_EQ(Mix_Playing(-1), 0);
    }

    // Samples written to the device file, counted when not silent.
    std::size_t LoudSamples() const {
        std::ifstream in(dir_ / "out.raw", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::size_t loud = 0;
        // Takes two bytes at a time as a 16-bit sample and skips an odd last byte. The threshold
        // of 100 is far below the tone's peak of 12000. A file that cannot be opened yields 0.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t sample;
            std::memcpy(&sample, &bytes[i], 2);
            loud += std::abs(sample) > 100;
        }
        return loud;
    }

    fs::path dir_;
};

TEST_F(PlatformAudio, PlayedClipsReachTheDeviceAtTheirVolume) {
    const AudioClip tone("sounds/tone.wav");
    struct Case {
        float volume;
        bool heard;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        {
            // The inner block destroys the backend before the file is read. Both passes use the
            // same out.raw, so the silent one also relies on the second backend starting it
            // afresh.
            SdlMixerAudioBackend backend;
            ASSERT_TRUE(backend.IsOpen());
            backend.Play(1, tone, c.volume, false);
            EXPECT_EQ(Mix_Playing(-1), 1);
            WaitUntilQuiet();
        }
        const std::size_t loud = LoudSamples();
        if (c.heard) {
            EXPECT_GT(loud, 2000u) << "a fifth of a second at 44.1 kHz";
        } else {
            EXPECT_EQ(loud, 0u);
        }
    }
}

TEST_F(PlatformAudio, MusicStreamsAndStopEndsOnlyItsOwnVoice) {
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    const AudioClip tone("sounds/tone.wav");
    backend.Play(1, tone, 1, true);  // music: streamed, loops until stopped
    backend.Play(2, tone, 1, false);
    backend.Play(2, tone, 0.5f, false);  // the same source again takes its own channel back
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the effect takes a channel";
    backend.Stop(2);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    backend.SetVolume(1, 0.25f);
    // Passing -1 asks for the volume without changing it; a quarter of 128 is 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    backend.Play(3, tone, 1, true);  // a second looping voice takes the stream over
    backend.Stop(1);
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "voice 1 no longer plays it";
    backend.Stop(3);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(PlatformAudio, WhatIsPlayedWhileTheDeviceOpensPlaysInOrderOnceItIsOpen) {
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    // Holds the opening until gate.set_value(), so the calls below are made before the device
    // exists. Returning early before that point would destroy the backend while its opening still
    // waits, so the checks up to there must not be ASSERTs.
    SdlMixerAudioBackend::beforeOpening = [opened] { opened.wait(); };
    MainThreadQueue::Clear();  // what earlier backends posted, so that only this one's wake-up
                               // counts
    SdlMixerAudioBackend backend;
    // The hook is static and would otherwise carry over to backends built by later tests.
    SdlMixerAudioBackend::beforeOpening = nullptr;
    const AudioClip tone("sounds/tone.wav");
    backend.Play(1, tone, 1, true);  // the menu's music, from its first frame
    backend.Play(2, tone, 1, false);
    backend.SetVolume(1, 0.25f);
    backend.Stop(2);
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "held: nothing is open yet";
    gate.set_value();
    // The opening wakes the main thread, which plays what was kept.
    for (int i = 0; i < 500 && !MainThreadQueue::HasPending(); ++i) {
        SDL_Delay(10);
    }
    // HasPending() only shows that something was posted; the held calls are carried out when this
    // thread drains the queue. Their order matters: the volume has to follow the music's start to
    // end at 32, and the stop has to follow the effect's start to leave no channel playing.
    MainThreadQueue::Drain();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4) << "the volume set after it";
    EXPECT_EQ(Mix_Playing(-1), 0) << "the effect was stopped after it started";
    backend.Play(3, tone, 1, false);
    EXPECT_EQ(Mix_Playing(-1), 1) << "from now on at once";
}

TEST_F(PlatformAudio, AMissingClipIsLoggedOnceAndSkipped) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "Audio: cannot load");
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    const AudioClip missing("sounds/none.wav");
    backend.Play(1, missing, 1, false);
    backend.Play(1, missing, 1, false);
    EXPECT_EQ(Mix_Playing(-1), 0);
    int warnings = 0;
    for (const LogEntry& entry : Log::TakeCaptured()) {
        // Adds 1 for a warning that names the clip. The second Play() fails too but must not add
        // another.
        warnings +=
            entry.level == LogLevel::Warning && entry.text.find("none.wav") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(PlatformAudio, WithoutASoundDeviceTheGameGoesOnSilently) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning,
                                        "Audio: no sound device, playing silently");
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlMixerAudioBackend backend;
    EXPECT_FALSE(backend.IsOpen());
    const AudioClip tone("sounds/tone.wav");
    backend.Play(1, tone, 1, true);
    backend.SetVolume(1, 0.5f);
    backend.Stop(1);
    const auto log = Log::TakeCaptured();
    // Counts entries of every level, so Play(), SetVolume() and Stop() must log nothing after the
    // one warning about the device.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, LogLevel::Warning);
}

}  // namespace
}  // namespace engine
