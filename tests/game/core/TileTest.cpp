/*
 * Follows the tiles of one row through typing, deleting, hints and colouring. Typed letters go to
 * the tile at currentLetterIndex and move it forward, while a hint writes to a given tile and
 * leaves the index alone. Tile colours come from the palette that the "WordColor" preference and
 * TilePalette select, so the palette tests set it before painting. ValidityMark adds a dot or ring
 * to painted tiles under the contrast scheme, and the tests let a frame pass before reading it.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/TilePalette.h"
#include "game/core/ValidityMark.h"
#include "game/core/WordContainer.h"
#include "tests/game/core/PuzzleFixture.h"
#include "tests/support/ExpectLog.h"

namespace game {
namespace {

using engine::Color;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
// Serves two purposes: the text colour of a hint letter and the background of an invalid tile in
// the normal and contrast palettes.
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Gives each test its own five-tile row. The SceneBuild lasts until SetUp returns, so the row
// wakes with its tiles already under it.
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
        // MakeRow names the tiles by creation order, so the names reveal whether the row kept that
        // order.
        EXPECT_EQ(row->letterContainers[i]->gameObject().name(), "tile" + std::to_string(i));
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
    // Deleting from an empty row reports false and must not push the index below 0.
    EXPECT_EQ(row->currentLetterIndex, 0);

    Type(*row, u"ABC");
    // Painted by hand, so the white expected below shows that removal resets the background as
    // well as the letter.
    Background(*row, 2).SetColor(Color{0, 1, 0, 1});
    EXPECT_TRUE(row->RemoveLetter());
    // The index names the next tile to fill: it was 3 after ABC, and deleting C makes tile 2 the
    // next one again.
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

    // Three letters fill tiles 0 to 2 and bring the index to 3, the hinted tile, without writing
    // to it. The next Add replaces the hint's letter and its grey colour.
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
    // The hint at tile 1 left the index at 3, so D and E land on tiles 3 and 4 and the word reads
    // AXCDE.
    Type(*row, u"DE");
    EXPECT_TRUE(row->IsComplete());
    EXPECT_EQ(row->GetWord(), u"AXCDE");
}

TEST_F(TileTest, LettersBeyondTheRowAndHintsOutsideItAreRefusedWithAWarning) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "WordContainer");
    row->Initialize();
    Type(*row, u"ABCDE");
    // Empties the captured log, so the count at the end covers just the three refused calls: one
    // letter too many, and hints at 5 and -1.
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

// An absent key gives the same colours as 0, and 7 gives the same as 1, so a value outside the
// usual pair still selects a palette.
const PaletteCase kPalettes[] = {
    {-1, {0, 1, 0, 1}, Color::Rgb8(255, 235, 4), kGrey},
    {0, {0, 1, 0, 1}, Color::Rgb8(255, 235, 4), kGrey},
    {1, Color::Rgb8(127, 186, 39), Color::Rgb8(244, 152, 25), Color::Rgb8(185, 30, 30)},
    {7, Color::Rgb8(127, 186, 39), Color::Rgb8(244, 152, 25), Color::Rgb8(185, 30, 30)},
};

TEST_F(TileTest, TilesTakeThePaletteThatWordColorSelects) {
    for (const PaletteCase& palette : kPalettes) {
        SCOPED_TRACE("WordColor " + std::to_string(palette.wordColor));
        // Removes the value left by the previous case; without this an absent key could not be
        // told from an old one.
        engine::PlayerPrefs::DeleteAll();
        if (palette.wordColor >= 0) {
            engine::PlayerPrefs::SetInt("WordColor", palette.wordColor);
        }
        // Also returns the tiles coloured by the previous case to white, which the check of tile 3
        // relies on.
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
    // A tile takes its colour at the moment it is scored. Tile 0 keeps the old green after the
    // switch, while tile 1, scored afterwards, gets the new one.
    engine::PlayerPrefs::SetInt("WordColor", 1);
    EXPECT_EQ(Background(*row, 0).color(), (Color{0, 1, 0, 1}));
    row->letterContainers[1]->SetValid();
    EXPECT_EQ(Background(*row, 1).color(), Color::Rgb8(127, 186, 39));
}

TEST_F(TileTest, TheHighContrastSchemeGivesScoredTilesTheirShapeAsWellAsTheirColour) {
    const engine::SpritePtr dot = engine::Sprite::Get("pictures/mark_dot.svg");
    const engine::SpritePtr ring = engine::Sprite::Get("pictures/mark_ring.svg");
    std::vector<ValidityMark*> marks;
    for (const auto& tile : row->letterContainers) {
        // The mark is a child object of the tile, so it can be switched on and off without
        // touching the tile that carries the ValidityMark.
        engine::GameObject* mark =
            engine::World::Current().CreateObject("mark", &tile->gameObject());
        mark->SetActive(false);
        auto* follower = tile->gameObject().AddComponent<ValidityMark>();
        follower->surface = tile->letterContainer;
        follower->mark = mark->AddComponent<engine::Image>();
        follower->dotSprite = dot;
        follower->ringSprite = ring;
        marks.push_back(follower);
    }
    struct Case {
        TilePalette::Scheme scheme;
        Color valid, potential, invalid;
        bool marked;
        int wordColor;  // what "WordColor" holds after the choice
    };
    // The order matters, since each choice starts from the preferences left by the one before.
    // Normal sets "WordColor" to 0, Alternative sets it to 1, and the final Contrast must still
    // find that 1.
    const Case cases[] = {
        {TilePalette::Scheme::Contrast, Color::Rgb8(245, 121, 58), Color::Rgb8(133, 192, 249),
         kGrey, true, 1},
        {TilePalette::Scheme::Normal, {0, 1, 0, 1}, Color::Rgb8(255, 235, 4), kGrey, false, 0},
        {TilePalette::Scheme::Alternative, Color::Rgb8(127, 186, 39), Color::Rgb8(244, 152, 25),
         Color::Rgb8(185, 30, 30), false, 1},
        {TilePalette::Scheme::Contrast, Color::Rgb8(245, 121, 58), Color::Rgb8(133, 192, 249),
         kGrey, true, 1},
    };
    // The contrast scheme keeps the palette chosen before it.
    engine::PlayerPrefs::SetInt("WordColor", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scheme));
        TilePalette::Choose(c.scheme);
        EXPECT_EQ(TilePalette::Current(), c.scheme);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("WordColor", -1), c.wordColor);
        row->Initialize();
        Type(*row, u"ABCD");
        row->letterContainers[0]->SetValid();
        row->letterContainers[1]->SetPotential();
        row->letterContainers[2]->SetInvalid();
        // Gives the marks a frame to catch up with the new tile colours before they are read.
        Frame();
        EXPECT_EQ(Background(*row, 0).color(), c.valid);
        EXPECT_EQ(Background(*row, 1).color(), c.potential);
        EXPECT_EQ(Background(*row, 2).color(), c.invalid);
        // Even under contrast an invalid tile has no mark. Tile 3 is typed but not scored and tile
        // 4 is empty, so neither may show one.
        const Validity want[] = {c.marked ? Validity::Valid : Validity::None,
                                 c.marked ? Validity::Potential : Validity::None, Validity::None,
                                 Validity::None, Validity::None};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE("tile " + std::to_string(i));
            EXPECT_EQ(marks[i]->shown(), want[i]);
            EXPECT_EQ(marks[i]->mark->gameObject().activeSelf(), want[i] != Validity::None);
        }
        if (c.marked) {
            EXPECT_EQ(marks[0]->mark->sprite(), dot);
            EXPECT_EQ(marks[1]->mark->sprite(), ring);
        }
        // A fresh row has no marks.
        row->Initialize();
        Frame();
        for (ValidityMark* mark : marks) {
            EXPECT_EQ(mark->shown(), Validity::None);
        }
    }
}

}  // namespace
}  // namespace game
