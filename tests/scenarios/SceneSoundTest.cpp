// The scenes' sounds and music, played in-process: what reaches the audio backend, and with SDL's
// disk driver what reaches the device.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Assets.h"
#include "engine/platform/SdlMixerAudioBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/flow/LevelTable.h"
#include "game/flow/SceneIndex.h"
#include "scenes/EntryScene.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuScene.h"

namespace scenario {
namespace {

// One step of simulated time; the frame counts in these tests are multiples of it, so 130 frames
// make about 2.17 seconds.
constexpr double kFrame = 1.0 / 60;
const std::string kButton = "sounds/button.wav";
const std::string kAdded = "sounds/letter_added.wav";
const std::string kRemoved = "sounds/letter_removed.wav";
const std::string kComplete = "sounds/level_complete.wav";
const std::string kGameover = "sounds/game_over.wav";
const std::string kMusic = scenes::MenuScene::kMusicClip;

// Remembers every call the sources make, voice by voice.
class RecordingBackend : public engine::AudioBackend {
public:
    struct Call {
        enum class Kind { Play, Stop, Volume } kind;
        std::uint64_t voice;
        std::string clip;
        float volume;
        bool loop;
    };
    void Play(std::uint64_t voice, const engine::AudioClip& clip, float volume,
              bool loop) override {
        // Stop and SetVolume are given only the voice, so the clip is kept here to put a name to
        // those later calls.
        voices_[voice] = clip.assetPath();
        calls->push_back({Call::Kind::Play, voice, clip.assetPath(), volume, loop});
    }
    void Stop(std::uint64_t voice) override {
        calls->push_back({Call::Kind::Stop, voice, voices_[voice], 0, false});
    }
    void SetVolume(std::uint64_t voice, float volume) override {
        calls->push_back({Call::Kind::Volume, voice, voices_[voice], volume, false});
    }

    // Shared, so the fixture can still read the calls after the backend itself has been handed to
    // engine::Audio.
    std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();

private:
    std::map<std::uint64_t, std::string> voices_;
};

class SceneSound : public ::testing::Test {
protected:
    // Each test starts from a reset engine, preferences and game data, with a recorder in place
    // before any scene loads, so no scene can play a sound unrecorded.
    void SetUp() override {
        engine::Engine::Reset();
        engine::PlayerPrefs::SetBackend(nullptr);
        game::Data::Reset();
        engine::Application::SetScreen(1080, 1920, 400);
        scenes::GameScenes::Register();
        auto backend = std::make_unique<RecordingBackend>();
        // Taken before the move below, which leaves `backend` null.
        calls_ = backend->calls;
        engine::Audio::SetBackend(std::move(backend));
        (void)engine::Audio::TakePlayed();
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Audio::SetBackend(nullptr);
        engine::PlayerPrefs::SetBackend(nullptr);
        game::Data::Reset();
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Engine::Tick(kFrame);
        }
    }
    // Runs two frames after the load, so what a scene plays as it starts is already recorded when
    // the test looks. A test that doesn't want those calls has to Forget them.
    static void Load(int scene) {
        engine::SceneManager::LoadSceneNow(scene);
        Frames(2);
    }
    // Touches the centre of the live button named `name` through the event system, as a finger
    // would; the touch must reach it.
    static void Tap(const std::string& name) {
        engine::World& world = engine::World::Current();
        for (const auto& object : world.Objects()) {
            // Several objects may bear the name; the ones being destroyed, hidden or covered are
            // passed over, and the first that a touch would reach is taken.
            if (object->name() == name && !object->IsDestroyPending() &&
                engine::CanvasGroup::IsShown(*object) && object->GetComponent<engine::Button>() &&
                engine::EventSystem::ReachesCentre(*object)) {
                // A failed ASSERT leaves only Tap, not the test that called it, so later
                // expectations there still run and may fail as well.
                ASSERT_TRUE(object->GetComponent<engine::Button>()->IsInteractable())
                    << name << " cannot be pressed";
                Touch(*object);
                // Touch has run a frame, which may have changed the world's objects, so the loop
                // must not go on.
                return;
            }
        }
        FAIL() << "no button " << name << " that a touch would reach";
    }
    static void Touch(const engine::GameObject& object) {
        // Worked out once, so that the finger goes down and up on the same point, with no frame
        // between in which the button could move.
        const engine::Vec2 centre = engine::EventSystem::ScreenCentre(object);
        engine::EventSystem::PointerDown(centre);
        engine::EventSystem::PointerUp(centre);
        Frames(1);
    }
    // Presses the on-screen keys of `letters`, a frame after each.
    static void Type(std::u16string_view letters) {
        // Each char16_t stands for one key, which suits the Persian letters used here: each is a
        // single UTF-16 unit.
        for (char16_t letter : letters) {
            bool pressed = false;
            for (const auto& object : engine::World::Current().Objects()) {
                const auto* label = object->GetComponent<engine::Text>();
                if (object->name() == "letterText" && label &&
                    label->text() == std::u16string(1, letter) &&
                    engine::CanvasGroup::IsShown(*object)) {
                    // The label is a child of the key; the Button to press sits on its parent.
                    engine::GameObject& key = *object->parent();
                    pressed = engine::EventSystem::ReachesCentre(key) &&
                              key.GetComponent<engine::Button>()->IsInteractable();
                    if (pressed) {
                        Touch(key);
                    }
                    // The first visible label with this letter decides. If its key is covered or
                    // disabled, `pressed` stays false and the assertion below ends the typing; if
                    // it was pressed, a frame has run and the object list must not be walked
                    // further.
                    break;
                }
            }
            ASSERT_TRUE(pressed);
        }
    }
    static void Guess(std::u16string_view word) {
        Type(word);
        Tap("tryButton");
    }

