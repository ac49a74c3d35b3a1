/*
 * Drives BoardMotion through game time and checks what tiles and keys show against what they
 * already hold. A test types letters, starts a motion and then scores or empties the row, so the
 * verdict or the word changes at once while the drawing lags behind. `Until` steps frames to a
 * moment counted from a time taken before the motion began. The order matters: Reveal comes before
 * Colorize and the key verdicts, and Shake comes before the letters are removed.
 */
#include "game/core/BoardMotion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/TilePalette.h"
#include "tests/game/core/PuzzleFixture.h"

namespace game::testing {
namespace {

using engine::Color;

class BoardMotionTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        {
            SceneBuild build;
            engine::GameObject* board = engine::World::Current().CreateObject("board");
            motion = board->AddComponent<BoardMotion>();
            row = MakeRow("row", board);
            second = MakeRow("second", board);
            keys = MakeKeys(board, u"سپ");
        }
        // The build scope has closed by now, so each test starts after one whole frame on the
        // finished scene.
        Frame();
        for (KeyboardKey* key : keys) {
            // Same order as `keys`, so keys[0] and keyRefs[0] are the same key.
            keyRefs.emplace_back(key);
        }
    }
    // Runs frames until `seconds` after `from` (game time).
    void Until(double from, double seconds) {
        // The tolerance absorbs rounding in the summed frame times, which could otherwise cost one
        // extra frame. The loop stops at the first frame on or past the target, and runs none if
        // the target has already passed.
        while (engine::Time::time < from + seconds - 1e-9) {
            Frame();
        }
    }
    // A turn shows as a squeeze of the tile's height: 1 at rest, less while it turns.
    float ScaleY(int tile) const {
        return row->letterContainers[static_cast<std::size_t>(tile)]
            ->gameObject()
            .transform()
            .localScale()
            .y;
    }

    BoardMotion* motion = nullptr;
    WordContainer* row = nullptr;
    WordContainer* second = nullptr;
    std::vector<KeyboardKey*> keys;
    std::vector<engine::Ref<KeyboardKey>> keyRefs;
};

TEST_F(BoardMotionTest, EachTileTakesItsColourHalfWayThroughItsTurnAndTheKeysOnceTheRowHasTurned) {
    Type(*row, u"سسسسس");
    const double start = engine::Time::time;
    motion->Reveal(*row, keyRefs);
    // The secret holds a single س and tile 0 uses it up, so the other four tiles score as absent.
    row->Colorize(u"سپپپپ", nullptr);  // tile 0 right, the others absent
    keys[0]->SetValid();
    const Color fresh = TilePalette::kFresh;
    const Color right = TilePalette::ColorOf(Validity::Valid);
    const Color absent = TilePalette::ColorOf(Validity::Invalid);
    EXPECT_EQ(Background(*row, 0).color(), right) << "decided at once";
    // The last tile starts at 0.4 s and turns for 0.25 s, which gives 0.65 s.
    EXPECT_NEAR(motion->SecondsToSettle(), 0.65f, 1e-3);
    // Tile i turns from 0.1 i s for 0.25 s: edge on, and in its new colour, from 0.1 i + 0.125.
    for (const double at : {0.05, 0.16, 0.3, 0.45, 0.6, 0.7}) {
        // At 0.3 s, for example, tiles 0 and 1 show their new colours, tiles 1 and 2 are still
        // squeezed, and tiles 3 and 4 have yet to start.
        Until(start, at);
        SCOPED_TRACE("at " + std::to_string(at) + " s");
        for (int tile = 0; tile < 5; ++tile) {
            const double halfWay = 0.1 * tile + 0.125;
            const Color want = at < halfWay ? fresh : (tile == 0 ? right : absent);
            EXPECT_EQ(Background(*row, tile).shownColor(), want) << "tile " << tile;
            const bool turning = at > 0.1 * tile && at < 0.1 * tile + 0.25;
            if (turning) {
                EXPECT_LT(ScaleY(tile), 0.99f) << "tile " << tile;
            } else {
                EXPECT_EQ(ScaleY(tile), 1) << "tile " << tile;
            }
        }
        // The key waits for the last tile to finish, so of the sampled times it shows its verdict
        // at 0.7 s alone.
        EXPECT_EQ(keys[0]->renderer->shownColor(), at < 0.65 ? fresh : right);
    }
    EXPECT_EQ(motion->SecondsToSettle(), 0);
}

