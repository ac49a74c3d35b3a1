#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "GameProcess.h"
#include "engine/core/Utf.h"
#include "game/core/Fa.h"

namespace scenario {
namespace {

using nlohmann::json;

constexpr std::uint32_t kSeed = 20240510;
const json kGreen = {0.0, 1.0, 0.0, 1.0};
const json kHintGrey = {0.5, 0.5, 0.5, 1.0};
// Five letters that make no word of the accepted list.
const std::string kNotAWord = "ببببب";

// A word as a label shows it: shaped.
std::string Shaped(const std::string& word) {
    return engine::Utf::ToUtf8(game::Fa::faConvert(engine::Utf::ToUtf16(word)));
}

void Guess(Scenario& game, const std::string& word) {
    game.Add("type " + word + "\ntap tryButton");
}

void ExpectNumbers(const json& state, int coins, int score, int bestScore) {
    EXPECT_EQ(state["dataManager"]["coins"], coins);
    EXPECT_EQ(state["dataManager"]["score"], score);
    EXPECT_EQ(state["dataManager"]["bestScore"], bestScore);
}

void ExpectAllShouldReset(const json& state, bool marked) {
    for (const char* listener : {"input", "keyboard", "words", "hints"}) {
        EXPECT_EQ(state["shouldReset"][listener], marked) << listener;
    }
}

// A fresh puzzle: first row, nothing typed; `hintLetters` grey free letters in row 0.
void ExpectFreshBoard(const json& state, int hintLetters) {
    EXPECT_EQ(state["currentWordContainerIndex"], 0);
    int shown = 0;
    for (const auto& row : state["rows"]) {
        EXPECT_EQ(row["currentLetterIndex"], 0);
        for (const auto& tile : row["tiles"]) {
            if (tile["letter"] != "") {
                ++shown;
                EXPECT_EQ(tile["letterColour"], kHintGrey) << "only hint letters are on the board";
            }
            EXPECT_EQ(tile["colour"], json({1.0, 1.0, 1.0, 1.0}));
        }
    }
    EXPECT_EQ(shown, hintLetters);
}

void ExpectWinningRow(const json& state, int row, const std::string& word) {
    EXPECT_EQ(RowWord(state, row), word);
    for (const auto& tile : state["rows"][row]["tiles"]) {
        EXPECT_EQ(tile["colour"], kGreen);
    }
}

TEST(RecordScenario, WinsInTheFirstAndLastRowsThenALossThenARejectedWord) {
    const auto accepted = AcceptedWords();
    ASSERT_EQ(std::count(accepted.begin(), accepted.end(), kNotAWord), 0);

    Scenario game(kSeed);
    // The record mode opens once 32 levels are solved; the menu reads that when it starts.
    game.Add("pref-set level int 32\nload 1\ntap vozararBtn");
    json state = game.State();
    ASSERT_EQ(state["scene"], 1);
    ASSERT_EQ(state["mode"], "record");
    ASSERT_EQ(state["gameState"], "Game");
    const std::string first = state["secretWord"];
    ASSERT_EQ(Letters(first).size(), 5u);

    // A win with the first guess: 6 points and 10 coins; the keys keep their colours.
    Guess(game, first);
    state = game.State();
    ASSERT_EQ(state["secretWord"], first) << "the same seed must replay the same words";
    EXPECT_EQ(state["gameState"], "LevelComplete");
    ExpectNumbers(state, 110, 6, 6);
    ExpectWinningRow(state, 0, first);
    for (const std::string& letter : Letters(first)) {
        EXPECT_EQ(KeyValidity(state, letter), "Valid") << letter;
    }
    ExpectAllShouldReset(state, true);
    // The solved row stays in view while it turns; the win panel, already filled, comes after.
    json dump = game.Dump();
    EXPECT_EQ(Object(dump, "levelCompleteCG")["shown"], false);
    EXPECT_EQ(Object(dump, "gameCG")["shown"], true);
    EXPECT_EQ(Object(dump, "levelCompleteSecretWord")["text"], Shaped(first));
    game.Add(kUntilEndPanel);
    dump = game.Dump();
    EXPECT_EQ(Object(dump, "levelCompleteCG")["shown"], true);
    EXPECT_EQ(Object(dump, "gameCG")["shown"], false);

    // The next puzzle starts clean.
    game.Add("tap NextButtonCallback");
    state = game.State();
    EXPECT_EQ(state["gameState"], "Game");
    ExpectFreshBoard(state, 0);
    EXPECT_EQ(KeysWith(state, "None"), 33);
    ExpectAllShouldReset(state, false);
    const std::string second = state["secretWord"];

    // A win with the sixth guess: 1 point.
    for (const std::string& wrong : WrongWords(second, 5)) {
        Guess(game, wrong);
    }
    state = game.State();
    EXPECT_EQ(state["gameState"], "Game");
    EXPECT_EQ(state["currentWordContainerIndex"], 5);
    Guess(game, second);
    state = game.State();
    EXPECT_EQ(state["gameState"], "LevelComplete");
    ExpectNumbers(state, 120, 7, 7);
    ExpectWinningRow(state, 5, second);

    // A loss: six wrong guesses; the score falls to 0, the best score stays.
    game.Add(kUntilEndPanel + "tap NextButtonCallback");
    const std::string third = game.State()["secretWord"];
    const auto wrongs = WrongWords(third, 6);
    for (const std::string& wrong : wrongs) {
        Guess(game, wrong);
    }
    state = game.State();
    EXPECT_EQ(state["gameState"], "Gameover");
    ExpectNumbers(state, 120, 0, 7);
    EXPECT_EQ(state["currentWordContainerIndex"], 6);
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(RowWord(state, row), wrongs[row]);
    }
    dump = game.Dump();
    EXPECT_EQ(Object(dump, "gameoverCG")["shown"], false) << "the last row is still turning";
    game.Add(kUntilEndPanel);
    dump = game.Dump();
    EXPECT_EQ(Object(dump, "gameoverCG")["shown"], true);
    EXPECT_EQ(Object(dump, "gameCG")["shown"], false);
    EXPECT_EQ(Object(dump, "gameoverSecretWord")["text"], Shaped(third));