    // The plays since the last call, of one clip.
    std::vector<RecordingBackend::Call> Plays(const std::string& clip) {
        std::vector<RecordingBackend::Call> plays;
        // Nothing is cleared here: the list reaches back to the last Forget, so a test may ask for
        // the same clip twice, once for the count and once for the volume.
        for (const auto& call : *calls_) {
            if (call.kind == RecordingBackend::Call::Kind::Play && call.clip == clip) {
                plays.push_back(call);
            }
        }
        return plays;
    }
    // Tells whether a voice was stopped, since the last Forget, whose latest clip was this one.
    bool Stopped(const std::string& clip) {
        for (const auto& call : *calls_) {
            if (call.kind == RecordingBackend::Call::Kind::Stop && call.clip == clip) {
                return true;
            }
        }
        return false;
    }
    // Empties the shared list in place, so the backend goes on adding to it. The backend's voice
    // names stay, which is why music started before a Forget is still known by its clip when it
    // stops after it.
    void Forget() { calls_->clear(); }

    std::shared_ptr<std::vector<RecordingBackend::Call>> calls_;
};

TEST_F(SceneSound, TheMenuPlaysItsMusicLoopAndItsButtonsClick) {
    Load(game::SceneIndex::Menu);
    auto music = Plays(kMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0].loop);
    EXPECT_FLOAT_EQ(music[0].volume, scenes::MenuScene::kMusicVolume);
    Tap("ShowSettings");
    auto clicks = Plays(kButton);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_FLOAT_EQ(clicks[0].volume, 0.9f);
}

TEST_F(SceneSound, TheMusicToggleStopsTheLoopAndStartsItAgain) {
    Load(game::SceneIndex::Menu);
    Tap("ShowSettings");
    // Drops the loop's first start and the click of ShowSettings, so that only what the toggle
    // causes is left.
    Forget();
    Tap("HapticsButtonCallback");
    EXPECT_TRUE(Stopped(kMusic));
    EXPECT_TRUE(Plays(kMusic).empty());
    Forget();
    Tap("HapticsButtonCallback");
    auto again = Plays(kMusic);
    ASSERT_EQ(again.size(), 1u) << "turned on again, the loop plays again";
    EXPECT_TRUE(again[0].loop);
    // Turning the music on must not stop it too; the stop of the first tap was forgotten above.
    EXPECT_FALSE(Stopped(kMusic));
}

TEST_F(SceneSound, SavedSettingsApplyWhenTheMenuStarts) {
    struct Case {
        int sounds;
        int haptics;
        bool music;
        float click;
    };
    // The two settings are independent: "sounds" sets the click's volume and "haptics" decides the
    // music. Case{0, 1, true, 0} therefore expects one music play and a click at volume 0.
    for (const Case c : {Case{1, 0, false, 0.9f}, Case{0, 1, true, 0}, Case{0, 0, false, 0}}) {
        SCOPED_TRACE("sounds " + std::to_string(c.sounds) + " haptics " +
                     std::to_string(c.haptics));
        // The preferences are written after the reset and before the load, because the menu takes
        // them up as it starts. Both keys are set in each round, so none carries over from the
        // round before.
        engine::Engine::Reset();
        engine::PlayerPrefs::SetInt("sounds", c.sounds);
        engine::PlayerPrefs::SetInt("haptics", c.haptics);
        Forget();
        Load(game::SceneIndex::Menu);
        EXPECT_EQ(Plays(kMusic).size(), c.music ? 1u : 0u);
        Tap("ShowSettings");
        auto clicks = Plays(kButton);
        // A muted click is still played, at volume 0, so there is one play in each case and only
        // the volume differs.
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_FLOAT_EQ(clicks[0].volume, c.click);
    }
}