TEST_F(BoardMotionTest, ARowScoredWhileAnotherTurnsShowsItsKeysAfterTheFirstRowsKeys) {
    Type(*row, u"پسسسس");
    Type(*second, u"سسسسس");
    const double start = engine::Time::time;
    motion->Reveal(*row, keyRefs);
    row->Colorize(u"سپپپپ", nullptr);
    keys[0]->SetPotential();
    Until(start, 0.3);
    // This turn runs from 0.3 s to 0.95 s, overlapping the first one, which ends at 0.65 s. Each
    // key verdict belongs to the Reveal called just before it, so the key must pass through
    // Potential before it shows Valid.
    motion->Reveal(*second, keyRefs);
    second->Colorize(u"سپپپپ", nullptr);
    keys[0]->SetValid();
    struct Case {
        double at;
        Color shown;
    };
    const Case cases[] = {
        {0.5, TilePalette::kFresh},
        {0.8, TilePalette::ColorOf(Validity::Potential)},  // the first row has turned
        {1.0, TilePalette::ColorOf(Validity::Valid)},      // and the second
    };
    for (const Case& c : cases) {
        Until(start, c.at);
        EXPECT_EQ(keys[0]->renderer->shownColor(), c.shown) << c.at;
    }
}

TEST_F(BoardMotionTest, ARejectedRowShakesWithItsLettersOnThenShowsEmptyAtItsPlace) {
    Type(*row, u"سپسپس");
    const engine::Vec2 rest = row->gameObject().transform().anchoredPosition();
    const double start = engine::Time::time;
    motion->Shake(*row);
    // RemoveLetter returns false once nothing is left, which ends the loop.
    while (row->RemoveLetter()) {
    }
    EXPECT_EQ(row->GetWord(), u"") << "emptied at once";
    float furthest = 0;
    // Stops 0.02 s short of the end so that no checked frame falls after the switch to the empty
    // label.
    while (engine::Time::time < start + motion->shakeSeconds - 0.02) {
        EXPECT_EQ(Label(*row, 1).shownText(), u"پ");
        furthest = std::max(furthest,
                            std::abs(row->gameObject().transform().anchoredPosition().x - rest.x));
        Frame();
    }
    // Frames sample the swing at fixed steps and may miss its exact peak, so 80% of the distance
    // is enough.
    EXPECT_GT(furthest, motion->shakeDistance * 0.8f);
    Until(start, motion->shakeSeconds + 0.05);
    EXPECT_EQ(Label(*row, 1).shownText(), u"");
    EXPECT_EQ(row->gameObject().transform().anchoredPosition(), rest);
}

TEST_F(BoardMotionTest, ASolvedRowJumpsAfterItsTurnAndLandsWhereItStood) {
    Type(*row, u"سسسسس");
    const double start = engine::Time::time;
    std::vector<engine::Vec2> rests;
    for (const auto& tile : row->letterContainers) {
        rests.push_back(tile->gameObject().transform().anchoredPosition());
    }
    motion->Reveal(*row, keyRefs);
    motion->Bounce(*row);
    const float settle = motion->SecondsToSettle();
    // After the 0.65 s turn the fifth tile waits four staggers before it jumps, and its own jump
    // adds more time still.
    EXPECT_GT(settle, 0.65f + 4 * motion->bounceStagger);
    Until(start, 0.6);
    EXPECT_EQ(row->letterContainers[0]->gameObject().transform().anchoredPosition(), rests[0])
        << "no jump before the row has turned";
    // Half way through tile 0's jump, where it is near its highest point.
    Until(start, 0.65 + motion->bounceSeconds / 2);
    EXPECT_GT(row->letterContainers[0]->gameObject().transform().anchoredPosition().y,
              rests[0].y + motion->bounceHeight * 0.8f);
    Until(start, settle + 0.05);
    for (std::size_t i = 0; i < rests.size(); ++i) {
        EXPECT_EQ(row->letterContainers[i]->gameObject().transform().anchoredPosition(), rests[i]);
    }
}

TEST_F(BoardMotionTest, ATypedLetterPopsItsTileBackToItsSize) {
    LetterContainer& tile = *row->letterContainers[0];
    motion->Pop(tile);
    Frame();
    Frame();
    EXPECT_GT(tile.gameObject().transform().localScale().x, 1.02f);
    motion->Pop(tile);  // a second press mid-pop starts over from the tile's size
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    // Had the second pop taken the swollen size as its base, the tile would come to rest larger
    // than 1.
    EXPECT_EQ(tile.gameObject().transform().localScale(), (engine::Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace game::testing
