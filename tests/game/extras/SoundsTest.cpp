/*
 * Runs one set of tests against the sounds controllers of the record, levels and daily modes.
 * Events raised by a mode's input and game classes reach its controller, which plays through audio
 * sources, and the tests read the clips and volumes back from the engine's playback record. That
 * record is emptied by each reading, so a check sees just what was played since the last one. The
 * modes differ in how they treat Data::soundOff: the levels and daily controllers read it each
 * frame, while the record controller writes it when sounds are enabled or disabled.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/core/Data.h"
#include "game/core/InputManager.h"
#include "game/core/InputManagerDaily.h"
#include "game/core/InputManagerLevels.h"
#include "game/economy/SoundsManager.h"
#include "game/economy/SoundsManagerDaily.h"
#include "game/economy/SoundsManagerLevels.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/GameManagerLevels.h"
#include "tests/game/extras/ExtrasFixture.h"
#include "tests/support/EventTestAccess.h"
#include "tests/support/ExpectLog.h"

namespace game::extras_test {
namespace {

// Ties a controller to the input and game classes whose events it listens to, so that a typed test
// can name all of them through one parameter. G must have a nested State type.
template <class S, class I, class G>
struct Mode {
    using Sounds = S;
    using Input = I;
    using Game = G;
    using State = typename G::State;
};
using Record = Mode<SoundsManager, InputManager, GameManager>;
using Levels = Mode<SoundsManagerLevels, InputManagerLevels, GameManagerLevels>;
using Daily = Mode<SoundsManagerDaily, InputManagerDaily, GameManagerDaily>;

// Each source with its clip name and its volume when sound is on.
template <class Sounds>
struct Source {
    // A pointer to member lets one table describe whichever controller type is tested; it is
    // applied as sounds->*source.field.
    engine::Ref<engine::AudioSource> Sounds::*field;
    const char* clip;
    float volume;
};
// Build creates the sources from this table and ExpectVolumes checks them against it, so a changed
// volume has to be updated here and in the event cases that use it.
template <class Sounds>
std::vector<Source<Sounds>> Sources() {
    return {{&Sounds::buttonSound, "button", 0.9f},
            {&Sounds::letterAddedSound, "letter-added", 0.9f},
            {&Sounds::letterRemovedSound, "letter-removed", 0.9f},
            {&Sounds::levelCompleteSound, "level-complete", 0.45f},
            {&Sounds::gameoverSound, "gameover", 0.7f},
            {&Sounds::coinSound, "coin", 0.65f}};
}

// Empties the engine's playback record and returns the clip names in order. Volumes are appended
// at matching positions to the caller's vector, which is not cleared first.
std::vector<std::string> ClipsPlayed(std::vector<float>* volumes = nullptr) {
    std::vector<std::string> clips;
    for (const auto& played : engine::Audio::TakePlayed()) {
        clips.push_back(played.clip);
        if (volumes) {
            volumes->push_back(played.volume);
        }
    }
    return clips;
}

template <class M>
class SoundsTest : public ExtrasTest {
protected:
    using Sounds = typename M::Sounds;
    using State = typename M::State;

    // A sounds controller with all six sources; started by one frame.
    Sounds* Build(const std::string& name = "sounds") {
        // The name lets a test with two controllers look one of them up later.
        engine::GameObject* object = world().CreateObject(name);
        auto* sounds = object->AddComponent<Sounds>();
        for (const auto& source : Sources<Sounds>()) {
            engine::GameObject* child = world().CreateObject(source.clip, object);
            auto* audio = child->AddComponent<engine::AudioSource>();
            audio->SetClip(engine::AudioClip::Get(source.clip));
            // All six fields are filled before the frame below, since the controller looks for
            // missing sources when it starts.
            sounds->*source.field = audio;
        }
        ExtrasTest::Frames(1);
        return sounds;
    }
    // Off means a volume of 0 for each source, whatever its own level is when on; the clip name in
    // the message tells which one failed.
    void ExpectVolumes(Sounds* sounds, bool on) {
        for (const auto& source : Sources<Sounds>()) {
            EXPECT_FLOAT_EQ((sounds->*source.field)->volume(), on ? source.volume : 0.0f)
                << source.clip;
        }
    }
};

using AllModes = ::testing::Types<Record, Levels, Daily>;
// Each TYPED_TEST on this suite runs once for each of the three modes.
TYPED_TEST_SUITE(SoundsTest, AllModes);

TYPED_TEST(SoundsTest, EachEventPlaysItsOwnSoundAtItsVolume) {
    using M = TypeParam;
    using State = typename M::State;
    // The fixture's base depends on the type parameter here, so its members are reached through
    // this-> or by naming ExtrasTest.
    auto* sounds = this->Build();
    sounds->EnableSounds();
    struct Case {
        const char* what;
        std::function<void()> act;
        // An empty list means that the event must be silent; the volume is then not looked at.
        std::vector<std::string> clips;
        float volume;
    };
    const std::vector<Case> cases = {
        {"letter added",
         [] { engine::EventTestAccess::Raise(M::Input::onLetterAdded); },
         {"letter-added"},
         0.9f},
        {"letter removed",
         [] { engine::EventTestAccess::Raise(M::Input::onLetterRemoved); },
         {"letter-removed"},
         0.9f},
        {"button", [sounds] { sounds->PlayButtonSounds(); }, {"button"}, 0.9f},
        {"Menu",
         [] { engine::EventTestAccess::Raise(M::Game::onGameStateChanged, State::Menu); },
         {},
         0},
        {"Game",
         [] { engine::EventTestAccess::Raise(M::Game::onGameStateChanged, State::Game); },
         {},
         0},
        {"Idle",
         [] { engine::EventTestAccess::Raise(M::Game::onGameStateChanged, State::Idle); },
         {},
         0},
        {"LevelComplete",
         [] { engine::EventTestAccess::Raise(M::Game::onGameStateChanged, State::LevelComplete); },
         {"level-complete"},
         0.45f},
        {"Gameover",
         [] { engine::EventTestAccess::Raise(M::Game::onGameStateChanged, State::Gameover); },
         {"gameover"},
         0.7f},
    };
    for (const Case& c : cases) {
        // The cases share one controller. Reading the record after each act keeps a sound from
        // being counted in the next case.
        c.act();
        std::vector<float> volumes;
        EXPECT_EQ(ClipsPlayed(&volumes), c.clips) << c.what;
        for (float volume : volumes) {
            EXPECT_FLOAT_EQ(volume, c.volume) << c.what;
        }
    }
}

TYPED_TEST(SoundsTest, OnlyTheFirstControllerPlaysAndADestroyedOneNoLongerListens) {
    using M = TypeParam;
    // Counted before any controller exists, so the later check holds even if something else
    // listens to the event.
    const auto listeners = M::Input::onLetterAdded.ListenerCount();
    auto* first = this->Build("first");
    // The returned pointer is dropped on purpose: the second controller's object is already gone
    // after the frame that Build runs.
    this->Build("second");
    EXPECT_EQ(TypeParam::Sounds::instance.get(), first);
    EXPECT_EQ(this->world().FindObject("second"), nullptr);
    engine::EventTestAccess::Raise(M::Input::onLetterAdded);
    // Exactly one clip is expected; if both controllers were listening, the list would hold two.
    EXPECT_EQ(ClipsPlayed(), std::vector<std::string>{"letter-added"});

    this->world().Destroy(&first->gameObject());
    // The destruction and the end of the subscriptions are checked after a frame has passed.
    ExtrasTest::Frames(1);
    EXPECT_EQ(M::Input::onLetterAdded.ListenerCount(), listeners);
    engine::EventTestAccess::Raise(M::Input::onLetterAdded);
    engine::EventTestAccess::Raise(M::Input::onLetterRemoved);
    engine::EventTestAccess::Raise(M::Game::onGameStateChanged, M::State::Gameover);
    EXPECT_TRUE(ClipsPlayed().empty());
}

TYPED_TEST(SoundsTest, AMissingSourceIsLoggedAndStaysSilent) {
    using M = TypeParam;
    // Two separate warnings are expected: one when the controller starts without its sources, the
    // other when an event asks for a sound that is not there.
    testing_support::ExpectLog missing(engine::LogLevel::Warning, "a sound source is missing");
    testing_support::ExpectLog silent(engine::LogLevel::Warning, "to play");
    engine::GameObject* object = this->world().CreateObject("sounds");
    auto* sounds = object->AddComponent<typename M::Sounds>();
    ExtrasTest::Frames(1);
    EXPECT_TRUE(ExtrasTest::Logged(ExtrasTest::Warnings(), "sound source is missing"));
    sounds->EnableSounds();
    engine::EventTestAccess::Raise(M::Input::onLetterAdded);
    engine::EventTestAccess::Raise(M::Game::onGameStateChanged, M::State::LevelComplete);
    EXPECT_TRUE(ClipsPlayed().empty());
    EXPECT_TRUE(ExtrasTest::Logged(ExtrasTest::Warnings(), "no levelCompleteSound"));
}

// The levels and daily scenes follow the menu's choice through the session flag, every frame.
template <class M>
class FollowingSoundsTest : public SoundsTest<M> {};
using FollowingModes = ::testing::Types<Levels, Daily>;
// A suite of its own lets the tests below run for two modes only; the record controller does not
// read the flag back.
TYPED_TEST_SUITE(FollowingSoundsTest, FollowingModes);

TYPED_TEST(FollowingSoundsTest, VolumesFollowTheSessionFlagFromTheNextFrame) {
    using M = TypeParam;
    // Before the menu's settings ever ran, sound is on.
    auto* sounds = this->Build();
    this->ExpectVolumes(sounds, true);

    Data::soundOff = true;
    ExtrasTest::Frames(1);
    this->ExpectVolumes(sounds, false);
    engine::EventTestAccess::Raise(M::Game::onGameStateChanged, M::State::LevelComplete);
    std::vector<float> volumes;
    // Muting works through the volume: the clip is still played and recorded, but at 0.
    EXPECT_EQ(ClipsPlayed(&volumes), std::vector<std::string>{"level-complete"});
    EXPECT_EQ(volumes, std::vector<float>{0.0f});

    Data::soundOff = false;
    ExtrasTest::Frames(1);
    this->ExpectVolumes(sounds, true);
}

TYPED_TEST(FollowingSoundsTest, TheFlagIsNeverWrittenAndWinsOverDirectCalls) {
    auto* sounds = this->Build();
    // A direct call changes the volumes at once but not the flag, so the next frame, finding the
    // flag still false, puts them back.
    sounds->DisableSounds();
    EXPECT_FALSE(Data::soundOff);
    this->ExpectVolumes(sounds, false);
    ExtrasTest::Frames(1);
    this->ExpectVolumes(sounds, true);

    Data::soundOff = true;
    ExtrasTest::Frames(1);
    // The opposite direction: the flag says off, so enabling lasts no longer than until the next
    // frame.
    sounds->EnableSounds();
    EXPECT_TRUE(Data::soundOff);
    ExtrasTest::Frames(1);
    this->ExpectVolumes(sounds, false);
}

// The record mode's controller is driven by the settings and passes the choice on.
using RecordSoundsTest = SoundsTest<Record>;

// The fixture is a concrete type here, so its members can be named without this->.
TEST_F(RecordSoundsTest, EnableAndDisableSetTheVolumesAndTheSessionFlag) {
    auto* sounds = Build();
    sounds->DisableSounds();
    EXPECT_TRUE(Data::soundOff);
    ExpectVolumes(sounds, false);
    sounds->EnableSounds();
    EXPECT_FALSE(Data::soundOff);
    ExpectVolumes(sounds, true);

    // Its frames do not read the flag back.
    Data::soundOff = true;
    // The flag now says off while the volumes are on. A controller that read it each frame would
    // have gone silent by the end of these frames.
    ExtrasTest::Frames(2);
    ExpectVolumes(sounds, true);
}

}  // namespace
}  // namespace game::extras_test