TEST_F(SceneSound, TheLevelsSceneFollowsTheMenusSoundSetting) {
    const std::u16string word(game::LevelTable::Row(0)->word);
    struct Case {
        bool soundOff;
        float click, added, removed, complete;
    };
    // With sound on, the level-complete clip is expected at 0.45, half the volume of the others;
    // with sound off all four are still played, at 0.
    for (const Case c : {Case{false, 0.9f, 0.9f, 0.9f, 0.45f}, Case{true, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.soundOff ? "sound off" : "sound on");
        engine::Engine::Reset();
        engine::PlayerPrefs::SetBackend(nullptr);  // a new player each time
        engine::PlayerPrefs::SetInt("sounds", c.soundOff ? 0 : 1);
        Load(game::SceneIndex::Menu);
        // Checked while still in the menu, so a setting that was not taken over shows up here and
        // not as wrong volumes in the next scene.
        EXPECT_EQ(game::Data::soundOff, c.soundOff);
        Tap("GoToLevels");
        // Gives the change of scene about 2.17 simulated seconds; the assertion below makes sure
        // it has finished before anything is tapped.
        Frames(130);
        ASSERT_EQ(engine::SceneManager::ActiveBuildIndex(), game::SceneIndex::Levels);
        Forget();

        Tap("levelButtons[0]");
        ASSERT_EQ(Plays(kButton).size(), 1u) << "a level button clicks";
        EXPECT_FLOAT_EQ(Plays(kButton)[0].volume, c.click);
        Forget();
        // One letter is typed and taken back, which gives one added and one removed sound and
        // leaves the row empty for the whole word typed below.
        Type(word.substr(0, 1));
        Tap("BackspacePressedCallback");
        EXPECT_TRUE(Plays(kButton).empty()) << "keys and backspace have sounds of their own";
        ASSERT_EQ(Plays(kAdded).size(), 1u);
        EXPECT_FLOAT_EQ(Plays(kAdded)[0].volume, c.added);
        ASSERT_EQ(Plays(kRemoved).size(), 1u);
        EXPECT_FLOAT_EQ(Plays(kRemoved)[0].volume, c.removed);
        Forget();
        Guess(word);
        ASSERT_EQ(Plays(kComplete).size(), 1u);
        EXPECT_FLOAT_EQ(Plays(kComplete)[0].volume, c.complete);
        EXPECT_TRUE(Plays(kGameover).empty());
    }
}

TEST_F(SceneSound, ALostLevelPlaysTheGameOverSoundOnce) {
    Load(game::SceneIndex::Menu);
    Tap("GoToLevels");
    Frames(130);
    Tap("levelButtons[0]");
    Forget();
    // Six accepted words that are not level 1's.
    for (const char16_t* wrong : {u"آبدان", u"آخوند", u"آلودن", u"آمدند", u"آکبند", u"ادکلن"}) {
        Guess(wrong);
    }
    // No Forget comes between the guesses, so this covers all six: one game over sound in total,
    // not one for each wrong word.
    auto over = Plays(kGameover);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_FLOAT_EQ(over[0].volume, 0.7f);
    EXPECT_TRUE(Plays(kComplete).empty());
}

// With SDL's disk audio driver the mixed sound goes to a file: a click is heard there, or not.
class SceneSoundOnDevice : public SceneSound {
protected:
    void SetUp() override {
        // The base installs the recorder, which opens no device. The variables set below count
        // only when a test opens the mixer itself.
        SceneSound::SetUp();
        // The process id keeps test processes that run side by side from writing to the same file.
        dir_ = std::filesystem::temp_directory_path() /
               ("tirvandel-scene-sound-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE"}) {
            const char* value = std::getenv(name);
            // Copied into a string, as the pointer from getenv may not outlive the setenv calls
            // below. An unset variable is kept as nullopt, so that TearDown can unset it again.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", (dir_ / "out.raw").c_str(), 1);
    }
    void TearDown() override {
        // Goes first, so that a backend still installed is dropped before its output file is
        // removed.
        SceneSound::TearDown();
        const char* names[] = {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE"};
        // saved_ was filled in the same order as `names`, so the index pairs each value with its
        // variable.
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) {
                ::setenv(names[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(names[i]);
            }
        }
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Counts the 16-bit samples beyond 100 in either direction, over all channels together. An odd
    // byte at the end is left out: 5 bytes give 2 samples. A file that cannot be opened counts as
    // 0.
    std::size_t LoudSamples() const {
        std::ifstream in(dir_ / "out.raw", std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        std::size_t loud = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t sample;
            std::memcpy(&sample, &bytes[i], 2);
            loud += std::abs(sample) > 100;
        }
        return loud;
    }

    std::filesystem::path dir_;
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(SceneSoundOnDevice, AClickIsHeardWithSoundOnAndSilentWithSoundOff) {
    // Each round opens the device anew and SDL's disk driver starts the file over, so the second
    // count holds nothing of the first round's click.
    for (const int sounds : {1, 0}) {
        SCOPED_TRACE("sounds " + std::to_string(sounds));
        engine::Engine::Reset();
        engine::PlayerPrefs::SetInt("sounds", sounds);
        engine::PlayerPrefs::SetInt("haptics", 0);  // no music, only the click
        {
            auto device = std::make_unique<engine::SdlMixerAudioBackend>();
            ASSERT_TRUE(device->IsOpen());
            engine::Audio::SetBackend(std::move(device));
            Load(game::SceneIndex::Menu);
            Tap("ShowSettings");
            // -1 asks about all channels, so 1 means the click and nothing else. It holds with
            // sound off too, since a muted click still takes up a channel.
            EXPECT_EQ(Mix_Playing(-1), 1);
            // Bounded: until the mixer has played the click out.
            for (int i = 0; i < 500 && Mix_Playing(-1) > 0; ++i) {
                // The mixer runs in real time on its own thread, so ticking the engine would not
                // help; 500 waits of 10 ms allow about 5 seconds.
                SDL_Delay(10);
            }
            EXPECT_EQ(Mix_Playing(-1), 0);
            // The scene goes before the device that it plays through.
            engine::Engine::Reset();
            engine::Audio::SetBackend(nullptr);  // closes the device, which ends the file
        }
        if (sounds == 1) {
            EXPECT_GT(LoudSamples(), 500u);
        } else {
            EXPECT_EQ(LoudSamples(), 0u);
        }
    }
}

// The music is Ogg Vorbis (a web page downloads it): it must decode on the device whole, to the
// sample, or the loop would jump at its seam and the story end early.
TEST_F(SceneSoundOnDevice, TheMusicDecodesWholeFromOggVorbis) {
    // Not handed to engine::Audio: it only keeps the mixer open, which Mix_LoadWAV needs to know
    // the format to convert to.
    engine::SdlMixerAudioBackend device;
    ASSERT_TRUE(device.IsOpen());
    // Clips are converted to the device's format as they load.
    static_assert(SDL_AUDIO_BITSIZE(MIX_DEFAULT_FORMAT) / 8 ==
                  engine::SdlMixerAudioBackend::kBytesPerSample);
    const int bytesPerSecond = engine::SdlMixerAudioBackend::kSampleRate *
                               engine::SdlMixerAudioBackend::kSpeakers *
                               engine::SdlMixerAudioBackend::kBytesPerSample;
    struct Case {
        const char* clip;
        double seconds;
    };
    for (const Case c : {Case{kMusic.c_str(), 30.0}, Case{scenes::EntryScene::kStoryClip, 27.5}}) {
        Mix_Chunk* chunk = Mix_LoadWAV(engine::Assets::Path(c.clip).c_str());
        ASSERT_NE(chunk, nullptr) << c.clip << ": " << Mix_GetError();
        // alen is in bytes. A sample is 2 bytes, so bytesPerSecond is even, and even 27.5 seconds
        // come to a whole number from which the cast cuts nothing.
        EXPECT_EQ(chunk->alen, static_cast<Uint32>(c.seconds * bytesPerSecond)) << c.clip;
        Mix_FreeChunk(chunk);
    }
}

}  // namespace
}  // namespace scenario
