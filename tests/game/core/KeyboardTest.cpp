/*
 * Checks how guesses, hints and game states colour the on-screen keys, for the three colourers
 * that serve the record, levels and daily modes. One fixture template builds the same nine keys
 * for each colourer, and `Marks` condenses their verdicts into a short string. Tests either call
 * the colourer and the keys directly or raise a mode's state event and watch the keyboard react.
 * The state tests run a frame first, because that is when the colourer subscribes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/KeyboardColorizer.h"
#include "game/core/KeyboardColorizerDaily.h"
#include "game/core/KeyboardColorizerLevels.h"
#include "game/core/Validity.h"
#include "game/core/WordContainer.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/GameManagerLevels.h"
#include "tests/game/core/PuzzleFixture.h"
#include "tests/support/EventTestAccess.h"

namespace game {
namespace {

using engine::Color;

// A letter's place here is also its index in `keys`. Most tests use ABCDE as the secret, which
// leaves Q, X, Y and Z as absent letters.
constexpr std::u16string_view kLetters = u"ABCDEQXYZ";

// One letter per verdict, for readable expectations: '.' None, V, P, I.
char Mark(Validity validity) {
    switch (validity) {
        case Validity::None:
            return '.';
        case Validity::Valid:
            return 'V';
        case Validity::Potential:
            return 'P';
        case Validity::Invalid:
            return 'I';
    }
    // Reached by a value outside the enum, and it makes such a verdict show up as a mismatch.
    return '?';
}

// What each mode's keys look like after a state is entered, starting from a coloured keyboard.
struct StateCase {
    // A plain number, cast to the State type of the mode under test, so one table type serves all
    // three.
    int state;
    bool coloured;     // keys keep the colours of the guess
    bool shouldReset;  // after the state
};

template <class Colorizer>
class KeyboardFixture : public testing::PuzzleTest {
protected:
    // No frame runs in here, so a test that depends on state events has to call Frame itself.
    void SetUp() override {
        PuzzleTest::SetUp();
        testing::SceneBuild build;
        engine::GameObject* root = engine::World::Current().CreateObject("keyboard");
        keys = MakeKeys(root, kLetters);
        colorizer = root->AddComponent<Colorizer>();
    }

    // The verdicts of the keys in kLetters order.
    std::string Marks() const {
        std::string marks;
        for (const KeyboardKey* key : keys) {
            marks += Mark(key->validity);
        }
        return marks;
    }
    // The letter must be one of kLetters; for any other, `at` throws on the index that find
    // returns.
    KeyboardKey& Key(char16_t letter) { return *keys.at(kLetters.find(letter)); }

    template <class GameManager>
    void CheckStates(const std::vector<StateCase>& cases) {
        using State = typename GameManager::State;
        for (const StateCase& c : cases) {
            SCOPED_TRACE(GameStateName(c.state));
            // Clears keys and mark left by the previous case, so each state is entered with the
            // same coloured keyboard, "V....IIII".
            colorizer->Initialize();
            colorizer->Colorize(u"ABCDE", u"AQXYZ");
            engine::EventTestAccess::Raise(GameManager::onGameStateChanged,
                                           static_cast<State>(c.state));
            EXPECT_EQ(Marks() != ".........", c.coloured);
            EXPECT_EQ(colorizer->shouldReset, c.shouldReset);
            // The next Game clears a marked keyboard and keeps an unmarked one.
            const bool wasMarked = colorizer->shouldReset;
            // Taken after the state, since some modes have already whitened the keys by then. An
            // unmarked keyboard has to keep exactly this look when Game begins.
            const std::string before = Marks();
            engine::EventTestAccess::Raise(GameManager::onGameStateChanged, State::Game);
            EXPECT_EQ(Marks(), wasMarked ? "........." : before);
            EXPECT_FALSE(colorizer->shouldReset);
        }
    }

    std::vector<KeyboardKey*> keys;
    Colorizer* colorizer = nullptr;
};

using KeyboardTest = KeyboardFixture<KeyboardColorizer>;

TEST_F(KeyboardTest, ColourerGathersTheKeysUnderItInLayoutOrder) {
    ASSERT_EQ(colorizer->keys.size(), kLetters.size());
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        EXPECT_EQ(colorizer->keys[i]->GetLetter(), kLetters[i]);
    }
    EXPECT_EQ(Marks(), ".........");
    EXPECT_EQ(Key(u'A').renderer->color(), Color::White());
}

TEST_F(KeyboardTest, ASecondColourerKeepsBothKeyboards) {
    KeyboardColorizer* second = nullptr;
    {
        testing::SceneBuild build;
        engine::GameObject* root = engine::World::Current().CreateObject("second keyboard");
        MakeKeys(root, u"QXYZ");
        second = root->AddComponent<KeyboardColorizer>();
    }
    Frame();
    ASSERT_NE(engine::World::Current().FindObject("keyboard"), nullptr);
    ASSERT_NE(engine::World::Current().FindObject("second keyboard"), nullptr);
    EXPECT_EQ(colorizer->keys.size(), kLetters.size());
    EXPECT_EQ(second->keys.size(), 4u);

    // Each colours its own keys and follows the mode's states.
    second->Colorize(u"ABCDE", u"AQXYZ");
    // The first keyboard stays blank although it has every letter of the guess. The second has no
    // key for A, so the guess must also work with a letter that is missing from the keyboard.
    EXPECT_EQ(Marks(), ".........");
    for (const auto& key : second->keys) {
        EXPECT_EQ(key->validity, Validity::Invalid);
    }
    engine::EventTestAccess::Raise(GameManager::onGameStateChanged, GameState::Gameover);
    EXPECT_TRUE(colorizer->shouldReset);
    EXPECT_TRUE(second->shouldReset);
}

struct GuessCase {
    const char* name;
    std::u16string_view secret;
    std::vector<std::u16string_view> guesses;
    const char* marks;  // keys A B C D E Q X Y Z after the guesses
};

// A key keeps the best verdict its letter has earned, both within one guess and across guesses. In
// the fourth case A is first in place and then misplaced, and its key stays Valid; in the fifth it
// goes from Potential up to Valid.
const GuessCase kGuesses[] = {
    // Key A is Valid while the tile of the second A is Invalid.
    {"repeated letter once in place", u"ABCDE", {u"AAXYZ"}, "V.....III"},
    // Tile 0 (D) stays Potential after scoring, yet keys D and E are Valid.
    {"letters before their placed copies", u"ABCDE", {u"DEXDE"}, "...VV.I.."},
    {"letter only elsewhere", u"BCDEA", {u"AAXYZ"}, "P.....III"},
    {"valid stays valid", u"ABCDE", {u"AXYZQ", u"QAXYZ"}, "V....IIII"},
    {"potential becomes valid", u"ABCDE", {u"QAXYZ", u"AQXYZ"}, "V....IIII"},
    {"potential misplaced again stays potential", u"ABCDE", {u"XYZQB", u"BXYZQ"}, ".P...IIII"},
};

TEST_F(KeyboardTest, KeysShowTheBestVerdictAnyCopyOfTheirLetterEarned) {
    for (const GuessCase& c : kGuesses) {
        SCOPED_TRACE(c.name);
        // Verdicts carry over between guesses, so without this a Valid key from one case would
        // spoil the next.
        colorizer->Initialize();
        for (std::u16string_view guess : c.guesses) {
            colorizer->Colorize(c.secret, guess);
        }
        EXPECT_EQ(Marks(), c.marks);
    }
}

TEST_F(KeyboardTest, KeyColoursFollowTheCurrentPalette) {
    colorizer->Colorize(u"ABCDE", u"AQBXY");
    EXPECT_EQ(Key(u'A').renderer->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(Key(u'B').renderer->color(), Color::Rgb8(255, 235, 4));
    EXPECT_EQ(Key(u'X').renderer->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    // The palette is read when a key is coloured. Switching it does not repaint A, coloured
    // earlier, while C and Z take the new colours.
    engine::PlayerPrefs::SetInt("WordColor", 1);
    colorizer->Colorize(u"ABCDE", u"QCZZZ");
    EXPECT_EQ(Key(u'C').renderer->color(), Color::Rgb8(244, 152, 25));
    EXPECT_EQ(Key(u'Z').renderer->color(), Color::Rgb8(185, 30, 30));
    EXPECT_EQ(Key(u'A').renderer->color(), (Color{0, 1, 0, 1})) << "coloured earlier, kept";
}

TEST_F(KeyboardTest, HintGreyingRespectsWhatGuessesShowed) {
    colorizer->Colorize(u"ABCDE", u"QAXYZ");
    KeyboardKey& potential = Key(u'A');
    // A hint greys only a key that has no verdict yet, so A keeps the Potential it got from the
    // guess.
    potential.SetInvalid();
    EXPECT_EQ(potential.validity, Validity::Potential);
    EXPECT_EQ(potential.renderer->color(), Color::Rgb8(255, 235, 4));

    engine::PlayerPrefs::SetInt("WordColor", 1);
    KeyboardKey& untouched = Key(u'E');
    untouched.SetInvalid();
    EXPECT_EQ(untouched.validity, Validity::Invalid);
    EXPECT_EQ(untouched.renderer->color(), Color::Rgb8(185, 30, 30));
}

TEST_F(KeyboardTest, LevelGreyOverridesAnyVerdictInMidGrey) {
    engine::PlayerPrefs::SetInt("WordColor", 1);
    Key(u'A').SetValid();
    // Unlike SetInvalid, this replaces even a Valid verdict. It paints a fixed mid grey, not the
    // 185, 30, 30 that the chosen palette gives to Invalid.
    Key(u'A').SetInvalidLevels();
    EXPECT_EQ(Key(u'A').validity, Validity::Invalid);
    EXPECT_EQ(Key(u'A').renderer->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    Key(u'A').Initialize();
    EXPECT_TRUE(Key(u'A').IsUntouched());
    EXPECT_EQ(Key(u'A').renderer->color(), Color::White());
}

TEST_F(KeyboardTest, PressingAKeyAnnouncesItsLetterOnlyWhenSomeoneListens) {
    // The event is static and shared between tests, so first make sure that no earlier listener is
    // still attached.
    ASSERT_FALSE(KeyboardKey::onKeyPressed.HasListeners());
    EXPECT_TRUE(Key(u'Q').GetComponent<engine::Button>()->Press());
    EXPECT_TRUE(engine::Log::TakeCaptured().empty());

    std::u16string heard;
    engine::ScopedConnection listener =
        KeyboardKey::onKeyPressed.Subscribe([&](char16_t letter) { heard += letter; });
    Key(u'Q').GetComponent<engine::Button>()->Press();
    Key(u'A').GetComponent<engine::Button>()->Press();
    EXPECT_EQ(heard, u"QA");
}

TEST_F(KeyboardTest, DestroyedKeyNoLongerAnswersItsButton) {
    std::u16string heard;
    engine::ScopedConnection listener =
        KeyboardKey::onKeyPressed.Subscribe([&](char16_t letter) { heard += letter; });
    auto* button = Key(u'Q').GetComponent<engine::Button>();
    // Destroys the key component and not its object, so the button remains and can still be
    // pressed after the frame.
    engine::World::Current().Destroy(&Key(u'Q'));
    Frame();
    button->Press();
    EXPECT_EQ(heard, u"");
}

TEST_F(KeyboardTest, RecordModeKeepsColoursOnTheWinScreenUntilTheNextPuzzle) {
    Frame();  // subscribes
    // States 2 and 3 leave the colours in place and mark the keyboard, which is then cleared when
    // the next Game state arrives. The other states neither clear nor mark it.
    CheckStates<GameManager>(
        {{0, true, false}, {1, true, false}, {2, true, true}, {3, true, true}, {4, true, false}});
}

using KeyboardLevelsTest = KeyboardFixture<KeyboardColorizerLevels>;

TEST_F(KeyboardLevelsTest, WinTurnsTheKeyboardWhiteAtOnce) {
    Frame();
    // State 2 whitens the keys straight away and therefore leaves no mark, while state 3 keeps the
    // colours until the next Game.
    CheckStates<GameManagerLevels>(
        {{0, true, false}, {1, true, false}, {2, false, false}, {3, true, true}, {4, true, false}});
}

using KeyboardDailyTest = KeyboardFixture<KeyboardColorizerDaily>;

TEST_F(KeyboardDailyTest, WinTurnsTheKeyboardWhiteAtOnceAndListensOnlyToItsMode) {
    Frame();
    CheckStates<GameManagerDaily>({{2, false, false}, {3, true, true}});
    // CheckStates ends with a cleared keyboard, so it is coloured again to give the foreign events
    // something to wipe.
    colorizer->Colorize(u"ABCDE", u"AQXYZ");
    engine::EventTestAccess::Raise(GameManagerLevels::onGameStateChanged,
                                   GameStateLevels::LevelComplete);
    engine::EventTestAccess::Raise(GameManager::onGameStateChanged, GameState::LevelComplete);
    // A win in either of the other modes must leave both the colours and the mark untouched.
    EXPECT_NE(Marks(), ".........");
    EXPECT_FALSE(colorizer->shouldReset);
}

}  // namespace
}  // namespace game
