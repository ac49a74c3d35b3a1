/*
 * Checks where each mode gets its secret word: a random draw from the record list, the LevelTable
 * row of the saved level, or the backend's daily word. Load starts the scene and with it the first
 * choice of a word; later words come from SetNewSecretWord or from a new game after a finished
 * puzzle. The levels tests also follow the aids of a table row, free letters in board row 0 and
 * greyed keys, which have to be applied after the board and keyboard resets or they are wiped.
 * Many checks read the captured log, and TakeCaptured empties it, so each call covers only what
 * was logged since the last one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Utf.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PrefsKeys.h"
#include "game/flow/LevelTable.h"
#include "game/services/BuildSettings.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/ExpectLog.h"

namespace game::testing {
namespace {

using engine::LogLevel;
using engine::PlayerPrefs;

// Reads the file in binary so that line breaks arrive exactly as stored, and from the source
// directory set at build time, so the working directory does not matter. A missing file fails the
// test but still returns an empty text, since gtest's ASSERT macros cannot be used in a function
// that returns a value.
std::u16string ReadSource(const std::string& relativePath) {
    std::ifstream in(std::string(TIRVANDEL_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    EXPECT_TRUE(in.good()) << relativePath;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return engine::Utf::ToUtf16(bytes);
}

// Reads the file once, at first use. That is inside a running test, where a missing file can be
// reported as a failure.
const std::u16string& AcceptedWords() {
    static const std::u16string text = ReadSource("assets/words/accepted.txt");
    return text;
}

// --- record mode -------------------------------------------------------------------------------

TEST_F(FlowTest, RecordListGivesEachOfItsWordsWithOrWithoutAFinalLineBreak) {
    // Each entry is five letters plus CR LF, seven units. The three make 21 units with the final
    // break and 19 without it, and both must count as three words: plain division of 19 by 7 would
    // give 2 and lose the last one.
    const std::vector<std::u16string> words = {u"ستاره", u"کتیبه", u"جانور"};
    for (const std::u16string ending : {u"\r\n", u""}) {
        Clean();
        SceneSetup setup;
        setup.recordWords = words[0] + u"\r\n" + words[1] + u"\r\n" + words[2] + ending;
        Load<RecordMode>(setup);
        WordManager& source = *WordManager::instance;
        EXPECT_EQ(source.WordCount(), 3u);
        EXPECT_EQ(GameManager::instance->gameState, GameState::Menu);
        EXPECT_EQ(source.secretWord.size(), 5u) << "a word is there while the menu shows";

        std::set<std::u16string> drawn;
        // Fixed seeds make the outcome the same in each run, and 64 draws from three words leave
        // next to no chance that one of them never comes up.
        for (std::uint64_t seed = 0; seed < 64; ++seed) {
            engine::Random::InitState(seed);
            source.SetNewSecretWord();
            drawn.insert(source.secretWord);
        }
        EXPECT_EQ(drawn, std::set<std::u16string>(words.begin(), words.end()))
            << "ending with " << ending.size() << " units";
        // A missing break after the last word is a valid list, so it must not be reported as
        // broken.
        EXPECT_FALSE(Logged(engine::Log::TakeCaptured(), LogLevel::Warning, "stride"));
    }
}

// Covers two kinds of bad list. One too short for a single word leaves the secret empty and logs
// an error; one with uneven lines gives a warning and still yields its five-letter lines.
TEST_F(FlowTest, RecordListTooShortOrOffStrideIsLoggedAndNeverReadPastItsEnd) {
    testing_support::ExpectLog expected1(engine::LogLevel::Warning,
                                         "WordManager: the word list breaks the");
    testing_support::ExpectLog expected2(engine::LogLevel::Error, "WordManager:");
    SceneSetup setup;
    setup.recordWords = u"ستا";
    Load<RecordMode>(setup);
    EXPECT_EQ(WordManager::instance->secretWord, u"");
    EXPECT_TRUE(Logged(engine::Log::TakeCaptured(), LogLevel::Error, "word list"));

    // LF only, a longer line and a short one break the stride: only the five-letter lines count.
    Clean();
    // The first line takes six units here, not seven, so stepping by seven would start the second
    // entry one letter into the longer line and draw fragments. The check against the two whole
    // words catches that.
    setup.recordWords = u"ستاره\nابرستارهها\nکتیبه\nستا\n";
    Load<RecordMode>(setup);
    EXPECT_TRUE(Logged(engine::Log::TakeCaptured(), LogLevel::Warning, "stride"));
    const std::set<std::u16string> words = {u"ستاره", u"کتیبه"};
    // The word is checked before the next draw, so the first round judges the one chosen while the
    // scene loaded.
    for (int round = 0; round < 30; ++round) {
        EXPECT_TRUE(words.contains(WordManager::instance->secretWord))
            << engine::Utf::ToUtf8(WordManager::instance->secretWord);
        WordManager::instance->SetNewSecretWord();
    }
}

// Leaving for the menu and coming back is not a finished puzzle, so the word stays. Each Gameover
// sets `shouldReset`, and the next Play draws a word and clears it.
TEST_F(FlowTest, RecordWordIsDrawnAgainOnlyAfterAFinishedPuzzle) {
    SceneSetup setup;
    for (int i = 0; i < 40; ++i) {
        setup.recordWords += std::u16string(LevelTable::Row(i)->word) + u"\r\n";
    }
    Load<RecordMode>(setup);
    WordManager& source = *WordManager::instance;
    GameManager& states = *GameManager::instance;
    const std::u16string first = source.secretWord;
    states.PlayButtonCallback();
    states.BackButtonCallback();
    states.PlayButtonCallback();
    EXPECT_EQ(source.secretWord, first);

    std::set<std::u16string> seen;
    for (int round = 0; round < 8; ++round) {
        // The state is set directly instead of losing a whole game; the word source only listens
        // to the state change.
        states.SetGameState(GameState::Gameover);
        EXPECT_TRUE(source.shouldReset);
        states.PlayButtonCallback();
        EXPECT_FALSE(source.shouldReset);
        seen.insert(source.secretWord);
    }
    // Draws may repeat, so eight different words cannot be demanded. With forty entries, the same
    // word eight times in a row is practically impossible.
    EXPECT_GT(seen.size(), 1u) << "every finished puzzle draws again";
}

// --- levels mode -------------------------------------------------------------------------------

TEST(LevelTable, MatchesTheWordListBuildersLevelWordsAndEveryWordIsAccepted) {
    // Collects the word lines of the list in file order, leaving out blank lines and those that
    // start with #.
    std::vector<std::u16string> listed;
    const std::u16string file = ReadSource("tools/wordlists/level-words.txt");
    std::size_t start = 0;
    while (start < file.size()) {
        std::size_t end = file.find(u'\n', start);
        // A last line without a break runs to the end of the file; `start` then goes past the size
        // and ends the loop.
        end = end == std::u16string::npos ? file.size() : end;
        const std::u16string line = file.substr(start, end - start);
        if (!line.empty() && line[0] != u'#') {
            listed.push_back(line);
        }
        start = end + 1;
    }
    // This has to stop the test on a mismatch, because the loop below indexes `listed` by level.
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(LevelTable::kLevelCount));
    // Rotating through reverse iterators shifts the list one place to the right: A B C becomes C A
    // B, so the last entry moves to index 0.
    std::rotate(listed.rbegin(), listed.rbegin() + 1, listed.rend());  // level 0 is listed last

    // This test has no fixture, so it resets the engine itself, before to start with an empty
    // world and at the end to leave nothing to the next test. IsAcceptedWord needs only the
    // component and its word list, so no scene is loaded.
    engine::Engine::Reset();
    auto* input =
        engine::World::Current().CreateObject("input")->AddComponent<InputManagerLevels>();
    input->textAsset = AcceptedWords();
    for (int level = 0; level < LevelTable::kLevelCount; ++level) {
        const std::u16string word(LevelTable::Row(level)->word);
        EXPECT_EQ(word, listed[static_cast<std::size_t>(level)]) << "level " << level;
        EXPECT_EQ(word.size(), 5u) << "level " << level;
        EXPECT_TRUE(input->IsAcceptedWord(word)) << "level " << level << " could never be solved";
    }
    // Just outside either end Row gives null. The checks in this file dereference its result
    // unchecked and so may pass only levels from 0 to kLevelCount - 1.
    EXPECT_EQ(LevelTable::Row(-1), nullptr);
    EXPECT_EQ(LevelTable::Row(LevelTable::kLevelCount), nullptr);
    engine::Engine::Reset();
}

class LevelsWordTest : public FlowTest {
protected:
    // The level is saved first because the scene reads it while loading. The accepted words are
    // the real list, so the word of any level and ordinary wrong guesses can be submitted.
    // `wordSourceFirst` creates the word source ahead of the board.
    static void LoadLevel(int level, bool wordSourceFirst = false) {
        PlayerPrefs::SetInt(PrefsKeys::kLevel, level);
        SceneSetup setup;
        setup.accepted = AcceptedWords();
        setup.wordSourceFirst = wordSourceFirst;
        Load<LevelsMode>(setup);
    }

    // Tiles of row 0 that show a grey hint letter: each must be the word's letter at its place.
    static int FreeLettersShown() {
        const std::u16string& word = WordManagerLevels::instance->secretWord;
        const WordContainer& row = Row<LevelsMode>(0);
        int shown = 0;
        for (std::size_t i = 0; i < row.letterContainers.size(); ++i) {
            const LetterContainer& tile = *row.letterContainers[i];
            // Empty tiles are passed over because the places of the free letters are not fixed
            // here; CheckAids compares only their number with the table.
            if (!tile.HasLetter()) {
                continue;
            }
            EXPECT_EQ(tile.GetLetter(), word[i]) << "tile " << i;
            EXPECT_EQ(tile.letter->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
            ++shown;
        }
        return shown;
    }

    // Returns the keys in keyboard order, so the result can be compared directly with
    // ExpectedGreyed. Keys judged valid or potential are left out.
    static std::vector<KeyboardKey*> GreyedKeys() {
        std::vector<KeyboardKey*> greyed;
        for (KeyboardKey* key : Keys<LevelsMode>()) {
            if (key->validity == Validity::Invalid) {
                greyed.push_back(key);
            }
        }
        return greyed;
    }

    // What the setter must grey: the first `count` keys, in keyboard order, whose letter is not
    // in the word.
    static std::vector<KeyboardKey*> ExpectedGreyed(int count) {
        // Gives fewer than `count` keys when the letters outside the word run out. It ignores
        // verdicts a key already has, so it fits only a keyboard that was clear before the aids
        // were set.
        const std::u16string& word = WordManagerLevels::instance->secretWord;
        std::vector<KeyboardKey*> expected;
        for (KeyboardKey* key : Keys<LevelsMode>()) {
            if (static_cast<int>(expected.size()) < count &&
                word.find(key->GetLetter()) == std::u16string::npos) {
                expected.push_back(key);
            }
        }
        return expected;
    }

    // Compares the word, the board, the hint manager and the keyboard with one table row. The hint
    // manager has to know as many positions as there are free letters. Call it before anything is
    // typed in row 0, as a player's letter would be counted too.
    static void CheckAids(int level, const char* when) {
        const LevelRow& row = *LevelTable::Row(level);
        EXPECT_EQ(WordManagerLevels::instance->secretWord, row.word) << when;
        EXPECT_EQ(FreeLettersShown(), row.freeLetters) << "level " << level << " " << when;
        EXPECT_EQ(HintManagerLevels::instance->KnownPositionCount(), row.freeLetters) << when;
        EXPECT_EQ(GreyedKeys(), ExpectedGreyed(row.greyedKeys)) << "level " << level << " " << when;
    }
};

// The numbers are written out here because CheckAids takes its expectations from the table itself
// and would accept a wrong row. Levels 4 and 31 share event index 0, and the end of the test
// checks that both send the same id.
TEST_F(LevelsWordTest, EachLevelStartsWithItsWordAidsAndAttributionEvent) {
    struct Case {
        int level;
        int freeLetters;
        int greyedKeys;
        int event;  // index of the attribution event id, -1 for none
    };
    const std::vector<Case> cases = {
        {0, 4, 20, -1}, {1, 3, 15, -1}, {3, 3, 5, -1},   {4, 3, 5, 0},   {5, 3, 0, -1},
        {9, 1, 0, -1},  {10, 1, 0, -1}, {11, 0, 0, -1},  {19, 0, 0, 1},  {31, 0, 0, 0},
        {63, 0, 0, 2},  {127, 0, 0, 3}, {142, 0, 0, -1}, {143, 0, 0, 4},
    };
    std::vector<std::string> sentAtFourAndThirtyOne;
    for (const Case& c : cases) {
        Clean();
        LoadLevel(c.level);
        ASSERT_EQ(LevelTable::Row(c.level)->freeLetters, c.freeLetters) << c.level;
        ASSERT_EQ(LevelTable::Row(c.level)->greyedKeys, c.greyedKeys) << c.level;
        CheckAids(c.level, "at scene start");
        // ExpectedGreyed would quietly shorten its list if the keyboard had too few spare letters,
        // so the full number, such as 20 for level 0, is checked separately.
        if (c.greyedKeys > 0) {
            EXPECT_EQ(GreyedKeys().size(), static_cast<std::size_t>(c.greyedKeys));
        }
        std::vector<std::string> expected;
        if (c.event >= 0) {
            expected.push_back(
                BuildSettings::AttributionEvents()[static_cast<std::size_t>(c.event)]);
        }
        // The whole list is compared, so an event sent twice fails, and so does one sent at a
        // level that should have none.
        EXPECT_EQ(attribution->events(), expected) << "level " << c.level;
        if (c.level == 4 || c.level == 31) {
            sentAtFourAndThirtyOne.insert(sentAtFourAndThirtyOne.end(),
                                          attribution->events().begin(),
                                          attribution->events().end());
        }
    }
    ASSERT_EQ(sentAtFourAndThirtyOne.size(), 2u);
    EXPECT_EQ(sentAtFourAndThirtyOne[0], sentAtFourAndThirtyOne[1]);
}

// Follows the aids through both kinds of restart: a loss plays level 1 again, a win moves on to
// level 2. In both the keyboard is cleared first, and aids set before that would be gone.
TEST_F(LevelsWordTest, AidsGoOnAfterTheBoardAndKeyboardResetOfEveryNewPuzzle) {
    LoadLevel(1);
    GameManagerLevels& states = *GameManagerLevels::instance;
    CheckAids(1, "at scene start");

    // A loss marks the board and the keys; the next Game clears them, then the same level's aids
    // come back.
    states.PlayButtonCallback();
    // Six accepted words that are not the answer of level 1, one for each row, so the last one
    // ends the game.
    for (const std::u16string word : {u"کتیبه", u"جانور", u"آدامس", u"مراسم", u"عصاره", u"محلول"}) {
        ASSERT_TRUE(Submit<LevelsMode>(word));
    }
    ASSERT_EQ(states.gameState, GameStateLevels::Gameover);
    states.PlayButtonCallback();
    CheckAids(1, "after a loss");

    // A win clears the keys at once; Next plays the following level with its own aids.
    ASSERT_TRUE(Submit<LevelsMode>(LevelTable::Row(1)->word));
    ASSERT_EQ(states.gameState, GameStateLevels::LevelComplete);
    EXPECT_TRUE(GreyedKeys().empty());
    states.NextButtonCallback();
    CheckAids(2, "after a win");
    // With the normal creation order the warning about a word source that starts too early must
    // not appear.
    EXPECT_FALSE(Logged(engine::Log::TakeCaptured(), LogLevel::Warning, "starts before"));
}

TEST_F(LevelsWordTest, AWordSourceCreatedBeforeTheBoardIsReportedBecauseItsFreeLettersAreLost) {
    testing_support::ExpectLog expected(
        engine::LogLevel::Warning,
        "WordManagerLevels starts before InputManagerLevels: the board reset will wipe the free "
        "letters; create it after the board and keyboard");
    // Level 0 has four free letters in its row, so none on the board can only mean that they were
    // wiped.
    LoadLevel(0, /*wordSourceFirst=*/true);
    EXPECT_TRUE(
        Logged(engine::Log::TakeCaptured(), LogLevel::Warning, "starts before InputManagerLevels"));
    EXPECT_EQ(FreeLettersShown(), 0) << "the board reset ran after the free letters";
}

