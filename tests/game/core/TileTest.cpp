#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/WordContainer.h"
#include "tests/game/core/PuzzleFixture.h"
#include "tests/support/ExpectLog.h"

namespace game {
namespace {

using engine::Color;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

class TileTest : public testing::PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        testing::SceneBuild build;
        row = MakeRow();
    }
    WordContainer* row = nullptr;
};

TEST_F(TileTest, RowGathersItsFiveTilesInLayoutOrder) {
    ASSERT_EQ(row->letterContainers.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(row->letterContainers[i]->gameObject().name, "tile" + std::to_string(i));
    }
}

TEST_F(TileTest, CompleteAfterFiveLettersWithTheWordInTypingOrder) {
    row->Initialize();
    Type(*row, u"ABCD");
    EXPECT_FALSE(row->IsComplete());
    row->Add(u'E');
    EXPECT_TRUE(row->IsComplete());
    EXPECT_EQ(row->GetWord(), u"ABCDE");
    EXPECT_EQ(Label(*row, 4).color(), kBlack);
}

TEST_F(TileTest, RemoveLetterClearsTheLastTypedTileOnly) {
    row->Initialize();
    EXPECT_FALSE(row->RemoveLetter()) << "empty row";
    EXPECT_EQ(row->currentLetterIndex, 0);

    Type(*row, u"ABC");
    Background(*row, 2).SetColor(Color{0, 1, 0, 1});
    EXPECT_TRUE(row->RemoveLetter());
    EXPECT_EQ(row->currentLetterIndex, 2);
    EXPECT_EQ(Label(*row, 2).text(), u"");
    EXPECT_EQ(Background(*row, 2).color(), kWhite);
    EXPECT_EQ(Label(*row, 1).text(), u"B");
    EXPECT_FALSE(row->IsComplete());
    EXPECT_EQ(row->GetWord(), u"AB");
}

TEST_F(TileTest, HintLetterAheadOfTypingStaysGreyUntilTypingReachesIt) {
    row->Initialize();
    row->AddAsHint(3, u'X');
    EXPECT_EQ(Label(*row, 3).text(), u"X");
    EXPECT_EQ(Label(*row, 3).color(), kGrey);
    EXPECT_EQ(row->currentLetterIndex, 0) << "a hint is not typed";

    Type(*row, u"ABC");
    EXPECT_EQ(Label(*row, 3).text(), u"X");
    EXPECT_EQ(Label(*row, 3).color(), kGrey);

    row->Add(u'D');
    EXPECT_EQ(Label(*row, 3).text(), u"D");
    EXPECT_EQ(Label(*row, 3).color(), kBlack);
}

TEST_F(TileTest, HintLetterOverATypedLetterBecomesPartOfTheWord) {
    row->Initialize();
    Type(*row, u"ABC");
    row->AddAsHint(1, u'X');
    EXPECT_EQ(Label(*row, 1).color(), kGrey);
    Type(*row, u"DE");
    EXPECT_TRUE(row->IsComplete());
    EXPECT_EQ(row->GetWord(), u"AXCDE");
}

TEST_F(TileTest, LettersBeyondTheRowAndHintsOutsideItAreRefusedWithAWarning) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "WordContainer");
    row->Initialize();
    Type(*row, u"ABCDE");
    engine::Log::TakeCaptured();
    row->Add(u'F');
    row->AddAsHint(5, u'G');
    row->AddAsHint(-1, u'G');
    EXPECT_EQ(row->currentLetterIndex, 5);
    EXPECT_EQ(row->GetWord(), u"ABCDE");
    EXPECT_EQ(engine::Log::TakeCaptured().size(), 3u);
}

struct PaletteCase {
    int wordColor;  // -1: the key is absent
    Color valid;
    Color potential;
    Color invalid;
};

const PaletteCase kPalettes[] = {
    {-1, {0, 1, 0, 1}, Color::Rgb8(255, 235, 4), kGrey},
    {0, {0, 1, 0, 1}, Color::Rgb8(255, 235, 4), kGrey},
    {1, Color::Rgb8(127, 186, 39), Color::Rgb8(244, 152, 25), Color::Rgb8(185, 30, 30)},
    {7, Color::Rgb8(127, 186, 39), Color::Rgb8(244, 152, 25), Color::Rgb8(185, 30, 30)},
};

TEST_F(TileTest, TilesTakeThePaletteThatWordColorSelects) {
    for (const PaletteCase& palette : kPalettes) {
        SCOPED_TRACE("WordColor " + std::to_string(palette.wordColor));
        engine::PlayerPrefs::DeleteAll();
        if (palette.wordColor >= 0) {
            engine::PlayerPrefs::SetInt("WordColor", palette.wordColor);
        }
        row->Initialize();
        Type(*row, u"ABC");
        row->letterContainers[0]->SetValid();
        row->letterContainers[1]->SetPotential();
        row->letterContainers[2]->SetInvalid();
        EXPECT_EQ(Background(*row, 0).color(), palette.valid);
        EXPECT_EQ(Background(*row, 1).color(), palette.potential);
        EXPECT_EQ(Background(*row, 2).color(), palette.invalid);
        EXPECT_EQ(Background(*row, 3).color(), kWhite);
        EXPECT_EQ(Label(*row, 0).color(), kBlack) << "colouring never touches the letter";
    }
}

TEST_F(TileTest, ChangingWordColorLeavesScoredTilesAsTheyWere) {
    row->Initialize();
    Type(*row, u"ABCDE");
    row->letterContainers[0]->SetValid();
    engine::PlayerPrefs::SetInt("WordColor", 1);
    EXPECT_EQ(Background(*row, 0).color(), (Color{0, 1, 0, 1}));
    row->letterContainers[1]->SetValid();
    EXPECT_EQ(Background(*row, 1).color(), Color::Rgb8(127, 186, 39));
}

}  // namespace
}  // namespace game
