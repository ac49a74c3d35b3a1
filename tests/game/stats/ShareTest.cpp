/*
 * Tests the text a player shares after a puzzle: a title, the rows used out of six, and one line
 * of symbols per guess. The first test plays a level through the real managers, so the guesses and
 * the hint reach the recorder as in the game, and then follows the text to the clipboard and the
 * popup. The second feeds a RoundLog straight to ShareText::Build to cover losses and colour
 * schemes without a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clipboard.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/TilePalette.h"
#include "game/stats/RoundRecorderT.h"
#include "game/stats/ShareText.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/ExpectLog.h"

namespace game::testing {
namespace {

// Comparing as UTF-8 matches what the clipboard holds and keeps failure messages readable, since
// UTF-16 strings may be printed as numbers.
std::string ToUtf8(std::u16string_view text) {
    return engine::Utf::ToUtf8(text);
}

// Level 12, without free letters or greyed keys.
constexpr int kLevel = 11;
const std::u16string kSecret = u"دهکده";
// Their verdicts against the secret, tile 0 first: absent everywhere; the first letter
// elsewhere; the first and third in place.
const std::u16string kGuesses[] = {u"ججججج", u"کجججج", u"دجکجج"};

// The right-to-left mark opens each line after the title. A row made of symbols alone has no
// letter to set its direction, so without the mark its tiles could appear in mirrored order.
const std::u16string kRlm = u"\u200F";
// The symbols are strings and not single characters because the coloured ones take two UTF-16
// units each, while the white square takes one.
const std::u16string kGreen = u"\U0001F7E9";
const std::u16string kYellow = u"\U0001F7E8";
const std::u16string kWhite = u"\u2B1C";
// Stands for a tile in place whose letter a hint had already shown.
const std::u16string kGreenCircle = u"\U0001F7E2";

std::u16string Repeat(std::u16string_view symbol, int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        text += symbol;
    }
    return text;
}

class ShareTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The clipboard outlives a single test, so it is cleared on both sides: nothing leaks in
        // from an earlier test or out to a later one.
        engine::Clipboard::Reset();
    }
    void TearDown() override {
        engine::Clipboard::Reset();
        FlowTest::TearDown();
    }

    RoundRecorderLevels* LoadLevel() {
        // The stored level counts from zero, so 11 is shared as level 12. It is written before the
        // scene loads, so that the level is in place when the managers start.
        engine::PlayerPrefs::SetInt("level", kLevel);
        SceneSetup setup;
        for (const auto& guess : kGuesses) {
            // The accepted words form a list with one word per line. Guesses and secret must all
            // be in it for Submit to succeed.
            setup.accepted += guess + u"\n";
        }
        setup.accepted += kSecret + u"\n";
        RoundRecorderLevels* recorder = nullptr;
        // The setup is copied into the builder, but recorder is captured by reference, so the
        // builder has to run before this method returns. LoadSceneNow below sees to that.
        engine::SceneManager::Register(
            kTestScene, "share test", [setup, &recorder](engine::World& world) {
                BuildModeScene<LevelsMode>(world, setup);
                engine::GameObject* object = world.CreateObject("recorder");
                recorder = object->AddComponent<RoundRecorderLevels>();
                recorder->words = {u"تیروندل · مرحله", u"از"};
                engine::GameObject* notice = world.CreateObject("popupShared");
                // Starts hidden, so finding it active later proves that sharing showed it.
                notice->SetActive(false);
                recorder->popupShared = notice;
            });
        engine::SceneManager::LoadSceneNow(kTestScene);
        Frame();
        GameManagerLevels::instance->PlayButtonCallback();
        Frame();
        return recorder;
    }
};

TEST_F(ShareTest, AWinInRowFourWithAHintedTileSharesItsRowsButNotTheWord) {
    RoundRecorderLevels* recorder = LoadLevel();
    ASSERT_NE(recorder, nullptr);
    ASSERT_EQ(WordManagerLevels::instance->secretWord, kSecret);

    // Nothing is finished yet: nothing to share, the clipboard is left alone.
    engine::Clipboard::SetText("older");
    // Discards what loading the level logged, leaving the lines of the refused share for the check
    // below.
    engine::Log::TakeCaptured();
    {
        testing_support::ExpectLog nothingToShare(engine::LogLevel::Warning,
                                                  "levels share: no finished puzzle to share");
        recorder->ShareResult();
    }
    EXPECT_EQ(engine::Clipboard::Text(), "older");
    EXPECT_TRUE(Logged(engine::Log::TakeCaptured(), engine::LogLevel::Warning, "no finished"));

    for (const auto& guess : kGuesses) {
        ASSERT_TRUE(Submit<LevelsMode>(guess));
    }
    // Positions 0 and 2 are known by now: the hint shows one of 1, 3 and 4.
    HintManagerLevels::instance->LetterHintOKButton();
    // The hint picks its own tile, so the test reads the index back and builds the expected row
    // from it.
    const int hinted = HintManagerLevels::instance->letterHintGivenIndices.back();
    ASSERT_TRUE(hinted == 1 || hinted == 3 || hinted == 4) << hinted;
    ASSERT_TRUE(Submit<LevelsMode>(kSecret));
    ASSERT_EQ(GameManagerLevels::instance->gameState, GameStateLevels::LevelComplete);

    // With tile 3 hinted, for example, the row is three green squares, a green circle and a green
    // square.
    std::u16string winningRow;
    for (int tile = 0; tile < 5; ++tile) {
        winningRow += tile == hinted ? kGreenCircle : kGreen;
    }
    const std::u16string expected = u"تیروندل · مرحله ۱۲\n" + kRlm + u"۴ از ۶\n\n" +  //
                                    kRlm + Repeat(kWhite, 5) + u"\n" +                //
                                    kRlm + kYellow + Repeat(kWhite, 4) + u"\n" +      //
                                    kRlm + kGreen + kWhite + kGreen + Repeat(kWhite, 2) + u"\n" +
                                    kRlm + winningRow;
    EXPECT_EQ(ToUtf8(recorder->ResultText()), ToUtf8(expected));
    EXPECT_EQ(recorder->ResultText().find(kSecret), std::u16string::npos);

    recorder->ShareResult();
    EXPECT_EQ(engine::Clipboard::Text(), ToUtf8(expected));
    EXPECT_TRUE(recorder->popupShared->activeSelf());
    // Nothing here closes the popup; it has to hide itself within these 125 frames.
    Frames(2 * 60 + 5);
    EXPECT_FALSE(recorder->popupShared->activeSelf());

    // The next puzzle begins: the last one's result is gone.
    GameManagerLevels::instance->NextButtonCallback();
    EXPECT_FALSE(recorder->HasResult());
    EXPECT_EQ(recorder->ResultText(), u"");
}

TEST(ShareText, LossesAndTheHighContrastSchemeHaveTheirOwnSymbols) {
    RoundLog log;
    // Tile 4 is marked as shown by a hint, which turns its in-place square into a circle in each
    // expected row.
    log.Reveal(4);
    // The secret is the first argument and the guess the second: ب and ل stand elsewhere in لبخند,
    // ا is missing from it, and ن and د match.
    log.AddGuess(u"لبخند", u"بالند");  // elsewhere, absent, elsewhere, in place, in place
    const ShareWords words{u"تیروندل · رکورد", u"از"};
    struct Case {
        const char* name;
        bool won;
        TilePalette::Scheme scheme;
        std::u16string_view line2;
        std::u16string_view row;
    };
    // A loss puts a cross where the row number would stand. Whether the round was won comes from
    // the argument and not from the log, so one log serves all the cases. High contrast swaps
    // yellow for blue and green for orange, and keeps the white square.
    const Case cases[] = {
        {"a loss", false, TilePalette::Scheme::Normal, u"\u2717 از ۶",
         u"\U0001F7E8\u2B1C\U0001F7E8\U0001F7E9\U0001F7E2"},
        {"alternative colours share as the normal ones", false, TilePalette::Scheme::Alternative,
         u"\u2717 از ۶", u"\U0001F7E8\u2B1C\U0001F7E8\U0001F7E9\U0001F7E2"},
        {"high contrast", true, TilePalette::Scheme::Contrast, u"۱ از ۶",
         u"\U0001F7E6\u2B1C\U0001F7E6\U0001F7E7\U0001F7E0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a level number the title line ends after the title itself, unlike the level text
        // above.
        const std::u16string text = ShareText::Build(words, std::nullopt, log, c.won, c.scheme);
        const std::u16string expected = std::u16string(u"تیروندل · رکورد\n\u200F") +
                                        std::u16string(c.line2) + u"\n\n\u200F" +
                                        std::u16string(c.row);
        EXPECT_EQ(ToUtf8(text), ToUtf8(expected));
    }
    // The digits keep their order, most significant first, and the inner zero is not lost.
    EXPECT_EQ(ShareText::PersianNumber(1402), u"۱۴۰۲");
}

}  // namespace
}  // namespace game::testing