// Level 38 has no aids, so the keyboard starts without verdicts. With keys 0 and 2 already judged,
// a request for two greys keys 1 and 3: judged keys neither change nor use up the count.
TEST_F(LevelsWordTest, KeyboardSetterSkipsKeysAlreadyJudgedAndGreysWhatIsLeft) {
    LoadLevel(38);
    WordManagerLevels& source = *WordManagerLevels::instance;
    std::vector<KeyboardKey*> keys = Keys<LevelsMode>();
    keys[0]->SetPotential();
    keys[2]->SetValid();
    source.KeyboardSetter(2);
    const std::vector<KeyboardKey*> greyed = GreyedKeys();
    ASSERT_EQ(greyed.size(), 2u);
    EXPECT_EQ(greyed[0], keys[1]);
    EXPECT_EQ(greyed[1], keys[3]);

    source.KeyboardSetter(100);  // more than there are: all that is left, no word letter
    for (KeyboardKey* key : Keys<LevelsMode>()) {
        const bool inWord = source.secretWord.find(key->GetLetter()) != std::u16string::npos;
        // Keys 0 and 2 keep the verdicts given above and are left out. Keys 1 and 3 are grey from
        // the first call and must stay so.
        if (key != keys[0] && key != keys[2]) {
            EXPECT_EQ(key->validity, inWord ? Validity::None : Validity::Invalid);
        }
    }
}