    // A rejected word in the next puzzle: the row empties at once and, once it has shaken, the
    // notice shows for 2 s.
    game.Add("tap NextButtonCallback");
    Guess(game, kNotAWord);
    state = game.State();
    const std::string fourth = state["secretWord"];
    EXPECT_EQ(state["gameState"], "Game");
    ExpectFreshBoard(state, 0);
    EXPECT_EQ(state["canAddLetter"], true);
    EXPECT_EQ(Object(game.Dump(), "popupUnMatchWindow")["shown"], false);
    game.Add("wait 0.5");
    EXPECT_EQ(Object(game.Dump(), "popupUnMatchWindow")["shown"], true);
    game.Add("wait 2.1");
    EXPECT_EQ(Object(game.Dump(), "popupUnMatchWindow")["shown"], false);

    // The same row takes the next guess.
    Guess(game, fourth);
    state = game.State();
    EXPECT_EQ(state["gameState"], "LevelComplete");
    ExpectNumbers(state, 130, 6, 7);
    ExpectWinningRow(state, 0, fourth);
}

TEST(LevelsScenario, LevelsInOrderWithFreeLettersGreyedKeysALossAndARejectedWord) {
    Scenario game(kSeed);
    game.Add("tap GoToLevels\nwait 2.1");
    json state = game.State();
    ASSERT_EQ(state["scene"], 2);
    ASSERT_EQ(state["mode"], "levels");
    EXPECT_EQ(state["gameState"], "Menu");
    EXPECT_EQ(state["data"]["isInLevels"], true);
    const std::string level0 = state["secretWord"];
    ASSERT_EQ(Letters(level0).size(), 5u);
    // Level 0 opens with four free letters and twenty greyed keys, none of the word's letters:
    // the word source ran after the board and keyboard set themselves up.
    ExpectFreshBoard(state, 4);
    EXPECT_EQ(KeysWith(state, "Invalid"), 20);
    for (const std::string& letter : Letters(level0)) {
        EXPECT_EQ(KeyValidity(state, letter), "None") << letter;
    }
    json dump = game.Dump();
    EXPECT_EQ(Object(dump, "levelButtons[0]")["interactable"], true);
    EXPECT_EQ(Object(dump, "levelButtons[1]")["interactable"], false);

    // A win with the first guess: the level and the coins move on, the keys turn white at once.
    game.Add("tap levelButtons[0]");
    Guess(game, level0);
    state = game.State();
    EXPECT_EQ(state["gameState"], "LevelComplete");
    EXPECT_EQ(state["dataManager"]["level"], 1);
    EXPECT_EQ(state["dataManager"]["coins"], 110);
    ExpectWinningRow(state, 0, level0);
    EXPECT_EQ(KeysWith(state, "None"), 33);
    // The win panel shows the solved word, though the level has moved on; the level select,
    // hidden now, already shows level 0 as solved.
    dump = game.Dump();
    EXPECT_EQ(Object(dump, "levelCompleteSecretWord")["text"], Shaped(level0));
    EXPECT_EQ(Object(dump, "wordButtonTxt[0]")["active"], true);
    EXPECT_EQ(Object(dump, "levelButtonTxt[0]")["active"], false);

    // Level 1: three free letters, fifteen greyed keys; a win with the sixth guess.
    game.Add(kUntilEndPanel + "tap NextButtonCallback");
    state = game.State();
    const std::string level1 = state["secretWord"];
    EXPECT_EQ(level1, "مدارس");
    ExpectFreshBoard(state, 3);
    EXPECT_EQ(KeysWith(state, "Invalid"), 15);
    for (const std::string& wrong : WrongWords(level1, 5)) {
        Guess(game, wrong);
    }
    Guess(game, level1);
    state = game.State();
    EXPECT_EQ(state["gameState"], "LevelComplete");
    EXPECT_EQ(state["dataManager"]["level"], 2);
    EXPECT_EQ(state["dataManager"]["coins"], 120);
    ExpectWinningRow(state, 5, level1);

    // Level 2 lost: the level stays, the record score is reset, the paid way back is open.
    game.Add(kUntilEndPanel + "tap NextButtonCallback");
    const std::string level2 = game.State()["secretWord"];
    EXPECT_EQ(level2, "کتیبه");
    for (const std::string& wrong : WrongWords(level2, 6)) {
        Guess(game, wrong);
    }
    state = game.State();
    EXPECT_EQ(state["gameState"], "Gameover");
    EXPECT_EQ(state["dataManager"]["level"], 2);
    EXPECT_EQ(state["dataManager"]["score"], 0);
    game.Add(kUntilEndPanel);
    dump = game.Dump();
    EXPECT_EQ(Object(dump, "gameoverCG")["shown"], true);
    EXPECT_EQ(Object(dump, "give5Btn")["interactable"], true);
    EXPECT_EQ(Object(dump, "gameoverSecretWord")["text"], Shaped(level2));
    EXPECT_EQ(Object(dump, "coinText")["text"], "\u0661\u0662\u0660");  // 120, shaped

    // Back to the level select for 5 coins, and the same level again: a fresh board with its
    // free letters and exactly its ten greyed keys, put on after the keyboard was cleared. The
    // loss panel fades out over the level select.
    game.Add("tap give5Btn\nwait 0.3");
    state = game.State();
    EXPECT_EQ(state["gameState"], "Menu");
    EXPECT_EQ(state["dataManager"]["coins"], 115);
    dump = game.Dump();
    EXPECT_EQ(Object(dump, "menuCG")["shown"], true);
    EXPECT_EQ(Object(dump, "gameoverCG")["shown"], false);
    for (const char* solved : {"levelButtons[0]", "levelButtons[1]", "levelButtons[3]"}) {
        EXPECT_EQ(Object(dump, solved)["interactable"], false) << solved;
    }
    EXPECT_EQ(Object(dump, "levelButtons[2]")["interactable"], true);
    game.Add("tap levelButtons[2]");
    state = game.State();
    EXPECT_EQ(state["gameState"], "Game");
    EXPECT_EQ(state["secretWord"], level2);
    ExpectFreshBoard(state, 3);
    EXPECT_EQ(KeysWith(state, "Invalid"), 10);
    EXPECT_EQ(KeysWith(state, "None"), 23);

    // A rejected word empties the row, free letters included; the puzzle goes on in it.
    Guess(game, kNotAWord);
    state = game.State();
    ExpectFreshBoard(state, 0);
    game.Add("wait 0.5");
    EXPECT_EQ(Object(game.Dump(), "popupUnMatchWindow")["shown"], true);
    game.Add("wait 2.1");
    Guess(game, level2);
    state = game.State();
    EXPECT_EQ(state["gameState"], "LevelComplete");
    EXPECT_EQ(state["dataManager"]["level"], 3);
    EXPECT_EQ(state["dataManager"]["coins"], 125);
    ExpectWinningRow(state, 0, level2);
}

// The record mode on a fresh puzzle: no free letters on the board.
const std::string kToRecord = "pref-set level int 32\nload 1\ntap vozararBtn\n";

// The win panel waits for the solved row: a tap before it shows is refused as a finger's would
// reach nothing of it; from its first faded-in frame its buttons answer.
TEST(EndPanelScenario, TheWinPanelAnswersFromItsFirstVisibleFrameAndNotBefore) {
    Scenario game(kSeed);
    game.Add(kToRecord);
    const std::string secret = game.State()["secretWord"];
    struct Case {
        double wait;
        bool reached;
    };
    const Case cases[] = {{0, false}, {0.9, false}, {1.15, true}, {1.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("tap " + std::to_string(c.wait) + " s after the guess");
        const RunResult run =
            GameProcess::Run(kToRecord + "type " + secret + "\ntap tryButton\nwait " +
                                 std::to_string(c.wait) + "\ndump\ntap NextButtonCallback\nstate\n",
                             kSeed);
        ASSERT_FALSE(run.lines.empty());
        const json panel = Object(run.lines[0], "levelCompleteCG");
        EXPECT_EQ(panel["shown"], c.reached);
        EXPECT_EQ(Object(run.lines[0], "NextButtonCallback")["interactable"], c.reached);
        if (c.reached) {
            ASSERT_EQ(run.status, 0) << run.err;
            ASSERT_EQ(run.lines.size(), 2u);
            EXPECT_EQ(run.lines[1]["gameState"], "Game");
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find("NextButtonCallback is not shown"), std::string::npos)
                << run.err;
        }
    }
}

TEST(PhysicalKeyScenario, KeysTypeByTheirLatinPlaceEraseAndSubmit) {
    Scenario game(kSeed);
    game.Add(kToRecord + "key q\nkey Shift+h\nkey ;\nkey BackSpace");
    json state = game.State();
    ASSERT_EQ(state["mode"], "record");
    EXPECT_EQ(RowWord(state, 0), "ضآ");

    // A wrong word submitted by Enter moves to the next row; the secret by Enter wins.
    const std::string secret = state["secretWord"];
    game.Add("key BackSpace\nkey BackSpace\ntype " + WrongWords(secret, 1)[0] + "\nkey Return");
    state = game.State();
    EXPECT_EQ(state["currentWordContainerIndex"], 1);
    game.Add("type " + secret + "\nkey Return");
    EXPECT_EQ(game.State()["gameState"], "LevelComplete");
}

TEST(PhysicalKeyScenario, KeysDoNothingUnderAPopup) {
    Scenario game(kSeed);
    game.Add("tap GoToLevels\nwait 2.1\ntap levelButtons[0]");
    json state = game.State();
    ASSERT_EQ(state["mode"], "levels");
    const std::string secret = state["secretWord"];
    // The first letter hint explains itself in a popup over the board and the keyboard.
    game.Add("type " + secret + "\ntap LetterHint\nkey Return\nkey BackSpace\nkey q");
    state = game.State();
    EXPECT_EQ(state["gameState"], "Game");
    EXPECT_EQ(state["currentWordContainerIndex"], 0);
    EXPECT_EQ(RowWord(state, 0), secret);
    EXPECT_EQ(Object(game.Dump(), "popupLetter")["shown"], true);

    // Closed, the popup gives the keys back.
    game.Add("tap HintPopupClose\nkey Return");
    EXPECT_EQ(game.State()["gameState"], "LevelComplete");
}

TEST(LevelsScenario, ATapReachesOnlyTheLevelsOfTheShownPage) {
    // The level select opens on the page of the current level: the last level, the last page.
    const std::string toLevels = "pref-set level int 143\nload 1\ntap GoToLevels\nwait 2.1\n";
    const RunResult away = GameProcess::Run(
        toLevels + "state\ntap Previous\nwait 0.6\ntap levelButtons[143]\n", kSeed);
    EXPECT_EQ(away.status, 1);
    EXPECT_NE(away.err.find("error: line 8: tap: levelButtons[143] is off screen"),
              std::string::npos)
        << away.err;
    ASSERT_EQ(away.lines.size(), 1u);
    EXPECT_EQ(away.lines[0]["levelSelect"]["currentPage"], 9);

    // On its own page the level opens.
    Scenario game(kSeed);
    game.Add(toLevels + "tap Previous\nwait 0.6\ntap Next\nwait 0.6\ntap levelButtons[143]");
    const json state = game.State();
    EXPECT_EQ(state["gameState"], "Game");
    EXPECT_EQ(state["dataManager"]["level"], 143);
}

TEST(HeadlessScenario, AFailingCommandStopsTheRunWithStatusOneAndSaysWhy) {
    struct Case {
        const char* command;
        const char* message;
    };
    const Case cases[] = {
        // Scene 1 starts on the main menu: the game panel is hidden, the record mode locked.
        {"tap tryButton", "error: line 2: tap: tryButton is not shown"},
        {"tap vozararBtn", "error: line 2: tap: vozararBtn is not interactable"},
        {"tap PlayTheGame", "error: line 2: tap: no live object named PlayTheGame"},
        {"type ذرتی", "error: line 2: type: the key for ذ is not shown"},
    };
    for (const Case& c : cases) {
        const RunResult run =
            GameProcess::Run(std::string("state\n") + c.command + "\nstate\n", kSeed);
        EXPECT_EQ(run.status, 1) << c.command;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.command << ": " << run.err;
        EXPECT_EQ(run.lines.size(), 1u) << c.command << ": nothing after the failing line runs";
    }
}

// The driver's own input: what cannot be a script, a screen or a picture stops the run and says
// why, and nothing after it runs.
TEST(HeadlessScenario, InputTheDriverCannotUseFailsWithAClearError) {
    const auto folder = GameProcess::WorkFolder() / "a-folder";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* what;
        std::function<RunResult()> run;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"a script without end", [] { return GameProcess::RunScriptAt("/dev/zero", kSeed); }, 1,
         "error: line 1: script: line longer than 65536 bytes"},
        {"a folder for a script", [&] { return GameProcess::RunScriptAt(folder, kSeed); }, 2,
         "is a directory"},
        {"a density that is no number",
         [] { return GameProcess::Run("state\n", kSeed, "1080x2400@nan"); }, 2,
         "--screen takes WxH@DPI"},
        {"an endless density", [] { return GameProcess::Run("state\n", kSeed, "1080x2400@inf"); },
         2, "--screen takes WxH@DPI"},
        {"a screenshot that cannot be written",
         [] { return GameProcess::Run("screenshot /dev/full\nstate\n", kSeed); }, 1,
         "error: line 1: screenshot: could not write /dev/full"},
    };
    for (const Case& c : cases) {
        const RunResult run = c.run();
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_TRUE(run.lines.empty()) << c.what;
    }
    std::filesystem::remove(folder);
}

TEST(HeadlessScenario, AScriptMayOpenWithAByteOrderMark) {
    const RunResult run = GameProcess::Run("\xEF\xBB\xBFstate\n", kSeed);
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0]["scene"], 1);
}

}  // namespace
}  // namespace scenario
