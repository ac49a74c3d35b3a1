// Statistics and the shared result, as a player reaches them: a won and a lost level, the
// statistics panel from the end panels and the share button's text on the clipboard.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "engine/core/Utf.h"
#include "game/core/Fa.h"

namespace scenario {
namespace {

using nlohmann::json;

constexpr std::uint32_t kSeed = 5;
// Level 12 and the level after it: no free letters, no greyed keys.
const std::string kLevel12 = "دهکده";
const std::string kLevel13 = "روستا";
// An invisible right-to-left mark. The shared lines that begin with a digit or a square have no
// letter in front to set their direction, so they carry this mark; the title begins with a Persian
// letter and goes without.
const std::string kRlm = "\u200F";

// The panel's labels hold text that has been through faConvert, so an expected number takes the
// same path. The conversion works on UTF-16, hence the way there and back.
std::string Shaped(const std::string& number) {
    return engine::Utf::ToUtf8(game::Fa::faConvert(engine::Utf::ToUtf16(number)));
}

// Splits at each newline and keeps empty pieces: "a\n\nb" gives three lines, and an empty text
// gives one empty line. The blank line of the shared text is therefore counted.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // On the last line `end` is npos, and substr cuts the oversized count down to what is
        // left.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// The squares of a scored row as the board coloured it (the normal palette), tile 0 first.
std::string Squares(const json& state, int row) {
    std::string squares;
    for (const auto& tile : state["rows"][row]["tiles"]) {
        const json& c = tile["colour"];
        // Green has to be tested first: its blue is 0 too, so the yellow test below would also
        // accept it.
        if (c == json({0.0, 1.0, 0.0, 1.0})) {
            squares += "\U0001F7E9";
        } else if (c[2].get<double>() < 0.1) {
            squares += "\U0001F7E8";  // yellow: (1, 235/255, 4/255)
        } else {
            squares += "\u2B1C";
        }
    }
    return squares;
}

// A dump's colour is this 8-bit colour.
bool IsColour(const json& colour, int r, int g, int b) {
    // Half an 8-bit step is allowed for rounding, so 0.392 (99.96 of 255) still counts as 100.
    // Alpha is not compared.
    const int want[] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(colour[i].get<double>() * 255 - want[i]) > 0.5) {
            return false;
        }
    }
    return true;
}

// The win rate is a whole percentage rounded down, so 2 wins of 3 give 66, and no games give 0
// instead of a division by zero. Place i of the distribution counts wins on guess i + 1.
json Statistics(int played, int wins, int current, int best, std::vector<int> distribution) {
    return {{"played", played},
            {"wins", wins},
            {"currentStreak", current},
            {"bestStreak", best},
            {"distribution", distribution},
            {"winRate", played == 0 ? 0 : wins * 100 / played}};
}