// The ledger brings 200 down to 143, the last row, while the scene loads. The word source
// therefore sees a valid level, and there is a warning but no error.
TEST_F(LevelsWordTest, ASavedLevelPastTheTablePlaysTheLastLevel) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning,
                                        "DataManager: the saved level 200 is outside 0 to 143");
    LoadLevel(200);
    EXPECT_EQ(DataManager::instance->level, 143);
    EXPECT_EQ(WordManagerLevels::instance->secretWord, LevelTable::Row(143)->word);
    const std::vector<engine::LogEntry> lines = engine::Log::TakeCaptured();
    EXPECT_TRUE(Logged(lines, LogLevel::Warning, "saved level 200"));
    EXPECT_FALSE(Logged(lines, LogLevel::Error, ""));
}

TEST_F(LevelsWordTest, ALevelOutsideTheTableKeepsTheWordAndIsLogged) {
    testing_support::ExpectLog expected(engine::LogLevel::Error,
                                        "WordManagerLevels: level 200 is outside the table");
    LoadLevel(5);
    attribution->Clear();
    const std::u16string word = WordManagerLevels::instance->secretWord;
    // Written straight into the ledger after loading, which goes round the correction made at load
    // time. The word source must then do its own range check before it uses the row, and keep the
    // old word and send no event.
    DataManager::instance->level = 200;  // only a fault could put it there now
    WordManagerLevels::instance->SetNewSecretWord();
    EXPECT_EQ(WordManagerLevels::instance->secretWord, word);
    EXPECT_TRUE(Logged(engine::Log::TakeCaptured(), LogLevel::Error, "outside the table"));
    EXPECT_TRUE(attribution->events().empty());
}

// --- daily mode --------------------------------------------------------------------------------

TEST_F(FlowTest, DailyWordComesFromTheBackendWhenTheSceneOpens) {
    // The word is already there when Load returns, with no extra frame, and exactly one request
    // was made for it.
    SceneSetup setup;
    setup.dailyWord = u"ستاره";
    Load<DailyMode>(setup);
    EXPECT_EQ(WordManagerDaily::instance->secretWord, u"ستاره");
    ASSERT_EQ(http->Requests().size(), 1u);
}

}  // namespace
}  // namespace game::testing
