/*
 * Tests the letter and keyboard hints of the record, levels and daily modes on scenes built in
 * code. ModeScene holds one mode's objects, with their types picked through ModeTraits, and
 * HintTest::Build wires them in one order for each mode, so the same helpers and test bodies can
 * serve several modes. Tests type guesses through the key buttons, ask for hints, and read the
 * outcome from the coins, the list of known places, the validity of the keys and a five-digit
 * string of open popups. A fresh scene starts with 100 coins, which the price sums rely on. A test
 * that builds several scenes calls Clean between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/InputManager.h"
#include "game/core/InputManagerDaily.h"
#include "game/core/InputManagerLevels.h"
#include "game/core/KeyboardColorizer.h"
#include "game/core/KeyboardColorizerDaily.h"
#include "game/core/KeyboardColorizerLevels.h"
#include "game/economy/HintManager.h"
#include "game/economy/HintManagerDaily.h"
#include "game/economy/HintManagerLevels.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/GameManagerLevels.h"
#include "game/flow/WordManager.h"
#include "game/flow/WordManagerDaily.h"
#include "game/flow/WordManagerLevels.h"
#include "tests/game/core/PuzzleFixture.h"
#include "tests/support/ExpectLog.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Five different letters, so each letter stands for exactly one place: A is 0 and E is 4.
constexpr std::u16string_view kSecret = u"ABCDE";
// Letters of the secret word and seven absent ones.
constexpr std::u16string_view kKeyLetters = u"ABCDEFGHQXYZ";
// The word list given to the input manager, with CR LF after each word. The words the tests guess,
// AXYZQ and AQXYZ, are in it; a test that guesses another word has to add it here.
constexpr std::u16string_view kAccepted = u"ABCDE\r\nAXYZQ\r\nAQXYZ\r\nFGHQX\r\n";
// The two prices differ so that the balance tells which hint was paid: from 100 coins a letter
// hint leaves 90, a keyboard hint 95, and both leave 85.
constexpr int kLetterPrice = 10;
constexpr int kKeyboardPrice = 5;
// A level without free letters or greyed keys.
constexpr int kPlainLevel = 20;

// One mode's scene as the game builds it: the family in the order the real scenes create it.
template <class Mode>
struct ModeScene {
    using Traits = ModeTraits<Mode>;

    // The pointers refer to objects of the current world. The struct frees nothing, and a scene
    // must not be used after the next Clean.
    DataManager* data = nullptr;
    typename Traits::GameManager* gameManager = nullptr;
    typename Traits::InputManager* input = nullptr;
    typename Traits::KeyboardColorizer* colorizer = nullptr;
    typename Traits::HintManager* hints = nullptr;
    typename Traits::WordManager* words = nullptr;
    std::vector<WordContainer*> rows;
    std::vector<KeyboardKey*> keys;
    GameObject* popupKB = nullptr;
    GameObject* popupLetter = nullptr;
    GameObject* popupNC = nullptr;
    GameObject* popupShop = nullptr;
    GameObject* popupAllHints = nullptr;
    engine::Text* keyboardPriceText = nullptr;
    engine::Text* letterPriceText = nullptr;

    // This order also fixes the digits of Shown, so changing it changes the meaning of each
    // expected string: "00100" says that popupNC alone is up.
    std::vector<GameObject*> Popups() const {
        return {popupKB, popupLetter, popupNC, popupShop, popupAllHints};
    }
    // Which popups are up, in the order KB, Letter, NC, Shop, AllHints, as 1/0.
    std::string Shown() const {
        std::string shown;
        for (GameObject* popup : Popups()) {
            shown += popup->activeSelf() ? '1' : '0';
        }
        return shown;
    }
    // Works because the keys are made in the order of kKeyLetters: F is at index 5 there and is
    // keys[5]. For a letter without a key, find returns npos and at() throws instead of handing
    // back a wrong key.
    KeyboardKey& Key(char16_t letter) const { return *keys.at(kKeyLetters.find(letter)); }
    // Asks the input manager on each call, because an accepted guess moves on to the next row; a
    // reference kept across a guess would be to the old row.
    WordContainer& CurrentRow() const { return *input->GetCurrentWordContainer(); }
    // Returns the hint manager's own list, not a copy, so tests can assign to it to set up a
    // round. A place may be in it more than once, so its size is not the number of places known.
    std::vector<std::int32_t>& Known() const { return hints->letterHintGivenIndices; }
};

class HintTest : public testing::PuzzleTest {
protected:
    // Creates one mode's scene, using if constexpr for the parts that differ between modes. Saved
    // values the scene should start from, such as the level, must be in the prefs before the call.
    template <class Mode>
    ModeScene<Mode> Build() {
        using Traits = ModeTraits<Mode>;
        ModeScene<Mode> scene;
        auto& world = engine::World::Current();
        {
            // The block ends this build before Frame runs below, so the first frame meets a scene
            // that is complete and fully wired.
            testing::SceneBuild build;
            scene.data = world.CreateObject("data")->AddComponent<DataManager>();
            scene.gameManager =
                world.CreateObject("state")->template AddComponent<typename Traits::GameManager>();
            if constexpr (std::is_same_v<Mode, DailyMode>) {
                scene.gameManager->dailyCount =
                    world.CreateObject("dailyCount")->AddComponent<engine::Text>();
            }
            GameObject* board = world.CreateObject("board");
            for (int i = 0; i < 3; ++i) {
                // Three rows are enough for the tests: after at most two guesses there is still an
                // empty row for hints to write on.
                scene.rows.push_back(MakeRow("row" + std::to_string(i), board));
            }
            scene.input =
                world.CreateObject("input")->template AddComponent<typename Traits::InputManager>();
            scene.input->textAsset = std::u16string(kAccepted);
            for (WordContainer* row : scene.rows) {
                scene.input->wordContainers.emplace_back(row);
            }
            GameObject* keyboard = world.CreateObject("keyboard");
            scene.keys = MakeKeys(keyboard, kKeyLetters);
            scene.colorizer = keyboard->AddComponent<typename Traits::KeyboardColorizer>();
            scene.input->keyboardColorizer = scene.colorizer;

            // Each entry holds the address of a field in scene, so the loop can fill the five
            // fields and hide the popups in one go. Shown therefore starts at "00000".
            for (auto [slot, name] : {std::pair{&scene.popupKB, "popupKB"},
                                      {&scene.popupLetter, "popupLetter"},
                                      {&scene.popupNC, "popupNC"},
                                      {&scene.popupShop, "popupShop"},
                                      {&scene.popupAllHints, "popupAllHints"}}) {
                *slot = world.CreateObject(name);
                (*slot)->SetActive(false);
            }
            scene.keyboardPriceText =
                world.CreateObject("keyboardPrice")->AddComponent<engine::Text>();
            scene.letterPriceText = world.CreateObject("letterPrice")->AddComponent<engine::Text>();

            auto* hints =
                world.CreateObject("hints")->template AddComponent<typename Traits::HintManager>();
            hints->popupKB = scene.popupKB;
            hints->popupLetter = scene.popupLetter;
            hints->popupNC = scene.popupNC;
            hints->popupShop = scene.popupShop;
            hints->popupAllHints = scene.popupAllHints;
            hints->keyboard = keyboard;
            hints->keyboardPriceText = scene.keyboardPriceText;
            hints->letterPriceText = scene.letterPriceText;
            hints->keyboardHintPrice = kKeyboardPrice;
            hints->letterHintPrice = kLetterPrice;
            scene.hints = hints;

            auto* words =
                world.CreateObject("words")->template AddComponent<typename Traits::WordManager>();
            // The secret word takes a different way in each mode. Record gets a list with this
            // single word, so it can pick no other; daily gets the word itself; levels gets the
            // keyboard here and its word later, in BuildLevels.
            if constexpr (std::is_same_v<Mode, RecordMode>) {
                words->wordsText = std::u16string(kSecret);
            } else if constexpr (std::is_same_v<Mode, LevelsMode>) {
                words->keyboard = keyboard;
            } else {
                words->secretWord = std::u16string(kSecret);
            }
            scene.words = words;
        }
        // After this frame the word manager has its word and the price labels are filled in, which
        // tests check straight after Build.
        Frame();
        return scene;
    }

    // The levels scene at a level without aids, playing the test's secret word.
    ModeScene<LevelsMode> BuildLevels(int level = kPlainLevel) {
        // Must be stored before Build, because the scene sets itself up for the stored level as it
        // starts.
        PlayerPrefs::SetInt("level", level);
        ModeScene<LevelsMode> scene = Build<LevelsMode>();
        // Replaced after Build, since the start of the level sets a word of its own. Other levels
        // keep that word, because the free letters on their board are taken from it.
        if (level == kPlainLevel) {
            scene.words->secretWord = std::u16string(kSecret);
        }
        return scene;
    }

    // Any mode's scene playing the test's secret word, past the levels without keyboard hints.
    template <class Mode>
    ModeScene<Mode> BuildPlaying() {
        if constexpr (std::is_same_v<Mode, LevelsMode>) {
            return BuildLevels();
        } else {
            return Build<Mode>();
        }
    }

    // Presses the real key buttons, so the letters go through the input manager as a player's
    // would, and then submits the row. The guess needs five letters that have keys, and it should
    // be a word of kAccepted.
    template <class Mode>
    static void Guess(const ModeScene<Mode>& scene, std::u16string_view guess) {
        for (char16_t letter : guess) {
            scene.Key(letter).template GetComponent<engine::Button>()->Press();
        }
        scene.input->CheckWord();
    }

    // Advances in quarter seconds and rounds up to a whole tick: 2.25 takes nine ticks, and so
    // would 2.1. A quarter is exact in binary, so the sum does not drift.
    static void WaitSeconds(double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.25) {
            engine::Engine::Tick(0.25);
        }
    }
};

// --- letter hint ---------------------------------------------------------------------------

TEST_F(HintTest, LetterHintsRevealOnlyUnknownPlacesThenStopAtFiveKnown) {
    auto scene = Build<RecordMode>();
    ASSERT_EQ(scene.words->secretWord, kSecret);
    // Both guesses have A in place 0 and each one records it, so the list holds two entries for a
    // single known place. They also use up two rows, which makes rows[2] the current one.
    Guess(scene, u"AXYZQ");
    Guess(scene, u"AQXYZ");
    EXPECT_EQ(scene.Known(), (std::vector<std::int32_t>{0, 0})) << "A in place twice";
    WordContainer& row = scene.CurrentRow();
    ASSERT_EQ(&row, scene.rows[2]);

    std::set<std::int32_t> revealed;
    // Places 1 to 4 are still unknown, so four hints must reveal exactly these, in whatever order
    // they come.
    for (int i = 0; i < 4; ++i) {
        scene.hints->LetterHint();
        // A hint appends the place it revealed, so the newest one is at the back.
        const std::int32_t place = scene.Known().back();
        EXPECT_NE(place, 0) << "guessed in place already";
        EXPECT_TRUE(revealed.insert(place).second) << "revealed twice: " << place;
        EXPECT_EQ(Label(row, place).text(), std::u16string(1, kSecret[place]));
        // Grey sets a hint letter apart from one the player typed.
        EXPECT_EQ(Label(row, place).color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    }
    EXPECT_EQ(revealed, (std::set<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(row.currentLetterIndex, 0) << "hint letters are not typed";
    EXPECT_EQ(scene.data->coins, 100 - 4 * kLetterPrice);
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 100 - 4 * kLetterPrice);

    // Five places known: the notice shows, even for a player too poor to pay.
    scene.data->coins = 0;
    // Empties the captured log, so the check below sees just the lines of this press.
    engine::Log::TakeCaptured();
    scene.hints->LetterHint();
    EXPECT_TRUE(LoggedAt(engine::Log::TakeCaptured(), engine::LogLevel::Debug, "All Hints"));
    EXPECT_EQ(scene.Shown(), "00001");
    // Two entries from the guesses and four from the hints. The list had already reached five
    // entries after the third hint, yet the fourth was still given, so the limit has to count
    // different places and not entries.
    EXPECT_EQ(scene.Known().size(), 6u);
    EXPECT_EQ(scene.data->coins, 0);
    WaitSeconds(2.25);
    EXPECT_EQ(scene.Shown(), "00000") << "the notice goes after 2 s";
}

TEST_F(HintTest, WithOneUnknownPlaceTheLetterHintAlwaysRevealsIt) {
    auto scene = Build<RecordMode>();
    // Each set leaves one place open: 2, 0, 0 and 4. The third has six entries but four different
    // places, so a count of entries would wrongly take it as complete.
    const std::vector<std::vector<std::int32_t>> knownSets = {
        {0, 1, 3, 4}, {4, 3, 2, 1}, {1, 1, 2, 2, 3, 4}, {0, 1, 2, 3}};
    for (const auto& known : knownSets) {
        // Works out the open place from the set itself, independently of the hint code that is
        // being tested.
        const std::vector<std::int32_t> hidden = [&] {
            std::vector<std::int32_t> all{0, 1, 2, 3, 4};
            std::erase_if(all,
                          [&](int p) { return std::count(known.begin(), known.end(), p) > 0; });
            return all;
        }();
        ASSERT_EQ(hidden.size(), 1u);
        // Repeated so that a pick that lands on the open place by luck, now and then, would not
        // pass.
        for (int attempt = 0; attempt < 10; ++attempt) {
            // Put back before each attempt, because the hint adds the revealed place and would
            // leave nothing open.
            scene.Known() = known;
            scene.hints->LetterHintOKButton();
            EXPECT_EQ(scene.Known().back(), hidden[0]);
        }
    }
}

// Both confirm buttons, the paid and the free one, must stop before they touch anything. The
// letter popup is opened first and has to stay open, which shows that they return before the step
// that would close it.
TEST_F(HintTest, LetterHintConfirmedWhenNothingIsLeftChangesNothing) {
    auto scene = BuildLevels();
    scene.Known() = {0, 1, 2, 3, 4};
    scene.popupLetter->SetActive(true);
    scene.hints->LetterHintOKButton();
    scene.hints->LetterHintOKButtonNoCoin();
    EXPECT_EQ(scene.Known().size(), 5u);
    EXPECT_EQ(scene.data->coins, 100);
    EXPECT_EQ(scene.CurrentRow().GetWord(), u"");
    EXPECT_EQ(scene.Shown(), "01000");
}

TEST_F(HintTest, ShortCoinsShowTheNotEnoughCoinsPopupAndChangeNothingElse) {
    struct Case {
        const char* hint;
        int coins;
        bool given;
    };
    // Each price is tried one coin short and exact: 9 and 4 coins are refused, while 10 and 5 are
    // enough and leave 0.
    const Case cases[] = {
        {"letter", kLetterPrice - 1, false},
        {"letter", kLetterPrice, true},
        {"keyboard", kKeyboardPrice - 1, false},
        {"keyboard", kKeyboardPrice, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hint) + " hint with " + std::to_string(c.coins) + " coins");
        // A hint given in an earlier case would still be in the scene, so each case starts from a
        // new one.
        Clean();
        auto scene = Build<RecordMode>();
        scene.data->coins = c.coins;
        const bool letter = std::string(c.hint) == "letter";
        letter ? scene.hints->LetterHint() : scene.hints->KeyboardHint();
        const int price = letter ? kLetterPrice : kKeyboardPrice;
        EXPECT_EQ(scene.data->coins, c.given ? c.coins - price : c.coins);
        EXPECT_EQ(scene.Shown(), c.given ? "00000" : "00100");
        if (letter) {
            EXPECT_EQ(scene.Known().size(), c.given ? 1u : 0u);
        } else {
            // The colorizer's effect is read from the keys themselves: a paid keyboard hint greys
            // one key, a refused one none.
            const auto greyed =
                std::count_if(scene.keys.begin(), scene.keys.end(),
                              [](KeyboardKey* k) { return k->validity == Validity::Invalid; });
            EXPECT_EQ(greyed, c.given ? 1 : 0);
        }
    }
}

// --- keyboard hint -------------------------------------------------------------------------

TEST_F(HintTest, KeyboardHintsGreyOnlyUntouchedKeysOfAbsentLetters) {
    auto scene = Build<RecordMode>();
    Guess(scene, u"AXYZQ");  // A in place; X, Y, Z, Q shown absent
    // The guess has touched A, X, Y, Z and Q, which leaves seven of the twelve keys, B to H. Of
    // these F, G and H are not in the word, so exactly three hints can be given.
    std::set<char16_t> greyed;
    for (int i = 0; i < 3; ++i) {
        // The states are copied before the hint because it does not report which key it chose;
        // comparing key by key finds the change.
        const auto before = [&] {
            std::vector<Validity> v;
            for (KeyboardKey* key : scene.keys) {
                v.push_back(key->validity);
            }
            return v;
        }();
        scene.hints->KeyboardHint();
        int changed = 0;
        for (std::size_t k = 0; k < scene.keys.size(); ++k) {
            if (scene.keys[k]->validity != before[k]) {
                ++changed;
                EXPECT_EQ(before[k], Validity::None);
                EXPECT_EQ(scene.keys[k]->validity, Validity::Invalid);
                greyed.insert(scene.keys[k]->GetLetter());
            }
        }
        EXPECT_EQ(changed, 1);
    }
    EXPECT_EQ(greyed, (std::set<char16_t>{u'F', u'G', u'H'}));
    EXPECT_EQ(scene.data->coins, 100 - 3 * kKeyboardPrice);
    // A is left out because the guess has already marked its key. B, C, D and E must look
    // untouched, since greying one would mislead the player.
    for (char16_t letter : kSecret.substr(1)) {
        EXPECT_EQ(scene.Key(letter).validity, Validity::None);
    }

    // Every untouched key now has a letter of the word.
    scene.data->coins = 0;
    scene.hints->KeyboardHint();
    EXPECT_EQ(scene.Shown(), "00001") << "no coin check when nothing is left";
    EXPECT_EQ(scene.data->coins, 0);
}

TEST_F(HintTest, LevelsKeyboardHintIsBlockedOnTheFirstTwoLevels) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Clean();
        auto scene = BuildLevels(level);
        // Levels 0 and 1 answer with the no-more-hints notice and leave the tutorial flag unset,
        // so the explanation can still come later. Level 2 opens the explanation and stores the
        // flag. Neither costs coins.
        const bool blocked = level < 2;
        const int coins = scene.data->coins;
        scene.hints->KeyboardHint();
        EXPECT_EQ(scene.Shown(), blocked ? "00001" : "10000");
        EXPECT_EQ(PlayerPrefs::HasKey("KeyboardHintTutorial"), !blocked);
        EXPECT_EQ(scene.data->coins, coins);
    }
}

// --- explanation popups --------------------------------------------------------------------

template <class Mode>
class ExplanationTest : public HintTest {};

// Ties a mode to the prefs keys of its two explanations. Levels and daily use different keys, so
// an explanation seen in one mode is still shown in the other.
struct LevelsKeys {
    using Mode = LevelsMode;
    static constexpr const char* letter = "LetterHintTutorial";
    static constexpr const char* keyboard = "KeyboardHintTutorial";
};
struct DailyKeys {
    using Mode = DailyMode;
    static constexpr const char* letter = "LetterHintTutorialDaily";
    static constexpr const char* keyboard = "KeyboardHintTutorialDaily";
};
using ExplainedModes = ::testing::Types<LevelsKeys, DailyKeys>;
// The record mode is not in the list because it gives hints without explaining them; a test of its
// own covers that.
TYPED_TEST_SUITE(ExplanationTest, ExplainedModes);

TYPED_TEST(ExplanationTest, FirstLetterHintExplainsAndGivesOnlyOnConfirm) {
    using Mode = typename TypeParam::Mode;
    auto scene = this->template BuildPlaying<Mode>();
    // Three other popups are opened first to show that the explanation closes them: "10110"
    // becomes "01000".
    scene.popupKB->SetActive(true);
    scene.popupNC->SetActive(true);
    scene.popupShop->SetActive(true);

    scene.hints->LetterHint();
    EXPECT_EQ(scene.Shown(), "01000");
    EXPECT_EQ(PlayerPrefs::GetInt(TypeParam::letter, 0), 1) << "stored before the player answers";
    EXPECT_TRUE(scene.Known().empty());
    EXPECT_EQ(scene.data->coins, 100);

    // The confirm button is where the hint is given and paid, so the balance drops here and not at
    // the first press.
    scene.hints->LetterHintOKButton();
    EXPECT_EQ(scene.Known().size(), 1u);
    EXPECT_EQ(scene.data->coins, 100 - kLetterPrice);
    EXPECT_EQ(scene.Shown(), "00000");

    scene.hints->LetterHint();
    EXPECT_EQ(scene.Known().size(), 2u) << "the second one is given at once";
    EXPECT_EQ(scene.Shown(), "00000");
    // The letter explanation must not mark the keyboard one as seen; each has its own flag.
    EXPECT_FALSE(PlayerPrefs::HasKey(TypeParam::keyboard));
}

TYPED_TEST(ExplanationTest, FirstKeyboardHintExplainsEvenWithoutCoinsThenAsksForCoins) {
    using Mode = typename TypeParam::Mode;
    auto scene = this->template BuildPlaying<Mode>();
    // With no coins at all the explanation still opens, so it comes before the coin check, which
    // waits for the confirm.
    scene.data->coins = 0;
    scene.popupLetter->SetActive(true);

    scene.hints->KeyboardHint();
    EXPECT_EQ(scene.Shown(), "10000");
    EXPECT_EQ(PlayerPrefs::GetInt(TypeParam::keyboard, 0), 1);

    scene.hints->KeyboarHintOKButton();
    EXPECT_EQ(scene.Shown(), "10100") << "not enough coins, the explanation stays";
    for (KeyboardKey* key : scene.keys) {
        EXPECT_EQ(key->validity, Validity::None);
    }

    scene.data->coins = 100;
    // Closes the explanation and the coin notice together. The flag was stored at the first press,
    // so the next press pays at once and leaves 95.
    scene.hints->HintPopupClose();
    scene.hints->KeyboardHint();
    EXPECT_EQ(scene.data->coins, 100 - kKeyboardPrice);
    EXPECT_EQ(scene.Shown(), "00000");
}

TEST_F(HintTest, RecordModeGivesBothHintsWithoutExplanations) {
    auto scene = Build<RecordMode>();
    scene.hints->LetterHint();
    scene.hints->KeyboardHint();
    EXPECT_EQ(scene.Known().size(), 1u);
    EXPECT_EQ(scene.data->coins, 100 - kLetterPrice - kKeyboardPrice);
    EXPECT_EQ(scene.Shown(), "00000");
    // Covers the keys of the other two modes as well: a hint in record mode must not use up their
    // explanations.
    for (const char* key : {"LetterHintTutorial", "KeyboardHintTutorial", "LetterHintTutorialDaily",
                            "KeyboardHintTutorialDaily"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    }
}

TEST_F(HintTest, PopupButtonsShowAndHideTheirPopups) {
    auto scene = Build<DailyMode>();
    // Starting from "11111" shows which popups each button closes and which it leaves. ShopPopup
    // takes down the first three and keeps the shop and the notice; the back button then closes
    // just the shop.
    for (GameObject* popup : scene.Popups()) {
        popup->SetActive(true);
    }
    scene.hints->ShopPopup();
    EXPECT_EQ(scene.Shown(), "00011");
    scene.hints->BackButtonShopPopup();
    EXPECT_EQ(scene.Shown(), "00001");
    for (GameObject* popup : scene.Popups()) {
        popup->SetActive(true);
    }
    scene.hints->HintPopupClose();
    EXPECT_EQ(scene.Shown(), "00001") << "the no-more-hints notice goes on its own";
}

TEST_F(HintTest, PriceLabelsShowShapedPricesFromTheStart) {
    auto scene = Build<RecordMode>();
    // The labels hold Arabic-Indic digits: U+0665 is 5, and U+0661 U+0660 is 10. They are read
    // right after the build, before any hint is asked for.
    EXPECT_EQ(scene.keyboardPriceText->text(), u"\u0665");
    EXPECT_EQ(scene.letterPriceText->text(), u"\u0661\u0660");
}

// --- resets of the known places ------------------------------------------------------------

struct ResetCase {
    // Kept as a plain number so that one table can serve modes with different state enums;
    // CheckResets casts it to the enum of the mode.
    int state;
    std::vector<std::int32_t> after;          // the list once the state is entered
    std::vector<std::int32_t> afterNextGame;  // and after the Game that follows
};

template <class Mode>
void CheckResets(ModeScene<Mode>& scene, const std::vector<ResetCase>& cases) {
    using State = typename ModeTraits<Mode>::State;
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(GameStateName(c.state));
        // The cases share one scene, so the list and the flag are set again each time, and no case
        // depends on the one before it.
        scene.Known() = {1, 3};
        scene.hints->shouldReset = false;
        scene.gameManager->SetGameState(static_cast<State>(c.state));
        EXPECT_EQ(scene.Known(), c.after);
        scene.gameManager->SetGameState(State::Game);
        EXPECT_EQ(scene.Known(), c.afterNextGame);
        // A reset still pending after Game would wipe the known places at some later start, in the
        // middle of a puzzle.
        EXPECT_FALSE(scene.hints->shouldReset);
    }
}

// The same two places CheckResets puts in, so this value means that the list was left alone.
const std::vector<std::int32_t> kKept{1, 3};
const std::vector<std::int32_t> kEmpty{};

TEST_F(HintTest, RecordModeForgetsKnownPlacesOnlyWhenANewRoundStarts) {
    auto scene = Build<RecordMode>();
    // Back to the menu and Play again continues the same puzzle, so the known places stay.
    CheckResets(scene, {{0, kKept, kKept},
                        {1, kKept, kKept},
                        {2, kKept, kEmpty},
                        {3, kKept, kEmpty},
                        {4, kKept, kKept}});

    // A finished round, then the menu: the list goes when the next round starts.
    scene.Known() = {1, 3};
    // The reset has to outlast a stop in the menu: the list is still whole there and is emptied on
    // entering Game.
    scene.gameManager->SetGameState(GameState::Gameover);
    scene.gameManager->SetGameState(GameState::Menu);
    EXPECT_EQ(scene.Known(), kKept);
    scene.gameManager->SetGameState(GameState::Game);
    EXPECT_EQ(scene.Known(), kEmpty);
}

TEST_F(HintTest, LevelsAndDailyForgetKnownPlacesAsTheRoundEnds) {
    // States 2 and 3 empty the list at once, where the record mode waits for the next Game. The
    // other three states leave it as it was.
    const std::vector<ResetCase> cases = {{0, kKept, kKept},
                                          {1, kKept, kKept},
                                          {2, kEmpty, kEmpty},
                                          {3, kEmpty, kEmpty},
                                          {4, kKept, kKept}};
    {
        SCOPED_TRACE("levels");
        // Uses the plain level because entering Game on a level with free letters would add
        // places, and the expected empty lists would no longer hold.
        auto scene = BuildLevels();
        CheckResets(scene, cases);
    }
    Clean();
    {
        SCOPED_TRACE("daily");
        auto scene = Build<DailyMode>();
        CheckResets(scene, cases);
    }
}

TEST_F(HintTest, NextLevelStartsKnowingOnlyItsOwnFreeLetters) {
    auto scene = BuildLevels(5);  // three free letters
    // Counts different places, so that a free letter given twice in the same place shows up as a
    // smaller number than the size of the list.
    auto distinct = [&] {
        return std::set<std::int32_t>(scene.Known().begin(), scene.Known().end()).size();
    };
    EXPECT_EQ(scene.Known().size(), 3u);
    EXPECT_EQ(distinct(), 3u);
    EXPECT_EQ(scene.data->coins, 100) << "free letters cost nothing";

    scene.gameManager->SetGameState(GameStateLevels::Gameover);
    EXPECT_TRUE(scene.Known().empty());
    scene.gameManager->SetGameState(GameStateLevels::Game);
    // The list was emptied at Gameover, so a count of 3 means the new round added its own free
    // letters; leftovers would have made it 6.
    EXPECT_EQ(scene.Known().size(), 3u);
    EXPECT_EQ(distinct(), 3u);
    WordContainer& row = scene.CurrentRow();
    for (std::int32_t place : scene.Known()) {
        // Compared with the word in play now and on the row that is now current, both read after
        // the new round has begun.
        EXPECT_EQ(Label(row, place).text(), std::u16string(1, scene.words->secretWord[place]));
    }
}

// --- missing parts of a scene ----------------------------------------------------------------

TEST_F(HintTest, HintsWithoutTheirModeSiblingsLogAndChangeNothing) {
    // Both expectations are set up before the scene is built, so they cover the warning given at
    // its start as well as the errors from the presses.
    testing_support::ExpectLog expected1(
        engine::LogLevel::Warning, "levels hints: no keyboard set; the keyboard hint has no keys");
    // Gives just the beginning of the message, so that the errors of both hints can match it.
    testing_support::ExpectLog expected2(engine::LogLevel::Error, "levels hints: the");
    HintManagerLevels* hints = nullptr;
    {
        // The scene has coins and the hint manager but no game, input, colorizer or word manager,
        // so each hint must find its partners missing and give up.
        testing::SceneBuild build;
        engine::World::Current().CreateObject("data")->AddComponent<DataManager>();
        hints = engine::World::Current().CreateObject("hints")->AddComponent<HintManagerLevels>();
    }
    Frame();
    // Drops what was logged during the start, so the count below covers the two presses alone, one
    // error for each.
    engine::Log::TakeCaptured();
    hints->LetterHintOKButton();
    hints->KeyboarHintOKButton();
    const auto lines = engine::Log::TakeCaptured();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const engine::LogEntry& l) { return l.level == engine::LogLevel::Error; }),
        2);
    EXPECT_TRUE(hints->letterHintGivenIndices.empty());
    // No payment may be taken for a hint that could not be given.
    EXPECT_EQ(DataManager::instance->coins, 100);
}

}  // namespace
}  // namespace game