TEST(StatisticsScenario, AWinIsSharedAndCountedThenALossEndsTheStreak) {
    // One wrong word for the level that is won and six to use up every guess of the next. They are
    // chosen against level 12 only, so the loop makes sure none of them would solve level 13.
    const std::vector<std::string> wrong = WrongWords(kLevel12, 7);
    for (const std::string& word : wrong) {
        ASSERT_NE(word, kLevel13);
    }
    Scenario game(kSeed);
    // The stored level and the button index count from 0, so 11 is the level shown as 12.
    game.Add("pref-set level int 11\ntap GoToLevels\nwait 2.1\ntap levelButtons[11]");
    game.Add("type " + wrong[0] + "\ntap tryButton\ntype " + kLevel12 +
             "\ntap tryButton\nwait 1.5");
    const json won = game.State();
    ASSERT_EQ(won["gameState"], "LevelComplete");
    EXPECT_EQ(won["clipboard"], "");

    game.Add("tap ShareResult");
    const json shared = game.State();
    const std::string text = shared["clipboard"];
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 5u) << text;
    EXPECT_EQ(lines[0], "تیروندل · مرحله ۱۲");
    EXPECT_EQ(lines[1], kRlm + "۲ از ۶");
    EXPECT_EQ(lines[2], "");
    // The expected squares come from the board's own colours, so the test need not know how the
    // wrong word scores. The winning row is also held against five literal greens.
    EXPECT_EQ(lines[3], kRlm + Squares(won, 0));
    EXPECT_EQ(lines[4], kRlm + Squares(won, 1));
    EXPECT_EQ(lines[4], kRlm + "\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9");
    EXPECT_EQ(text.find(kLevel12), std::string::npos);
    EXPECT_EQ(text.find(wrong[0]), std::string::npos);
    const json none = Statistics(0, 0, 0, 0, {0, 0, 0, 0, 0, 0});
    // The win came on the second guess, so it lands in the second place, and the other two modes
    // stay at zero.
    EXPECT_EQ(shared["statistics"], json({{"levels", Statistics(1, 1, 1, 1, {0, 1, 0, 0, 0, 0})},
                                          {"daily", none},
                                          {"record", none}}));

    // The panel from the win panel: the levels' numbers, the winning row marked.
    game.Add("tap ShowStatistics");
    const json panel = game.Dump();
    EXPECT_TRUE(Object(panel, "statisticsCG")["shown"]);
    EXPECT_EQ(Object(panel, "playedText")["text"], Shaped("1"));
    EXPECT_EQ(Object(panel, "winRateText")["text"], Shaped("100"));
    EXPECT_TRUE(IsColour(Object(panel, "bars[1]")["colour"], 0x64, 0xBE, 0x68)) << "the win's row";
    EXPECT_TRUE(IsColour(Object(panel, "bars[0]")["colour"], 0x6A, 0xB2, 0xE2));
    EXPECT_TRUE(IsColour(Object(panel, "LevelsTabButton")["colour"], 0xFF, 0x9F, 0x43));
    EXPECT_FALSE(IsColour(Object(panel, "DailyTabButton")["colour"], 0xFF, 0x9F, 0x43));

    // The next level lost: the streak ends, the best stays.
    game.Add("tap HideStatistics\ntap NextButtonCallback");
    // Words 1 to 6 fill all six rows; word 0 was spent on the level before.
    for (int i = 1; i < 7; ++i) {
        game.Add("type " + wrong[static_cast<std::size_t>(i)] + "\ntap tryButton");
    }
    game.Add("wait 1.5\ntap ShowStatistics");
    const json lost = game.State();
    ASSERT_EQ(lost["gameState"], "Gameover");
    EXPECT_EQ(lost["secretWord"], kLevel13);
    // One win of two makes the rate 50, and a loss adds nothing to the distribution.
    EXPECT_EQ(lost["statistics"]["levels"], Statistics(2, 1, 0, 1, {0, 1, 0, 0, 0, 0}));
    const json lostPanel = game.Dump();
    EXPECT_EQ(Object(lostPanel, "currentStreakText")["text"], Shaped("0"));
    EXPECT_EQ(Object(lostPanel, "bestStreakText")["text"], Shaped("1"));
}

TEST(StatisticsScenario, TheMenusStatisticsOpenOnTheLevelsAndEveryModeHasItsTab) {
    Scenario game(kSeed);
    // Each mode gets a different number of games (0, 4 and 2), so a tab showing another mode's
    // figures would be noticed. 3 wins of 4 make 75.
    game.Add("pref-set StatsDailyPlayed int 4\npref-set StatsDailyWins int 3");
    game.Add("pref-set StatsRecordPlayed int 2\nload 1\ntap ShowStatistics");
    const json levels = game.Dump();
    EXPECT_TRUE(Object(levels, "statisticsCG")["shown"]);
    EXPECT_EQ(Object(levels, "playedText")["text"], Shaped("0"));
    game.Add("tap DailyTabButton");
    const json daily = game.Dump();
    EXPECT_EQ(Object(daily, "playedText")["text"], Shaped("4"));
    EXPECT_EQ(Object(daily, "winsText")["text"], Shaped("3"));
    EXPECT_EQ(Object(daily, "winRateText")["text"], Shaped("75"));
    game.Add("tap RecordTabButton");
    EXPECT_EQ(Object(game.Dump(), "playedText")["text"], Shaped("2"));
    game.Add("tap HideStatistics");
    EXPECT_FALSE(Object(game.Dump(), "statisticsCG")["shown"]);
}

}  // namespace
}  // namespace scenario
