/*
 * Checks which panels and numbers the UI controller shows as the game state changes, in each of
 * three modes. The fixture resets the engine and stored data, then registers a scene whose builder
 * wires up a state machine, a word source, a data keeper and the panel controller. Tests write
 * prefs, load the scene, change state through the state machine and read the result from canvas
 * groups and label texts, so the link between the managers is exercised too. The managers are
 * reached through static instances, so a test must load before using them. Without fade times set,
 * changes land at once; with them, frames must be ticked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/net/FakeHttpBackend.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PicturePrefetch.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/DataManager.h"
#include "game/core/Fa.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/GameManagerLevels.h"
#include "game/flow/UIManager.h"
#include "game/flow/UIManagerDaily.h"
#include "game/flow/UIManagerLevels.h"
#include "game/flow/WordManager.h"
#include "game/flow/WordManagerDaily.h"
#include "game/flow/WordManagerLevels.h"

namespace game {
namespace {

using engine::CanvasGroup;
using engine::GameObject;
using engine::Text;
using engine::World;

constexpr int kPanelsScene = 70;
const std::u16string kWord = u"ستاره";

// The word source of each mode, made to hold kWord.
template <class Mode>
struct WordSource;
template <>
struct WordSource<RecordMode> {
    // With a single line in the list, kWord is the one word there is to draw, so the end-panel
    // tests know what to expect.
    static void Add(World& world) {
        world.CreateObject("WordManager")->AddComponent<WordManager>()->wordsText = kWord + u"\r\n";
    }
};
template <>
struct WordSource<LevelsMode> {
    // Level 38's word is kWord, and the row gives no free letters or greyed keys.
    static void Add(World& world) {
        // Written before the component exists, so the level is in place whenever the component
        // reads it. It is written on each load, which keeps repeated loads in one test on the same
        // row.
        engine::PlayerPrefs::SetInt("level", 38);
        // No keyboard: nothing to grey on this row.
        world.CreateObject("WordManagerLevels")->AddComponent<WordManagerLevels>()->keyboard =
            world.CreateObject("keyboard");
    }
};
template <>
struct WordSource<DailyMode> {
    static void Add(World& world) {
        world.CreateObject("WordManagerDaily")->AddComponent<WordManagerDaily>()->secretWord =
            kWord;
    }
};

// These are object names as well as keys of the builder's map. Their order matters: ShownPanels
// reports in it, so expected lists must follow it, as in {"menuCG", "gameoverCG"}.
const char* const kPanels[] = {"menuCG", "gameCG", "levelCompleteCG", "gameoverCG", "settingsCG"};

// A scene with the mode's state machine, word source, score keeper and panel controller, and
// five panels with every label the controller fills.
template <class Mode>
struct PanelsScene {
    using Traits = ModeTraits<Mode>;
    // Build is registered as a plain function taking just the world, so a test passes this choice
    // through a static. Each mode's instantiation has its own copy, and it outlives the test that
    // sets it.
    static inline bool settingsShownAtStart = false;

    static void Build(World& world) {
        world.CreateObject("DataManager")->AddComponent<DataManager>();
        auto* states =
            world.CreateObject("GameManager")->AddComponent<typename Traits::GameManager>();
        // The branch is discarded for the other modes, so their GameManager types need no
        // dailyCount member to compile.
        if constexpr (std::is_same_v<Mode, DailyMode>) {
            states->dailyCount = world.CreateObject("dailyCount")->AddComponent<engine::Text>();
        }
        WordSource<Mode>::Add(world);
        std::map<std::string, CanvasGroup*> panels;
        for (const char* name : kPanels) {
            panels[name] = world.CreateObject(name)->AddComponent<CanvasGroup>();
        }
        // A new CanvasGroup starts fully shown, so hiding takes all three settings. The other four
        // panels are left shown on purpose: it is the controller that has to hide what does not
        // belong to the menu.
        if (!settingsShownAtStart) {
            panels["settingsCG"]->SetAlpha(0);
            panels["settingsCG"]->SetInteractable(false);
            panels["settingsCG"]->SetBlocksRaycasts(false);
        }
        // The label's object name is what LabelText searches the whole world for, so names must
        // stay unique across panels.
        auto label = [&](const char* panel, const char* name) {
            return world.CreateObject(name, &panels[panel]->gameObject())->AddComponent<Text>();
        };
        // The references are filled in after AddComponent returns, so the controller can rely on
        // them only in work that runs later than its own creation.
        auto* ui = world.CreateObject("UIManager")->AddComponent<typename Traits::UIManager>();
        ui->menuCG = panels["menuCG"];
        ui->gameCG = panels["gameCG"];
        ui->levelCompleteCG = panels["levelCompleteCG"];
        ui->gameoverCG = panels["gameoverCG"];
        ui->settingsCG = panels["settingsCG"];
        ui->menuCoins = label("menuCG", "menuCoins");
        ui->menuBestScore = label("menuCG", "menuBestScore");
        ui->gameCoins = label("gameCG", "gameCoins");
        ui->gameScore = label("gameCG", "gameScore");
        ui->levelCompleteCoins = label("levelCompleteCG", "levelCompleteCoins");
        ui->levelCompleteSecretWord = label("levelCompleteCG", "levelCompleteSecretWord");
        ui->levelCompleteScore = label("levelCompleteCG", "levelCompleteScore");
        ui->levelCompleteBestScore = label("levelCompleteCG", "levelCompleteBestScore");
        ui->gameoverCoins = label("gameoverCG", "gameoverCoins");
        ui->gameoverSecretWord = label("gameoverCG", "gameoverSecretWord");
        ui->gameoverBestScore = label("gameoverCG", "gameoverBestScore");
    }
};

// Decimal digits are ASCII, so widening them char by char is exact. The expected text comes from
// the same converter as the labels, so these comparisons check which number is shown; the glyphs
// themselves are pinned by the literal for 250 in the start test.
std::u16string Shaped(int number) {
    const std::string digits = std::to_string(number);
    return Fa::faConvert(std::u16string(digits.begin(), digits.end()));
}

// The mode tags are only declared; gtest needs complete types to name its cases.
template <class M>
struct ModeTag {
    using Mode = M;
};

// The base is a dependent type inside a typed test, so test bodies must reach members through
// this-> and types or constants through TestFixture.
template <class Tag>
class PanelsTest : public ::testing::Test {
protected:
    using Mode = typename Tag::Mode;
    using Traits = ModeTraits<Mode>;
    using State = typename Traits::State;
    // Record mode alone leaves an end panel up when going to the menu: Gameover then Menu shows
    // both menuCG and gameoverCG there, but menuCG alone in the other modes.
    static constexpr bool kMenuKeepsEndPanels = std::is_same_v<Mode, RecordMode>;

    void SetUp() override {
        engine::Engine::Reset();
        // Held replies never arrive: the daily word stays the one the scene sets.
        auto http = std::make_shared<engine::FakeHttpBackend>();
        http->SetDelivery(engine::FakeHttpBackend::Delivery::Held);
        engine::Http::SetBackend(http);
        engine::PlayerPrefs::SetBackend(nullptr);
        Data::Reset();
        engine::Log::TakeCaptured();
        // The start test turns this on and does not turn it back, so without this line the setting
        // would leak into later tests of the same mode.
        PanelsScene<Mode>::settingsShownAtStart = false;
        engine::SceneManager::Register(kPanelsScene, "panels", PanelsScene<Mode>::Build);
    }
    void TearDown() override {
        engine::Engine::Reset();
        // Keeps the held backend from staying installed after the test that needed it.
        engine::Http::SetBackend(nullptr);
    }

    // Can be called repeatedly in one test to begin again from the menu. Prefs that the start
    // reads must be written before it, while controller settings and panel pointers must be taken
    // after it, since the build makes new objects. One frame runs so that tests see the scene
    // after its first update.
    void Load() {
        engine::SceneManager::LoadSceneNow(kPanelsScene);
        engine::Engine::Tick(1.0 / 60);
    }
    typename Traits::UIManager& ui() { return *Traits::UIManager::instance; }
    // Runs whole frames at 60 per second. Rounding keeps floating-point error from dropping a
    // frame: 0.95 gives 57 frames, 0.05 gives 3, and 0 runs none.
    void Seconds(double seconds) {
        for (long i = 0; i < std::lround(seconds * 60); ++i) {
            engine::Engine::Tick(1.0 / 60);
        }
    }
    DataManager& data() { return *DataManager::instance; }
    // Goes through the state machine, not the controller, so a panel changes only if the state
    // machine passes the new state on.
    void Set(State state) { Traits::GameManager::instance->SetGameState(state); }

    CanvasGroup* Panel(const std::string& name) {
        return World::Current().FindObject(name)->template GetComponent<CanvasGroup>();
    }
    std::u16string LabelText(const std::string& name) {
        return World::Current().FindObject(name)->template GetComponent<Text>()->text();
    }
    // The panels shown, checking that shown and hidden are exactly the two states of the table
    // and that no panel is ever deactivated.
    std::vector<std::string> ShownPanels() {
        std::vector<std::string> shown;
        for (const char* name : kPanels) {
            CanvasGroup* cg = Panel(name);
            EXPECT_TRUE(cg->gameObject().activeSelf()) << name << " was deactivated";
            // The comparisons are exact, so call this only once fades have settled. A panel at
            // alpha 0.5 fails as half shown, and so does the board while it is visible but lets
            // touches through.
            const bool on = cg->alpha() == 1 && cg->interactable() && cg->blocksRaycasts();
            const bool off = cg->alpha() == 0 && !cg->interactable() && !cg->blocksRaycasts();
            EXPECT_TRUE(on || off) << name << " is half shown";
            if (on) {
                shown.push_back(name);
            }
        }
        return shown;
    }
};

using Modes = ::testing::Types<ModeTag<RecordMode>, ModeTag<LevelsMode>, ModeTag<DailyMode>>;
TYPED_TEST_SUITE(PanelsTest, Modes);

TYPED_TEST(PanelsTest, StartShowsOnlyTheMenuWithItsNumbersAndLeavesSettingsAsBuilt) {
    engine::PlayerPrefs::SetInt("coins", 250);
    engine::PlayerPrefs::SetInt("bestScore", 17);
    this->Load();
    EXPECT_EQ(this->ShownPanels(), std::vector<std::string>{"menuCG"});
    EXPECT_EQ(this->LabelText("menuCoins"), u"\u0662\u0665\u0660");
    EXPECT_EQ(this->LabelText("menuBestScore"), Shaped(17));

    // The first load showed that hidden settings stay hidden; this one leaves the panel shown, and
    // it must still be listed. Together they show that the start does not write to it either way.
    PanelsScene<typename TypeParam::Mode>::settingsShownAtStart = true;
    this->Load();
    EXPECT_EQ(this->ShownPanels(), (std::vector<std::string>{"menuCG", "settingsCG"}));
}

TYPED_TEST(PanelsTest, TheMenuAsksAheadForWhatTheGameScreenDraws) {
    using State = typename TestFixture::State;
    // The labels asked for, by name, in order.
    auto askedLabels = [] {
        std::vector<std::string> names;
        // Taking empties the queue, so each call reports just the requests made since the previous
        // one. Requests without a text are skipped.
        while (auto request = engine::PicturePrefetch::Take()) {
            if (request->text) {
                names.push_back(request->text->gameObject().name());
            }
        }
        return names;
    };
    const std::vector<std::string> gameLabels{"gameCoins", "gameScore"};
    this->Load();
    EXPECT_EQ(askedLabels(), gameLabels);
    this->Set(State::Game);
    EXPECT_EQ(askedLabels(), std::vector<std::string>{}) << "the game screen is on show";
    this->Set(State::Menu);
    EXPECT_EQ(askedLabels(), gameLabels) << "back on the menu";
}

TYPED_TEST(PanelsTest, EachStateShowsItsPanel) {
    using State = typename TestFixture::State;
    const bool keeps = TestFixture::kMenuKeepsEndPanels;
    struct Case {
        std::vector<State> states;
        std::vector<std::string> shown;
    };
    // Each list is a path from a fresh load, checked with no frame in between, so these changes
    // must be complete when SetGameState returns. Idle and the value 9 leave the game panel as it
    // was: a state with no panel of its own must not hide the current one.
    const std::vector<Case> cases = {
        {{State::Game}, {"gameCG"}},
        {{State::Game, State::LevelComplete}, {"levelCompleteCG"}},
        {{State::Game, State::Gameover}, {"gameoverCG"}},
        {{State::Game, State::LevelComplete, State::Game}, {"gameCG"}},
        {{State::Game, State::Gameover, State::Game}, {"gameCG"}},
        {{State::Game, State::Menu}, {"menuCG"}},
        {{State::Game, State::Gameover, State::Menu},
         keeps ? std::vector<std::string>{"menuCG", "gameoverCG"}
               : std::vector<std::string>{"menuCG"}},
        {{State::Game, State::LevelComplete, State::Menu},
         keeps ? std::vector<std::string>{"menuCG", "levelCompleteCG"}
               : std::vector<std::string>{"menuCG"}},
        {{State::Game, State::Idle}, {"gameCG"}},
        {{State::Game, static_cast<State>(9)}, {"gameCG"}},
    };
    for (const Case& c : cases) {
        this->Load();
        std::string trail;
        for (State state : c.states) {
            this->Set(state);
            // Also runs for the value 9, so GameStateName must return a usable string for it too.
            trail += std::string(GameStateName(static_cast<int>(state))) + " ";
        }
        EXPECT_EQ(this->ShownPanels(), c.shown) << "after " << trail;
    }
}

// With the scene's fades: every change of state, given time, ends where it ends at once.
TYPED_TEST(PanelsTest, FadedChangesEndWhereImmediateOnesDo) {
    using State = typename TestFixture::State;
    const bool keeps = TestFixture::kMenuKeepsEndPanels;
    struct Case {
        std::vector<State> states;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {{State::Game, State::LevelComplete}, {"levelCompleteCG"}},
        {{State::Game, State::Gameover, State::Game}, {"gameCG"}},
        {{State::Game, State::Menu}, {"menuCG"}},
        {{State::Game, State::Gameover, State::Menu},
         keeps ? std::vector<std::string>{"menuCG", "gameoverCG"}
               : std::vector<std::string>{"menuCG"}},
    };
    for (const Case& c : cases) {
        // An end panel needs 1 s of delay plus 0.2 s of fade, so 2 s settles each change. At 0.05
        // s the next change comes 3 frames in, before the end panel has begun to show; record mode
        // must still finish with gameoverCG up beside the menu.
        for (const double between : {2.0, 0.05}) {  // settled, or changed again mid-fade
            this->Load();
            // Set after the load because they belong to the controller just built.
            this->ui().panelFadeSeconds = 0.2f;
            this->ui().endPanelDelay = 1;
            std::string trail;
            for (State state : c.states) {
                this->Set(state);
                this->Seconds(between);
                trail += std::string(GameStateName(static_cast<int>(state))) + " ";
            }
            this->Seconds(2);
            EXPECT_EQ(this->ShownPanels(), c.shown) << "after " << trail << "every " << between;
        }
    }
}

TYPED_TEST(PanelsTest, TheEndPanelComesAfterItsDelayOverTheGamePanelAndAnswersOnceItShows) {
    using State = typename TestFixture::State;
    this->Load();
    this->ui().panelFadeSeconds = 0.2f;
    this->ui().endPanelDelay = 1;
    this->Set(State::Game);
    // Lets the 0.2 s change from menu to game finish, so the board is at rest before the end
    // panel's timing starts.
    this->Seconds(0.5);
    CanvasGroup* end = this->Panel("levelCompleteCG");
    CanvasGroup* game = this->Panel("gameCG");
    this->Set(State::LevelComplete);
    // Filled at once, out of sight and reach; the board stays in view, drawn as it was, but a
    // touch goes through it.
    EXPECT_EQ(this->LabelText("levelCompleteSecretWord"), Fa::faConvert(kWord));
    // The waits add up: the first pass checks the moment of the change, the second is 57 frames
    // in, 3 short of the 60-frame delay.
    for (const double at : {0.0, 0.95}) {
        this->Seconds(at);
        EXPECT_EQ(end->alpha(), 0) << at;
        EXPECT_FALSE(end->interactable() || end->blocksRaycasts()) << at;
        EXPECT_EQ(game->alpha(), 1) << at;
        EXPECT_TRUE(game->interactable()) << at;
        EXPECT_FALSE(game->blocksRaycasts()) << at;
    }
    // Half way through its fade: it answers touches; the board is still under it.
    this->Seconds(0.15);
    EXPECT_GT(end->alpha(), 0.2f);
    EXPECT_LT(end->alpha(), 0.9f);
    EXPECT_TRUE(end->interactable() && end->blocksRaycasts());
    EXPECT_EQ(game->alpha(), 1);
    // Covered, the board goes.
    this->Seconds(0.2);
    EXPECT_EQ(this->ShownPanels(), std::vector<std::string>{"levelCompleteCG"});
    EXPECT_EQ(end->gameObject().transform().localScale(), (engine::Vec3{1, 1, 1}));

    // The next puzzle: the board is there at once under the win panel, which fades out.
    this->Set(State::Game);
    // No frame has run since the change. The board must take touches right away, and the fading
    // win panel must stop blocking them although it is still visible.
    EXPECT_EQ(game->alpha(), 1);
    EXPECT_TRUE(game->interactable() && game->blocksRaycasts());
    EXPECT_FALSE(end->blocksRaycasts());
    this->Seconds(0.1);
    EXPECT_GT(end->alpha(), 0);
    EXPECT_LT(end->alpha(), 1);
    this->Seconds(0.2);
    EXPECT_EQ(this->ShownPanels(), std::vector<std::string>{"gameCG"});
}

TYPED_TEST(PanelsTest, StateChangesNeverTouchTheSettingsPanel) {
    using State = typename TestFixture::State;
    this->Load();
    // The walk enters each of the main states with settings open, including the menu straight
    // after a win. The part after HideSettings checks the reverse, that a state change does not
    // bring the panel back.
    this->ui().ShowSettings();
    for (State state : {State::Game, State::LevelComplete, State::Menu, State::Gameover}) {
        this->Set(state);
        EXPECT_EQ(this->Panel("settingsCG")->alpha(), 1) << GameStateName(static_cast<int>(state));
    }
    this->ui().HideSettings();
    this->Set(State::Game);
    EXPECT_EQ(this->Panel("settingsCG")->alpha(), 0);
    EXPECT_FALSE(this->Panel("settingsCG")->blocksRaycasts());
}

TYPED_TEST(PanelsTest, EndPanelsShowTheShapedWordAndTheNumbersOfTheMoment) {
    using State = typename TestFixture::State;
    engine::PlayerPrefs::SetInt("coins", 40);
    engine::PlayerPrefs::SetInt("score", 3);
    engine::PlayerPrefs::SetInt("bestScore", 12);
    this->Load();
    this->Set(State::Game);
    EXPECT_EQ(this->LabelText("gameCoins"), Shaped(40));
    EXPECT_EQ(this->LabelText("gameScore"), Shaped(3));

    // 3 + 2 gives the 5 expected below. It stays under the best score of 12, so that label must
    // not move.
    this->data().IncreaseScore(2);
    this->Set(State::LevelComplete);
    EXPECT_EQ(this->LabelText("levelCompleteSecretWord"), Fa::faConvert(kWord));
    // The check above would also pass if faConvert returned its input unchanged; this one rules
    // that out.
    EXPECT_NE(this->LabelText("levelCompleteSecretWord"), kWord) << "the word is shaped";
    EXPECT_EQ(this->LabelText("levelCompleteScore"), Shaped(5));
    EXPECT_EQ(this->LabelText("levelCompleteBestScore"), Shaped(12));
    EXPECT_EQ(this->LabelText("levelCompleteCoins"), Shaped(40));

    // A loss has already reset the score; the game-over panel shows the word and best score.
    this->data().ResetScore();
    this->Set(State::Gameover);
    EXPECT_EQ(this->LabelText("gameoverSecretWord"), Fa::faConvert(kWord));
    EXPECT_EQ(this->LabelText("gameoverBestScore"), Shaped(12));
    this->Set(State::Game);
    EXPECT_EQ(this->LabelText("gameScore"), Shaped(0));
}

TYPED_TEST(PanelsTest, CoinChangesRefreshAllFourCoinLabelsButScoresWaitForTheirPanel) {
    using State = typename TestFixture::State;
    this->Load();
    this->Set(State::Game);
    // No coins pref is written here, so the expected 70 also fixes the starting balance at 100.
    // Three of the four labels sit on hidden panels and must be refreshed all the same.
    this->data().RemoveCoins(30);  // a hint bought while the game panel is up
    for (const char* label : {"menuCoins", "gameCoins", "levelCompleteCoins", "gameoverCoins"}) {
        EXPECT_EQ(this->LabelText(label), Shaped(70)) << label;
    }
    this->data().IncreaseScore(4);
    EXPECT_EQ(this->LabelText("gameScore"), Shaped(0)) << "no event for score changes";
    // Entering Game while already in Game must still refill the labels. If SetGameState skipped
    // repeated states, the score would stay at 0.
    this->Set(State::Game);
    EXPECT_EQ(this->LabelText("gameScore"), Shaped(4));
}

}  // namespace
}  // namespace game
