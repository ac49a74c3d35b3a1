/*
 * Drives the record, levels and daily state machines through loaded test scenes and checks what
 * their callbacks do to the board, keyboard, word source, preferences and active scene. The typed
 * suite runs one body per mode, reaching the controllers through ModeTraits and their static
 * `instance` pointers, so a Load has to come before those accessors are used. Later tests cover
 * what a single mode does: the daily streak label, coin payments and the ways out to other scenes.
 * Values the controllers read at start are saved in PlayerPrefs before Load. A requested scene
 * change happens at a frame's end at the earliest, so Frame or Frames stands between the call and
 * the check for a new active scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Fa.h"
#include "game/core/PrefsKeys.h"
#include "game/core/RtlText.h"
#include "game/flow/LevelTable.h"
#include "game/flow/SceneIndex.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/ExpectLog.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::PlayerPrefs;
using engine::SceneManager;
using engine::World;

// Five accepted words; the record list and the daily word use the first.
const std::u16string kSecret = u"ستاره";
// Six words, one for each row of the board, so submitting them all in this order loses the puzzle.
// Tests also rely on the positions: kWrong[0] ends up in row 0 and kWrong[5] in row 5.
const std::vector<std::u16string> kWrong = {u"کتیبه", u"جانور", u"مدارس",
                                            u"آدامس", u"مراسم", u"عصاره"};

// One setup serves the three modes. The accepted list must hold each word a test submits, which is
// why the word of level 0 is in it: the test with the missing ledger plays that level.
SceneSetup DefaultSetup() {
    SceneSetup setup;
    setup.accepted = kSecret + u"\n" + std::u16string(LevelTable::Row(0)->word) + u"\n";
    for (const auto& word : kWrong) {
        setup.accepted += word + u"\n";
    }
    // With a single entry a random draw can give nothing but kSecret, so the record mode has a
    // known secret without seeding the random source.
    setup.recordWords = kSecret + u"\r\n";
    setup.dailyWord = kSecret;
    return setup;
}

// The mode tags are only declared; gtest names its type parameters, which needs complete types.
template <class M>
struct Tag {
    using Mode = M;
};

// Fixture for the tests that run once per mode. The accessors read `instance` again at each call,
// so after a scene reload they lead to the new controllers, where a reference kept from before
// would dangle. They dereference it unchecked and are valid only while the scene's controllers
// exist.
template <class ModeTag>
class ModeStateMachineTest : public FlowTest {
protected:
    using Mode = typename ModeTag::Mode;
    // The levels mode plays kSecret, the word of level 38, which has no aids.
    void SetUp() override {
        FlowTest::SetUp();
        // Saved before a test calls Load, because the levels mode picks its word while the scene
        // starts. A level with aids would not do here: its greyed keys and free letters would
        // break the checks for an empty board and no coloured keys after a reset.
        PlayerPrefs::SetInt(PrefsKeys::kLevel, 38);
    }

    using Traits = ModeTraits<Mode>;
    using State = typename Traits::State;

    static typename Traits::GameManager& States() { return *Traits::GameManager::instance; }
    static typename Traits::InputManager& Input() { return *Traits::InputManager::instance; }
    static typename Traits::KeyboardColorizer& Colorizer() {
        return *Traits::InputManager::instance->keyboardColorizer;
    }
    static typename Traits::WordManager& Words() { return *Traits::WordManager::instance; }

    // Counts a key with any verdict, grey ones included, so zero means a keyboard as fresh as at
    // the start of a puzzle without aids.
    static int ColouredKeys() {
        int coloured = 0;
        for (KeyboardKey* key : FlowTest::Keys<Mode>()) {
            coloured += key->validity != Validity::None ? 1 : 0;
        }
        return coloured;
    }
};

using Modes = ::testing::Types<Tag<RecordMode>, Tag<LevelsMode>, Tag<DailyMode>>;
// Each TYPED_TEST below is built once per tag. Inside it the fixture is a dependent base, so its
// members need `this->`, and member templates such as Load or Shown need the `template` keyword as
// well.
TYPED_TEST_SUITE(ModeStateMachineTest, Modes);

// Three state changes with two listeners give six calls, and listener 1 comes before listener 2 in
// each pair. The listeners join after Load, so nothing raised while the scene starts gets into the
// list.
TYPED_TEST(ModeStateMachineTest, RaisesEveryChangeToItsListenersInSubscriptionOrder) {
    using Mode = typename TestFixture::Mode;
    using State = typename TestFixture::State;
    using GameManager = typename TestFixture::Traits::GameManager;
    this->template Load<Mode>(DefaultSetup());
    EXPECT_EQ(this->States().gameState, State::Menu);

    // Declared before the connections so that it is destroyed after them: both handlers write to
    // it by reference, and the event is static and lives on after the test.
    std::vector<std::pair<int, State>> calls;
    engine::ScopedConnection first = GameManager::onGameStateChanged.Subscribe(
        [&](State state) { calls.emplace_back(1, state); });
    engine::ScopedConnection second = GameManager::onGameStateChanged.Subscribe(
        [&](State state) { calls.emplace_back(2, state); });

    this->States().SetGameState(State::Game);
    this->States().SetGameState(State::Game);  // the same state again raises again
    this->States().BackButtonCallback();
    EXPECT_EQ(calls, (std::vector<std::pair<int, State>>{{1, State::Game},
                                                         {2, State::Game},
                                                         {1, State::Game},
                                                         {2, State::Game},
                                                         {1, State::Menu},
                                                         {2, State::Menu}}));
    EXPECT_EQ(this->States().gameState, State::Menu);
    EXPECT_FALSE(this->States().IsGameState());
}

// The puzzle is left half played, with one judged word in row 0 and two letters typed in row 1.
// Both rows, the row index, the key colours and the secret have to come through Idle, Menu, Game
// and a press of Next unchanged.
TYPED_TEST(ModeStateMachineTest, GameAfterMenuContinuesThePuzzleAndIdleChangesNothing) {
    using Mode = typename TestFixture::Mode;
    using State = typename TestFixture::State;
    this->template Load<Mode>(DefaultSetup());
    this->States().PlayButtonCallback();
    ASSERT_TRUE(this->template Submit<Mode>(kWrong[0]));
    this->Type(u"ست");
    const int coloured = this->ColouredKeys();
    ASSERT_GT(coloured, 0);

    // No Gameover or LevelComplete comes in this sequence, so no controller is marked for a reset
    // and the return to Game finds nothing to clear.
    this->States().SetGameState(State::Idle);
    EXPECT_EQ(this->States().gameState, State::Idle);
    this->States().BackButtonCallback();
    this->States().SetGameState(State::Game);
    this->States().NextButtonCallback();

    EXPECT_EQ(this->template Shown<Mode>(0), kWrong[0]);
    EXPECT_EQ(this->template Shown<Mode>(1), u"ست");
    EXPECT_EQ(this->Input().currentWordContainerIndex, 1);
    EXPECT_EQ(this->ColouredKeys(), coloured);
    EXPECT_EQ(this->Words().secretWord, kSecret);
    EXPECT_FALSE(this->Input().shouldReset);
    EXPECT_FALSE(this->Colorizer().shouldReset);
}

// A reset takes two steps. Gameover only sets `shouldReset` on the controllers, and the next
// change to Game clears the board and keys and drops the mark. Clearing at Gameover would take the
// lost board away before the player has seen it.
TYPED_TEST(ModeStateMachineTest, AFinishedPuzzleIsMarkedAndClearedOnlyAtTheNextGame) {
    using Mode = typename TestFixture::Mode;
    using State = typename TestFixture::State;
    this->template Load<Mode>(DefaultSetup());
    this->States().PlayButtonCallback();
    for (const auto& word : kWrong) {
        ASSERT_TRUE(this->template Submit<Mode>(word));
    }
    ASSERT_EQ(this->States().gameState, State::Gameover);
    // Every listener marks; nothing is cleared yet, the lost board stays on screen.
    EXPECT_TRUE(this->Input().shouldReset);
    EXPECT_TRUE(this->Colorizer().shouldReset);
    EXPECT_TRUE(this->Words().shouldReset);
    EXPECT_EQ(this->template Shown<Mode>(5), kWrong[5]);
    EXPECT_GT(this->ColouredKeys(), 0);

    this->States().BackButtonCallback();
    EXPECT_EQ(this->template Shown<Mode>(5), kWrong[5]) << "Menu does not reset";

    this->States().PlayButtonCallback();
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(this->template Shown<Mode>(row), u"") << "row " << row;
    }
    EXPECT_EQ(this->ColouredKeys(), 0);
    EXPECT_EQ(this->Input().currentWordContainerIndex, 0);
    EXPECT_TRUE(this->Input().canAddLetter);
    EXPECT_FALSE(this->Input().shouldReset);
    EXPECT_FALSE(this->Colorizer().shouldReset);
    // The record and levels sources choose their next word within the change to Game, so their
    // mark is down when Play returns. The daily word comes from the backend instead, and its mark
    // is not checked here.
    if constexpr (!std::is_same_v<Mode, DailyMode>) {
        EXPECT_FALSE(this->Words().shouldReset) << "a new word was chosen";
    }
}

// The state event is static and outlives the scene. If a controller of the first visit stayed
// subscribed, the listener count would grow with the reload and the event would call into a
// destroyed object. Equal counts before and after rule that out.
TYPED_TEST(ModeStateMachineTest, ASceneLoadedAgainGetsFreshControllersAndOnlyTheirHandlers) {
    using Mode = typename TestFixture::Mode;
    using State = typename TestFixture::State;
    using Traits = typename TestFixture::Traits;
    this->template Load<Mode>(DefaultSetup());
    const std::size_t handlers = Traits::GameManager::onGameStateChanged.ListenerCount();
    ASSERT_GE(handlers, 4u) << "input, keyboard, hints and word source listen";
    // These references turn false when their object is destroyed, which a raw pointer could not
    // show.
    const engine::Ref<typename Traits::GameManager> firstStates = Traits::GameManager::instance;
    const engine::Ref<typename Traits::InputManager> firstInput = Traits::InputManager::instance;
    this->States().PlayButtonCallback();
    // One letter stays on the board so that an empty row 0 after the reload proves the board is
    // new.
    this->Type(u"ک");

    SceneManager::LoadSceneNow(kTestScene);
    this->Frame();

    EXPECT_FALSE(firstStates) << "the first visit's controllers are gone";
    EXPECT_FALSE(firstInput);
    ASSERT_TRUE(Traits::GameManager::instance);
    ASSERT_TRUE(Traits::InputManager::instance);
    EXPECT_EQ(Traits::GameManager::onGameStateChanged.ListenerCount(), handlers);
    EXPECT_EQ(this->States().gameState, State::Menu);
    EXPECT_EQ(this->template Shown<Mode>(0), u"");

    // A whole puzzle is won on the second visit, which shows that the new input, word source and
    // state machine are connected to each other and not just present.
    this->States().PlayButtonCallback();
    ASSERT_TRUE(this->template Submit<Mode>(kSecret));
    EXPECT_EQ(this->States().gameState, State::LevelComplete);
}

// The first controller keeps `instance`, and the whole object of the second one goes, not just its
// component. The expected warning may come any number of times because only the daily run can log
// it.
TYPED_TEST(ModeStateMachineTest, ASecondControllerRemovesItselfAndTheFirstStays) {
    // The daily duplicate still sets its streak label, and it has none.
    testing_support::ExpectLog noLabel(engine::LogLevel::Warning, "no dailyCount label",
                                       testing_support::Times::AnyNumber);
    using Mode = typename TestFixture::Mode;
    this->template Load<Mode>(DefaultSetup());
    using GameManager = typename TestFixture::Traits::GameManager;
    GameManager* live = GameManager::instance.get();
    GameObject* extra = World::Current().CreateObject("extra");
    extra->AddComponent<GameManager>();
    this->Frame();
    EXPECT_EQ(GameManager::instance.get(), live);
    EXPECT_EQ(World::Current().FindObject("extra"), nullptr);
}

// TutorialPanel() gives the mode's own panel slot to write to, so one body serves all three modes.
// The panel starts hidden, so only ShowTutorial can have made it active.
TYPED_TEST(ModeStateMachineTest, ShowTutorialShowsTheModesPanel) {
    using Mode = typename TestFixture::Mode;
    this->template Load<Mode>(DefaultSetup());
    GameObject* panel = World::Current().CreateObject("tutorial");
    panel->SetActive(false);
    this->States().TutorialPanel() = panel;
    this->States().ShowTutorial();
    EXPECT_TRUE(panel->activeSelf());
}

// The controllers of a mode reach each other through `instance`; in a scene loaded without one
// of them the others log and go on.
TEST_F(FlowTest, AMissingStateMachineOrLedgerIsLoggedNotFollowed) {
    // The expected text stops after "no" so that it fits both messages, the one about the state
    // machine and the one about the DataManager.
    testing_support::ExpectLog expected(engine::LogLevel::Error, "levels input: no");
    Load<LevelsMode>(DefaultSetup());
    // Play is pressed while the state machine still exists, since nothing could bring the mode
    // into Game once it is destroyed.
    GameManagerLevels::instance->PlayButtonCallback();
    World::Current().Destroy(&GameManagerLevels::instance->gameObject());
    World::Current().Destroy(&DataManager::instance->gameObject());
    Frame();
    ASSERT_FALSE(GameManagerLevels::instance);
    // Empties the captured log, so the lines taken further down come only from the backspace and
    // the submitted word.
    engine::Log::TakeCaptured();

    InputManagerLevels::instance->BackspacePressedCallback();
    const std::u16string word(LevelTable::Row(0)->word);
    // With no level saved the mode plays level 0, so this word solves the puzzle. A win is where
    // the input needs the state machine to change state and the ledger to save progress, and it
    // must get through with neither.
    ASSERT_TRUE(Submit<LevelsMode>(word));
    const auto lines = engine::Log::TakeCaptured();
    EXPECT_TRUE(Logged(lines, LogLevel::Error, "no state machine"));
    EXPECT_TRUE(Logged(lines, LogLevel::Error, "no DataManager"));
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1) << "nothing saved without a ledger";
}

class DailyStateMachineTest : public FlowTest {
protected:
    static GameManagerDaily& States() { return *GameManagerDaily::instance; }
};

// Builds the controllers by hand instead of loading a scene, so that the label and the moment of
// creation are under the test's control. Without a saved count the label shows zero.
TEST_F(DailyStateMachineTest, StreakLabelShowsTheSavedCountShapedEvenOnADuplicate) {
    struct Case {
        bool saved;
        int count;
        std::u16string digits;  // Arabic-Indic, as the shaper writes them
    };
    for (const Case& c : {Case{false, 0, u"\u0660"}, Case{true, 12, u"\u0661\u0662"}}) {
        // The controller of the round before has to be gone. If it still held `instance`, the one
        // made in this round would count as the duplicate and the last check would fail.
        Clean();
        if (c.saved) {
            PlayerPrefs::SetInt(PrefsKeys::kDailyCount, c.count);
        }
        auto* label = World::Current().CreateObject("label")->AddComponent<engine::Text>();
        GameObject* object = World::Current().CreateObject("states");
        // The object stays inactive while the component is added, which holds back its start-up
        // code until `dailyCount` is set. On an active object the controller would start without a
        // label.
        object->SetActive(false);
        auto* states = object->AddComponent<GameManagerDaily>();
        states->dailyCount = label;
        object->SetActive(true);  // created now
        // Read from the right: the number, a space, the day (left to right: the word first).
        std::u16string drawn = label->text();
        std::erase(drawn, RtlText::kMark);
        // For a count of 12 the expected text is the shaped word for day, a space, then U+0661
        // U+0662. The shaper's marks are erased first, so only visible characters are compared.
        EXPECT_EQ(drawn, Fa::faConvertLine(u"روز") + u" " + c.digits) << c.count;

        // The duplicate gets a label of its own, so its text can only come from the duplicate's
        // own start-up. No frame runs in between: the label is written as soon as the object is
        // activated, while `instance` stays with the first controller.
        auto* duplicateLabel =
            World::Current().CreateObject("label2")->AddComponent<engine::Text>();
        GameObject* duplicate = World::Current().CreateObject("states2");
        duplicate->SetActive(false);
        duplicate->AddComponent<GameManagerDaily>()->dailyCount = duplicateLabel;
        duplicate->SetActive(true);
        EXPECT_EQ(duplicateLabel->text(), label->text());
        EXPECT_EQ(GameManagerDaily::instance.get(), states);
    }
}

// The levels mode has to go first. The key is not removed between the two loads, so after a daily
// game HasKey would be true whatever the levels mode did.
TEST_F(DailyStateMachineTest, PlayMarksTheDailyStartedOnlyInTheDailyMode) {
    Load<LevelsMode>(DefaultSetup());
    GameManagerLevels::instance->PlayButtonCallback();
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefsKeys::kIsDailyDone));

    Load<DailyMode>(DefaultSetup());
    States().PlayButtonCallback();
    EXPECT_EQ(States().gameState, GameStateDaily::Game);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kIsDailyDone), 1);
}

// The cases stand around the price: 400 coins leave 0 and 401 leave 1, both with a return to the
// menu. With 399 nothing is taken, the game goes on and the popup opens.
TEST_F(DailyStateMachineTest, Give400CoinsPaysOnlyWithEnoughCoins) {
    struct Case {
        int coins;
        int coinsAfter;
        GameStateDaily stateAfter;
        bool popup;
    };
    for (const Case& c :
         {Case{400, 0, GameStateDaily::Menu, false}, Case{401, 1, GameStateDaily::Menu, false},
          Case{399, 399, GameStateDaily::Game, true}}) {
        Clean();
        PlayerPrefs::SetInt(PrefsKeys::kCoins, c.coins);
        Load<DailyMode>(DefaultSetup());
        GameObject* popup = World::Current().CreateObject("nc");
        popup->SetActive(false);
        States().ncPopUp = popup;
        States().PlayButtonCallback();
        States().Give400Coins();
        EXPECT_EQ(DataManager::instance->coins, c.coinsAfter) << c.coins;
        // Checks the stored value as well as the ledger in memory, so a payment that was never
        // saved would fail here.
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kCoins), c.coinsAfter) << c.coins;
        EXPECT_EQ(States().gameState, c.stateAfter) << c.coins;
        EXPECT_EQ(popup->activeSelf(), c.popup) << c.coins;
    }
}

// Unlike the 400 coin payment this one is not refused when coins are short: 12 becomes 7, while 3
// minus 5 stops at 0, and the player reaches the menu in both cases.
TEST_F(FlowTest, Give5CoinsAndBackReturnsToTheMenuAndNeverGoesBelowZero) {
    for (const auto& [coins, after] : std::vector<std::pair<int, int>>{{12, 7}, {3, 0}}) {
        Clean();
        PlayerPrefs::SetInt(PrefsKeys::kCoins, coins);
        Load<LevelsMode>(DefaultSetup());
        GameManagerLevels::instance->PlayButtonCallback();
        GameManagerLevels::instance->Give5CoinsAndBack();
        EXPECT_EQ(GameManagerLevels::instance->gameState, GameStateLevels::Menu);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kCoins), after) << coins;
    }
}

// Scene changes: register the other scenes as empty ones and watch which one is active.
class SceneFlowTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        for (int index :
             {SceneIndex::Menu, SceneIndex::Levels, SceneIndex::Shop, SceneIndex::Daily}) {
            SceneManager::Register(index, "empty " + std::to_string(index), [](World&) {});
        }
    }
};

TEST_F(SceneFlowTest, LeavingTheLevelsOrDailyModeClearsBothFlagsAndLoadsTheMenu) {
    // The exits are plain function pointers, so the lambdas capture nothing and can only use
    // static members of the fixture, such as Load.
    const std::vector<std::pair<const char*, void (*)()>> exits = {
        {"levels GotoMenu",
         [] {
             Load<LevelsMode>(DefaultSetup());
             GameManagerLevels::instance->GotoMenu();
         }},
        {"daily GotoMenu",
         [] {
             Load<DailyMode>(DefaultSetup());
             GameManagerDaily::instance->GotoMenu();
         }},
        {"daily ChefEscapeOKBtn",
         [] {
             // This way out also costs the streak: the saved 9 has to become 0. The default of -1
             // in the check tells a stored zero from a missing key.
             PlayerPrefs::SetInt(PrefsKeys::kDailyCount, 9);
             Load<DailyMode>(DefaultSetup());
             GameObject* popup = World::Current().CreateObject("sure");
             GameManagerDaily::instance->surePopUp = popup;
             GameManagerDaily::instance->ChefEscapeOKBtn();
             EXPECT_FALSE(popup->activeSelf());
             EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kDailyCount, -1), 0);
         }},
    };
    for (const auto& [name, exit] : exits) {
        // Both flags are raised again in each round, because the exit before has cleared them and
        // the next one would otherwise pass without doing anything. Both are set for either mode,
        // since each exit has to clear the two of them.
        Data::isInLevels = true;
        Data::isInDaily = true;
        exit();
        EXPECT_FALSE(Data::isInLevels) << name;
        EXPECT_FALSE(Data::isInDaily) << name;
        EXPECT_EQ(SceneManager::ActiveBuildIndex(), kTestScene)
            << name << ": the load waits for the frame's end";
        Frame();
        EXPECT_EQ(SceneManager::ActiveBuildIndex(), SceneIndex::Menu) << name;
    }
}

TEST_F(SceneFlowTest, TheLeavePopupOpensAndClosesWithoutLeaving) {
    Load<DailyMode>(DefaultSetup());
    GameObject* popup = World::Current().CreateObject("sure");
    popup->SetActive(false);
    GameManagerDaily::instance->surePopUp = popup;
    GameManagerDaily::instance->ChefEscape();
    EXPECT_TRUE(popup->activeSelf());
    GameManagerDaily::instance->ChefEscapeNoBtn();
    EXPECT_FALSE(popup->activeSelf());
    // Gives a load requested by mistake the frame it needs to show itself; without it the check
    // would pass too early.
    Frame();
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), kTestScene);
}

TEST_F(SceneFlowTest, GoToLevelsShowsTheCloudAndLoadsTheLevelsAfterTwoSeconds) {
    Load<RecordMode>(DefaultSetup());
    GameObject* cloud = World::Current().CreateObject("cloud");
    cloud->SetActive(false);
    GameManager::instance->cloudDovaveruzB4Levels = cloud;
    GameManager::instance->GoToLevels();
    EXPECT_TRUE(cloud->activeSelf());
    // The flag is up at once, about two seconds before the levels scene becomes active.
    EXPECT_TRUE(Data::isInLevels);
    Frames(115);  // about 1.92 s of game time
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), kTestScene);
    // Six more frames make 121, about 2.02 s at 60 frames a second, just past the delay. The two
    // checks together pin the load to between 1.92 s and 2.02 s.
    Frames(6);
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), SceneIndex::Levels);
}

TEST_F(SceneFlowTest, GoToShopLoadsAtTheEndOfTheFrameAndGoToDailyNeedsTheNetworkDate) {
    Load<RecordMode>(DefaultSetup());
    GameManager::instance->GoToDaily();
    // 130 frames are about 2.17 s, longer than the wait of GoToLevels, so a load delayed in the
    // same way would have shown by now.
    Frames(130);
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), kTestScene);
    EXPECT_FALSE(Data::isInDaily);

    // The same controller is still alive because the daily request changed no scene. The shop has
    // no delay, so a single frame is enough.
    GameManager::instance->GoToShop();
    Frame();
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), SceneIndex::Shop);
}

}  // namespace
}  // namespace game::testing
