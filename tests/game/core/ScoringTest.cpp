/*
 * Scores guesses against secret words through a real WordContainer row and reads the verdicts back
 * from the tile colours. A guess is typed into the row, Colorize paints the tiles, and the indices
 * of exact matches are appended to the list held by a HintManager. Verdicts then turns the
 * background colours into a string such as "PIVII", which is compared with the expected one. The
 * last tests call the static helpers of WordContainer directly, without a row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/WordContainer.h"
#include "game/economy/HintManager.h"
#include "scenes/RecordTutorial.h"
#include "tests/game/core/PuzzleFixture.h"
#include "tests/support/ExpectLog.h"

namespace game {
namespace {

using engine::Color;

// Normal palette.
Color Expected(char verdict) {
    // An unlisted character falls through to white. Verdicts passes just V, P and I, so a white
    // tile matches none of them.
    switch (verdict) {
        case 'V':
            return {0, 1, 0, 1};
        case 'P':
            return Color::Rgb8(255, 235, 4);
        case 'I':
            return {0.5f, 0.5f, 0.5f, 1};
    }
    return {1, 1, 1, 1};
}

// Builds a fresh row and hint list for each test. The log expectation is a member, so it is
// already in place when SetUp creates the HintManager and stays until the test object is
// destroyed.
class ScoringTest : public testing::PuzzleTest {
protected:
    // The hint controller here only collects places: it has no keyboard.
    testing_support::ExpectLog noKeyboard_{engine::LogLevel::Warning,
                                           "record hints: no keyboard set",
                                           testing_support::Times::AnyNumber};

    void SetUp() override {
        PuzzleTest::SetUp();
        testing::SceneBuild build;
        row = MakeRow();
        record = engine::World::Current().CreateObject("hints")->AddComponent<HintManager>();
    }

    // The verdicts of the row, tile 0 first, as V, P, I.
    std::string Verdicts() const {
        // A tile whose colour fits no verdict is written as '?', so an unpainted tile makes the
        // comparison fail with its position visible.
        std::string verdicts;
        for (int i = 0; i < 5; ++i) {
            const Color color = Background(*row, i).color();
            char verdict = '?';
            for (char candidate : {'V', 'P', 'I'}) {
                if (color == Expected(candidate)) {
                    verdict = candidate;
                }
            }
            verdicts += verdict;
        }
        return verdicts;
    }

    // Initialize comes first because one row serves many cases and must be empty before typing.
    // The index list is not cleared here, so callers that check it across several guesses clear it
    // themselves.
    void Score(std::u16string_view secret, std::u16string_view guess) {
        row->Initialize();
        Type(*row, guess);
        row->Colorize(secret, &record->letterHintGivenIndices);
    }

    WordContainer* row = nullptr;
    HintManager* record = nullptr;
};

struct ScoringCase {
    std::u16string_view secret;
    std::u16string_view guess;
    const char* tiles;
    std::vector<int> indices;
};

// Tiles and indices are listed from tile 0. For secret ABCDE and guess DEXDE, the first D and E
// start as potential while the later D and E are exact. The correction clears one candidate, the E
// at tile 1, so the D at tile 0 stays P and the result is PIIVV.
const ScoringCase kCases[] = {
    {u"ABCDE", u"ABCDE", "VVVVV", {0, 1, 2, 3, 4}},
    {u"BCADE", u"AXAYZ", "IIVII", {2}},  // the only A was taken early; the second pass clears it
    {u"BAADE", u"AXAYZ", "PIVII", {2}},  // A repeats in the secret: tile 0 stays P
    {u"ABCDE", u"AAXYZ", "VIIII", {0}},
    {u"ABCDE", u"DEXDE", "PIIVV", {3, 4}},  // only the last candidate (E) is corrected
    {u"BACAD", u"AAQAQ", "PVIVI", {1, 3}},
    {u"AABCD", u"XAAAY", "IVPII", {1}},
    {u"ABCDA", u"AABBA", "VPPIV", {0, 4}},
    {u"BCDEA", u"AAXYZ", "PIIII", {}},
    // The same letters in Persian: the rule compares code units, nothing else.
    {u"مدارس", u"رسدام", "PPPPP", {}},
    {u"جانور", u"جاروب", "VVPVI", {0, 1, 3}},
};

TEST_F(ScoringTest, PaintsEveryTileAndRecordsThePlacesFound) {
    for (const ScoringCase& c : kCases) {
        SCOPED_TRACE(std::string("case with tiles ") + c.tiles);
        // Colorize appends, so places from the previous case would otherwise remain in front of
        // this one's.
        record->letterHintGivenIndices.clear();
        Score(c.secret, c.guess);
        EXPECT_EQ(Verdicts(), c.tiles);
        EXPECT_EQ(record->letterHintGivenIndices, c.indices);
        EXPECT_EQ(row->GetWord(), c.guess) << "scoring leaves the letters";
    }
}

// The record mode's tutorial pictures rows; they must read as the game would score them.
TEST_F(ScoringTest, TheRecordTutorialsPicturedRowsAreScoredAsTheGameScoresThem) {
    for (const auto& sample : scenes::RecordTutorial::Samples()) {
        std::string pictured;
        for (Validity v : sample.verdicts) {
            pictured += v == Validity::Valid ? 'V' : v == Validity::Potential ? 'P' : 'I';
        }
        SCOPED_TRACE("pictured " + pictured);
        Score(sample.secret, sample.guess);
        EXPECT_EQ(Verdicts(), pictured);
    }
}

TEST_F(ScoringTest, ScoringTheSameRowAgainAppendsItsPlacesAgain) {
    Score(u"ABCDE", u"AXCYZ");
    row->Colorize(u"ABCDE", &record->letterHintGivenIndices);
    // A and C match at 0 and 2, and the second call adds the same pair without looking for
    // duplicates.
    EXPECT_EQ(record->letterHintGivenIndices, (std::vector<int>{0, 2, 0, 2}));
}

TEST_F(ScoringTest, WithoutAHintListThePlacesAreOnlyPainted) {
    row->Initialize();
    Type(*row, u"AXXXE");
    row->Colorize(u"ABCDE", nullptr);
    EXPECT_EQ(Verdicts(), "VIIIV");
    EXPECT_TRUE(record->letterHintGivenIndices.empty());
}

TEST_F(ScoringTest, ShortSecretWordScoresWhatItHasAndLogsAnError) {
    testing_support::ExpectLog expected(engine::LogLevel::Error, "WordContainer: secret word");
    Score(u"ABC", u"ABXCZ");
    // A and B match in place. C sits at tile 3, beyond the end of the three-letter secret, but
    // still occurs in it, so it is potential; X and Z are not in it.
    EXPECT_EQ(Verdicts(), "VVIPI");
    EXPECT_EQ(record->letterHintGivenIndices, (std::vector<int>{0, 1}));
    EXPECT_TRUE(LoggedAt(engine::Log::TakeCaptured(), engine::LogLevel::Error, "shorter"));
}

TEST(ScoringHelpers, FindSameElementsListsEachExtraOccurrence) {
    struct Case {
        std::u16string_view letters;
        std::u16string_view repeated;
    };
    // The first occurrence of a letter is not reported, later ones are, in reading order. In AABBA
    // the second A, the second B and the third A give ABA.
    const Case cases[] = {
        {u"ABACA", u"AA"}, {u"ABCDE", u""}, {u"AABBA", u"ABA"}, {u"", u""}, {u"BAADE", u"A"},
    };
    for (const Case& c : cases) {
        const std::vector<char16_t> repeated =
            WordContainer::FindSameElements({c.letters.begin(), c.letters.end()});
        EXPECT_EQ(std::u16string(repeated.begin(), repeated.end()), c.repeated);
    }
}

TEST(ScoringHelpers, FindMatchingTakesTheLastPotentialPairThatAlsoHasAValidCopy) {
    const std::vector<CharIntPair> poten{{u'D', 0}, {u'E', 1}, {u'Q', 2}};
    const std::vector<CharIntPair> valid{{u'E', 4}, {u'D', 3}};
    // D and E both have a valid copy and Q has none. E comes last among the potential pairs, so
    // the answer is its tile 1, not the 4 from the valid list. With no match the result is -1.
    EXPECT_EQ(WordContainer::FindMatchingInts(poten, valid), 1);
    EXPECT_EQ(WordContainer::FindMatchingChars(poten, valid), u'E');
    EXPECT_EQ(WordContainer::FindMatchingInts(poten, {{u'X', 0}}), -1);
    EXPECT_EQ(WordContainer::FindMatchingInts({}, valid), -1);
}

}  // namespace
}  // namespace game
