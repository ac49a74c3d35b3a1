/*
 * Plays guesses through whole mode scenes and checks what a win, a loss, a rejected word or a key
 * press does to the row, the game state and the saved values. A test usually writes prefs, loads a
 * scene with DefaultSetup, calls PlayButtonCallback to leave the menu state and then submits
 * words. Prefs come first because values such as the daily count are read when the scene starts.
 * Much of the checking is about order and atomicity: what listeners of a win already see in the
 * ledger, and whether a process killed during the win leaves a partly saved result.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Utf.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "game/core/Fa.h"
#include "game/core/LevelsWinHooks.h"
#include "game/core/PrefsKeys.h"
#include "game/flow/LevelTable.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/ExpectLog.h"

namespace game::testing {
namespace {

using engine::PlayerPrefs;

const std::u16string kSecret = u"ستاره";  // also the word of level 38
// Six accepted words that are not the secret, one for each row, so submitting them in turn loses
// the game. The last one shares its third, fourth and fifth letters with the secret, which the
// hint test uses.
const std::vector<std::u16string> kWrong = {u"کتیبه", u"جانور", u"مدارس",
                                            u"آدامس", u"مراسم", u"عصاره"};
// Five letters, so the row fills and the try button works, but missing from the accepted words.
const std::u16string kNotAWord = u"ببببب";

// Puts the line break after each word, the last one included.
std::u16string Lines(const std::vector<std::u16string>& words, std::u16string_view lineBreak) {
    std::u16string text;
    for (const auto& word : words) {
        text += word;
        text += lineBreak;
    }
    return text;
}

// A setup that serves all three modes: the secret is the record list's single word, the daily word
// and the word of level 38, so a test that wants it in levels mode has to store level 38 before
// loading.
SceneSetup DefaultSetup() {
    SceneSetup setup;
    std::vector<std::u16string> accepted = kWrong;
    accepted.push_back(kSecret);
    // The levels test wins at 0, 142 and 143, so the answers of those levels must be accepted
    // words too.
    for (int level : {0, 142, 143}) {
        accepted.emplace_back(LevelTable::Row(level)->word);
    }
    setup.accepted = Lines(accepted, u"\n");
    setup.recordWords = kSecret + u"\r\n";
    setup.dailyWord = kSecret;
    return setup;
}

class InputTest : public FlowTest {
protected:
    // What a LevelComplete listener sees of the ledger when the win is announced.
    struct Seen {
        // A value of -1 after a win means that the listener was not called.
        int coins = -1;
        int level = -1;
        int score = -1;
    };
    // Fills `seen` at the moment LevelComplete is announced. The caller must keep the returned
    // connection, since dropping it ends the watch, and `seen` has to outlive it.
    template <class Mode>
    static engine::ScopedConnection WatchWin(Seen& seen) {
        using State = typename ModeTraits<Mode>::State;
        return ModeTraits<Mode>::GameManager::onGameStateChanged.Subscribe([&seen](State state) {
            if (state == State::LevelComplete) {
                seen = {DataManager::instance->coins, DataManager::instance->level,
                        DataManager::instance->score};
            }
        });
    }
    // Commits of the in-memory store since the last call.
    static int Commits() {
        // Works only while the in-memory store is active; with another backend the reference cast
        // throws. The previous total may come from an earlier store, so the first call after Clean
        // just sets the baseline and its result means nothing.
        const int count =
            dynamic_cast<engine::MemoryPrefsBackend&>(PlayerPrefs::Backend()).CommitCount();
        const int since = count - commitsSeen;
        commitsSeen = count;
        return since;
    }
    static inline int commitsSeen = 0;

    // Uses up all six rows from a freshly started round. A failed assertion here returns from this
    // helper alone, and the calling test carries on.
    template <class Mode>
    static void LoseAll() {
        for (const auto& word : kWrong) {
            ASSERT_TRUE(Submit<Mode>(word));
        }
    }
};

// Wins once in each row, after as many wrong guesses as the row's index.
TEST_F(InputTest, RecordWinPaysSixToOnePointsByRowAndTenCoinsBeforeItIsAnnounced) {
    for (int row = 0; row < 6; ++row) {
        Clean();
        // A score and a best that differ let the two be told apart: a win in the first row gives 9
        // and lifts the best to 9, one in the last row gives 4 and leaves the best at 5.
        PlayerPrefs::SetInt(PrefsKeys::kScore, 3);
        PlayerPrefs::SetInt(PrefsKeys::kBestScore, 5);
        Load<RecordMode>(DefaultSetup());
        Seen seen;
        auto watch = WatchWin<RecordMode>(seen);
        GameManager::instance->PlayButtonCallback();
        for (int i = 0; i < row; ++i) {
            ASSERT_TRUE(Submit<RecordMode>(kWrong[static_cast<std::size_t>(i)]));
        }
        ASSERT_TRUE(Submit<RecordMode>(kSecret));

        // Six points for the first row, one less for each row further down, added to the 3 already
        // saved.
        const int score = 3 + 6 - row;
        EXPECT_EQ(GameManager::instance->gameState, GameState::LevelComplete) << row;
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kScore), score) << row;
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kBestScore), std::max(5, score)) << row;
        // With no coins saved the ledger starts at 100, and a win adds 10.
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kCoins), 110) << row;
        // In record mode the listener already finds the new balance and score; the levels mode
        // announces its win before paying.
        EXPECT_EQ(seen.coins, 110) << "the win screen already sees the coins";
        EXPECT_EQ(seen.score, score);
        EXPECT_FALSE(InputManager::instance->canAddLetter);
        EXPECT_EQ(InputManager::instance->currentWordContainerIndex, row);
        EXPECT_TRUE(InputManager::instance->tryButton->interactable()) << "left as it was";
    }
}

TEST_F(InputTest, LossInAnyModeResetsTheRecordScoreAndKeepsTheBest) {
    // The callable plays the loss and has to run before prefs are read, which the first
    // expectation sees to. The fallback of -1 makes a missing score differ from one that was reset
    // to 0.
    auto check = [](const char* mode, auto loseAndGetState, int gameover) {
        EXPECT_EQ(loseAndGetState(), gameover) << mode;
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kScore, -1), 0) << mode;
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kBestScore), 20) << mode;
    };
    // Runs before each load, as the three modes share one record score and the loss before has
    // already reset it.
    auto prepare = [] {
        Clean();
        PlayerPrefs::SetInt(PrefsKeys::kScore, 7);
        PlayerPrefs::SetInt(PrefsKeys::kBestScore, 20);
        PlayerPrefs::SetInt(PrefsKeys::kLevel, 38);
    };
    prepare();
    Load<RecordMode>(DefaultSetup());
    check(
        "record",
        [] {
            GameManager::instance->PlayButtonCallback();
            LoseAll<RecordMode>();
            // One past the last row's index, so no row is left to type into.
            EXPECT_EQ(InputManager::instance->currentWordContainerIndex, 6);
            EXPECT_FALSE(InputManager::instance->canAddLetter);
            EXPECT_FALSE(InputManager::instance->tryButton->interactable());
            // Each mode has its own state enum, so the value is cast to int for the shared check;
            // Gameover is 3 in all of them.
            return static_cast<int>(GameManager::instance->gameState);
        },
        3);
    prepare();
    Load<LevelsMode>(DefaultSetup());
    check(
        "levels",
        [] {
            GameManagerLevels::instance->PlayButtonCallback();
            LoseAll<LevelsMode>();
            EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kLevel), 38)
                << "the same level is offered again";
            return static_cast<int>(GameManagerLevels::instance->gameState);
        },
        3);
    prepare();
    Load<DailyMode>(DefaultSetup());
    check(
        "daily",
        [] {
            GameManagerDaily::instance->PlayButtonCallback();
            LoseAll<DailyMode>();
            return static_cast<int>(GameManagerDaily::instance->gameState);
        },
        3);
}

// Follows the order of a levels win: the state change, the countCoins hook, the coins and the
// level, and the levelSetter hook last. Whatever animates the balance from its old value depends
// on being called before the credit.
TEST_F(InputTest, LevelsWinIsAnnouncedFirstThenRaisesTheLevelUpTo143AndPaysTen) {
    struct Case {
        int level;
        int levelAfter;
    };
    // Level 142 still moves up to 143, while 143 stays where it is although its win is paid like
    // the others.
    for (const Case& c : {Case{0, 1}, Case{142, 143}, Case{143, 143}}) {
        Clean();
        PlayerPrefs::SetInt(PrefsKeys::kLevel, c.level);
        Load<LevelsMode>(DefaultSetup());
        Seen seen;
        auto watch = WatchWin<LevelsMode>(seen);
        std::vector<Seen> hooks;
        // Both hooks append to one list, so an entry's position shows which was raised first; the
        // score is not looked at here and is filled with 0.
        engine::ScopedConnection countCoins = LevelsWinHooks::countCoins.Subscribe([&] {
            hooks.push_back({DataManager::instance->coins, DataManager::instance->level, 0});
        });
        engine::ScopedConnection levelSetter = LevelsWinHooks::levelSetter.Subscribe([&] {
            hooks.push_back({DataManager::instance->coins, DataManager::instance->level, 0});
        });

        GameManagerLevels::instance->PlayButtonCallback();
        ASSERT_TRUE(Submit<LevelsMode>(LevelTable::Row(c.level)->word)) << c.level;

        EXPECT_EQ(GameManagerLevels::instance->gameState, GameStateLevels::LevelComplete);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kLevel), c.levelAfter) << c.level;
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kCoins), 110) << c.level;
        EXPECT_EQ(seen.coins, 100) << "listeners of the win run before the coins";
        EXPECT_EQ(seen.level, c.level) << "and before the level moves on";
        ASSERT_EQ(hooks.size(), 2u);
        EXPECT_EQ(hooks[0].coins, 100) << "the coin counter starts before the coins are added";
        EXPECT_EQ(hooks[0].level, c.level);
        EXPECT_EQ(hooks[1].coins, 110) << "the level buttons are set last";
        EXPECT_EQ(hooks[1].level, c.levelAfter);
    }
}

// A file store that kills the process right after its Nth write (a change or a commit) once
// armed, as a crash or a player closing the game would.
class KillAtWrite : public engine::PrefsBackend {
public:
    // Counting starts when `armed` is set, so killAt 1 stops the process after the first write of
    // the win and not during loading.
    KillAtWrite(const std::filesystem::path& path, int killAt) : store_(path), killAt_(killAt) {}

    const engine::PrefValue* Find(std::string_view key) const override { return store_.Find(key); }
    void Set(std::string_view key, engine::PrefValue value) override {
        store_.Set(key, std::move(value));
        Wrote();
    }
    void Delete(std::string_view key) override {
        store_.Delete(key);
        Wrote();
    }
    void DeleteAll() override {
        store_.DeleteAll();
        Wrote();
    }
    std::vector<engine::PrefEntry> Entries() const override { return store_.Entries(); }
    // Opening a batch is passed on without being counted. Changes inside a batch do count, so a
    // kill can land between two of them, before the commit.
    void BeginBatch() override { store_.BeginBatch(); }
    void CommitBatch() override {
        store_.CommitBatch();
        Wrote();
    }

    // Static, so the win lambdas can arm it without reaching the backend. It is set in the forked
    // child only, and the parent's copy stays false for the next fork.
    static inline bool armed = false;

private:
    // Runs after the store has taken the write. The order of the condition keeps writes_ at 0
    // until the store is armed, and SIGKILL cannot be caught, so no destructor or handler gets to
    // finish the work.
    void Wrote() {
        if (armed && ++writes_ == killAt_) {
            ::kill(::getpid(), SIGKILL);
        }
    }

    engine::SqlitePrefsBackend store_;
    int killAt_;
    int writes_ = 0;
};

// Repeats each win in a child process, killing it one write later every time, until a child gets
// through. If a win made four writes, runs 1 to 4 would be killed and run 5 would finish.
TEST_F(InputTest, AKillAtAnyWriteOfAWinNeverSavesHalfOfIt) {
    struct Case {
        const char* name;
        std::function<void()> win;
        // coins, score, bestScore, level: before the win and after it
        std::vector<int> before;
        std::vector<int> after;
    };
    const std::vector<Case> cases = {
        {"levels",
         [] {
             Load<LevelsMode>(DefaultSetup());
             GameManagerLevels::instance->PlayButtonCallback();
             KillAtWrite::armed = true;
             Submit<LevelsMode>(kSecret);
         },
         {100, 0, 0, 38},
         {110, 0, 0, 39}},
        {"record",
         [] {
             Load<RecordMode>(DefaultSetup());
             GameManager::instance->PlayButtonCallback();
             KillAtWrite::armed = true;
             Submit<RecordMode>(kSecret);
         },
         {100, 0, 0, 38},
         {110, 6, 6, 38}},
    };
    // mkdtemp replaces the six X's in place, so it needs the writable buffer, and the directory's
    // real name can be read only afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tirvandel-win-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    for (const Case& c : cases) {
        bool finished = false;
        // Ends at the first run that outlasts its kill point; the bound of 100 turns a win that
        // never gets there into a failure further down.
        for (int killAt = 1; !finished && killAt < 100; ++killAt) {
            SCOPED_TRACE(std::string(c.name) + ", killed at write " + std::to_string(killAt));
            // A file of its own for each run, so that no result of an earlier kill is read back.
            const std::filesystem::path file = dir / (c.name + std::to_string(killAt));
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Drops the engine state inherited from the parent before the file store is put in
                // place.
                Clean();
                PlayerPrefs::SetBackend(std::make_unique<KillAtWrite>(file, killAt));
                PlayerPrefs::SetInt(PrefsKeys::kLevel, 38);
                c.win();
                // Leaves without running destructors or the test framework's exit work, so the
                // parent finds what the win itself wrote and not something flushed on the way out.
                _exit(0);
            }
            int status = 0;
            // The file is opened below only after the child has ended, so the two processes do not
            // use it together.
            ASSERT_EQ(waitpid(child, &status, 0), child);
            finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            // Any other ending, such as a crash with a different signal or a non-zero exit code,
            // is a failure and not a kill point.
            ASSERT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL));

            engine::SqlitePrefsBackend store(file);
            // Keys the run never wrote take the game's starting values, hence 100 for coins;
            // without that, a kill before the first credit would read as 0 coins.
            auto get = [&](std::string_view key, int fallback) {
                const engine::PrefValue* value = store.Find(key);
                return value ? std::get<std::int32_t>(*value) : fallback;
            };
            const std::vector<int> saved = {get(PrefsKeys::kCoins, 100), get(PrefsKeys::kScore, 0),
                                            get(PrefsKeys::kBestScore, 0),
                                            get(PrefsKeys::kLevel, 0)};
            if (finished) {
                EXPECT_EQ(saved, c.after);
            } else {
                // Both full states are fine, because a kill may fall just before the commit or
                // just after it. A mix such as 110 coins at level 38 in the levels case is what
                // must not turn up.
                EXPECT_TRUE(saved == c.before || saved == c.after)
                    << "coins " << saved[0] << ", score " << saved[1] << ", best " << saved[2]
                    << ", level " << saved[3];
            }
        }
        EXPECT_TRUE(finished) << c.name << ": the win never finished";
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// One commit per guess is what makes the result all or nothing: a levels win changes coins and
// level, and a second commit would open a gap between them.
TEST_F(InputTest, EachGuessThatChangesSavedValuesIsOneCommit) {
    struct Case {
        const char* name;
        std::function<void()> guess;  // the last guess, after the scene is loaded and playing
    };
    const std::vector<Case> cases = {
        {"levels win",
         [] {
             Load<LevelsMode>(DefaultSetup());
             GameManagerLevels::instance->PlayButtonCallback();
             // Called for its side effect: it moves the baseline past the writes of loading and
             // starting, so the final count covers one guess.
             Commits();
             Submit<LevelsMode>(kSecret);
         }},
        {"record win",
         [] {
             Load<RecordMode>(DefaultSetup());
             GameManager::instance->PlayButtonCallback();
             Commits();
             Submit<RecordMode>(kSecret);
         }},
        {"daily win",
         [] {
             Load<DailyMode>(DefaultSetup());
             GameManagerDaily::instance->PlayButtonCallback();
             Commits();
             Submit<DailyMode>(kSecret);
         }},
        {"record loss",
         [] {
             Load<RecordMode>(DefaultSetup());
             GameManager::instance->PlayButtonCallback();
             // Stops one short of the end, playing five wrong guesses; the sixth, which loses the
             // round, is submitted after the baseline is set.
             for (std::size_t i = 0; i + 1 < kWrong.size(); ++i) {
                 Submit<RecordMode>(kWrong[i]);
             }
             Commits();
             Submit<RecordMode>(kWrong.back());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        PlayerPrefs::SetInt(PrefsKeys::kLevel, 38);
        c.guess();
        EXPECT_EQ(Commits(), 1);
    }
}

TEST_F(InputTest, LevelsLossShowsTheCoinsAndDisablesGive5AtFourCoinsOrFewer) {
    // The values sit on both sides of the price: 4 coins are too few and 5 are just enough.
    for (const auto& [coins, enabled] :
         std::vector<std::pair<int, bool>>{{0, false}, {4, false}, {5, true}}) {
        Clean();
        PlayerPrefs::SetInt(PrefsKeys::kCoins, coins);
        PlayerPrefs::SetInt(PrefsKeys::kLevel, 38);
        Load<LevelsMode>(DefaultSetup());
        GameManagerLevels::instance->PlayButtonCallback();
        LoseAll<LevelsMode>();
        EXPECT_EQ(GameManagerLevels::instance->gameState, GameStateLevels::Gameover);
        EXPECT_EQ(InputManagerLevels::instance->give5Btn->interactable(), enabled) << coins;
        // The label goes through the same conversion as the game's own text, so comparing with
        // plain digits would not do.
        EXPECT_EQ(InputManagerLevels::instance->coinText->text(),
                  Fa::faConvert(engine::Utf::ToUtf16(std::to_string(coins))));
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kCoins), coins) << "a loss costs nothing";
    }
}

// A credit while the loss screen is up (an ad watched there) shows in its balance, and in the
// levels mode makes the way back payable; a credit during a round leaves the loss label alone.
TEST_F(InputTest, TheLossScreenFollowsACreditAndItCanPayTheWayBack) {
    const auto shaped = [](int coins) {
        return Fa::faConvert(engine::Utf::ToUtf16(std::to_string(coins)));
    };
    Clean();
    PlayerPrefs::SetInt(PrefsKeys::kCoins, 2);
    PlayerPrefs::SetInt(PrefsKeys::kLevel, 38);
    Load<LevelsMode>(DefaultSetup());
    GameManagerLevels::instance->PlayButtonCallback();
    LoseAll<LevelsMode>();
    InputManagerLevels& levels = *InputManagerLevels::instance;
    ASSERT_FALSE(levels.give5Btn->interactable());
    // 2 + 2 = 4 stays below the price and a further 5 makes 9, so the button has to change in step
    // with the ledger and not only when the screen opens.
    DataManager::instance->AddCoins(2);
    EXPECT_EQ(levels.coinText->text(), shaped(4));
    EXPECT_FALSE(levels.give5Btn->interactable()) << "4 coins do not pay for it";
    DataManager::instance->AddCoins(5);
    EXPECT_EQ(levels.coinText->text(), shaped(9));
    EXPECT_TRUE(levels.give5Btn->interactable());
    GameManagerLevels::instance->Give5CoinsAndBack();
    // Paying takes 5 from 9. The label keeps showing 9, as it follows the ledger only while the
    // loss screen is up.
    EXPECT_EQ(DataManager::instance->coins, 4);
    EXPECT_EQ(levels.coinText->text(), shaped(9)) << "the loss screen is gone";

    Clean();
    PlayerPrefs::SetInt(PrefsKeys::kCoins, 30);
    Load<DailyMode>(DefaultSetup());
    GameManagerDaily::instance->PlayButtonCallback();
    // 30 + 5 = 35 during the round must not reach the label; after the loss the next credit shows
    // the full 40.
    DataManager::instance->AddCoins(5);
    EXPECT_EQ(InputManagerDaily::instance->coinText->text(), u"") << "no loss yet";
    LoseAll<DailyMode>();
    DataManager::instance->AddCoins(5);
    EXPECT_EQ(InputManagerDaily::instance->coinText->text(), shaped(40));
}

TEST_F(InputTest, DailyMarksEveryGuessWithTodayAndAWinExtendsTheStreakOnce) {
    PlayerPrefs::SetInt(PrefsKeys::kDailyCount, 3);
    // Set after the fixture has reset Data, as the stored date is taken from this clock: month
    // first, then day and year.
    Data::realTimeNow = {2024, 5, 11, 9, 30, 0};
    Load<DailyMode>(DefaultSetup());
    // Had the win read this value, it would store 9; the expected 4 is the 3 found at the start
    // plus one.
    PlayerPrefs::SetInt(PrefsKeys::kDailyCount, 8);  // read at start, not at the win
    GameManagerDaily::instance->PlayButtonCallback();

    ASSERT_TRUE(Submit<DailyMode>(kNotAWord));
    EXPECT_EQ(PlayerPrefs::GetString(PrefsKeys::kLastDateAttempted), "05/11/2024")
        << "a rejected word also uses up today";

    engine::GameObject* hidden = InputManagerDaily::instance->letterContainersWin.at(0).get();
    ASSERT_TRUE(Submit<DailyMode>(kSecret));
    EXPECT_EQ(GameManagerDaily::instance->gameState, GameStateDaily::LevelComplete);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kDailyCount), 4);
    EXPECT_FALSE(hidden->activeSelf());
    // The fallback of -1 shows that the keys were never written, which a comparison with the
    // default balance could not tell.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kCoins, -1), -1) << "the daily win pays nothing";
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kScore, -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey(PrefsKeys::kLastSecretWord));

    // Starts another round in the same scene, so the count read at the start is still 3 and a
    // second win arrives at 4 once more.
    GameManagerDaily::instance->NextButtonCallback();
    ASSERT_TRUE(Submit<DailyMode>(kSecret));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kDailyCount), 4)
        << "a second win stores the same count";

    Data::realTimeNow = {2025, 1, 2, 0, 0, 0};
    GameManagerDaily::instance->NextButtonCallback();
    Frames(3);  // the word of the same reply arrives again
    ASSERT_TRUE(Submit<DailyMode>(kWrong[0]));
    EXPECT_EQ(PlayerPrefs::GetString(PrefsKeys::kLastDateAttempted), "01/02/2025")
        << "the date is read at each guess";
}

// The places a guess finds go to the hint list of the mode being played, whatever the mode flags
// say (a mode scene loaded straight away, without the menu setting them).
TEST_F(InputTest, EachModeScoresIntoItsOwnHintListWhateverTheModeFlags) {
    // Plays the same guess with the mode flags off and then on; the result must not differ,
    // because the list is chosen by the scene's own mode.
    auto check = [](const char* mode, auto play) {
        for (bool flags : {false, true}) {
            Clean();
            PlayerPrefs::SetInt(PrefsKeys::kLevel, 38);
            Data::isInLevels = flags;
            Data::isInDaily = flags;
            // The guess and the secret agree in their last three letters, which are indices 2, 3
            // and 4 counted from zero.
            EXPECT_EQ(play(), (std::vector<std::int32_t>{2, 3, 4})) << mode << " flags " << flags;
        }
    };
    check("record", [] {
        Load<RecordMode>(DefaultSetup());
        GameManager::instance->PlayButtonCallback();
        EXPECT_TRUE(Submit<RecordMode>(u"عصاره"));
        return HintManager::instance->letterHintGivenIndices;
    });
    check("levels", [] {
        Load<LevelsMode>(DefaultSetup());
        GameManagerLevels::instance->PlayButtonCallback();
        EXPECT_TRUE(Submit<LevelsMode>(u"عصاره"));
        return HintManagerLevels::instance->letterHintGivenIndices;
    });
    check("daily", [] {
        Load<DailyMode>(DefaultSetup());
        GameManagerDaily::instance->PlayButtonCallback();
        EXPECT_TRUE(Submit<DailyMode>(u"عصاره"));
        return HintManagerDaily::instance->letterHintGivenIndices;
    });
}

TEST_F(InputTest, TheDictionaryAcceptsOnlyLinesOfFiveLetters) {
    // Several of the texts below have no line of exactly five letters, which the input controller
    // reports as an error, so the error is expected here.
    testing_support::ExpectLog expected(
        engine::LogLevel::Error, "record input: the accepted-words text holds no five-letter word");
    struct Case {
        std::u16string text;
        std::u16string guess;
        bool accepted;
    };
    // The near misses each rule out a looser search. The longer line holds the secret from its
    // fourth letter on, and the guess across the break would match if the line breaks were simply
    // removed.
    const std::vector<Case> cases = {
        {u"کتیبه\nستاره\n", u"ستاره", true},
        {u"کتیبه\r\nستاره", u"ستاره", true},
        {u"کتیبه\nستاره\n", u"جانور", false},
        {u"ابرستارهها\n", u"ستاره", false},    // inside a longer line
        {u"ستاره \n", u"ستاره", false},        // a line of six units
        {u"ستاره\nکتیبه\n", u"تارهک", false},  // across a line break
        {u"ستار\n", u"ستار", true},            // not a full row: the plain search
        {u"", u"ستاره", false},
    };
    for (const Case& c : cases) {
        Clean();
        SceneSetup setup = DefaultSetup();
        setup.accepted = c.text;
        Load<RecordMode>(setup);
        // Asks the controller directly, since a four-letter guess could not be submitted through
        // the try button.
        EXPECT_EQ(InputManager::instance->IsAcceptedWord(c.guess), c.accepted)
            << engine::Utf::ToUtf8(c.guess) << " in " << engine::Utf::ToUtf8(c.text);
    }
}

// Holds the dictionary build behind a gate and submits while it is still shut, so the guess has to
// wait for the whole text and not be judged on an unfinished one.
TEST_F(InputTest, AGuessSubmittedBeforeTheDictionaryIsReadyIsJudgedOnTheWholeOfIt) {
    std::promise<void> gate;
    // A shared_future can be copied into the hook, which a plain future cannot.
    std::shared_future<void> opened = gate.get_future().share();
    InputManager::beforeDictionaryBuild = [opened] { opened.wait(); };
    Load<RecordMode>(DefaultSetup());  // the first frame runs while the build is held
    // Taken away once the scene has started its build, so that no later scene waits on this test's
    // gate.
    InputManager::beforeDictionaryBuild = nullptr;
    Frames(2);
    GameManager::instance->PlayButtonCallback();
    EXPECT_FALSE(InputManager::instance->IsDictionaryReady()) << "still held";
    // Submit blocks this thread until the dictionary is ready, so the gate has to be opened from
    // another one; opening it after Submit would hang the test.
    std::thread opener([&] { gate.set_value(); });
    Submit<RecordMode>(kNotAWord);
    opener.join();
    EXPECT_EQ(InputManager::instance->currentWordContainerIndex, 0) << "not a word";
    EXPECT_TRUE(InputManager::instance->popupUnMatchWindow->activeSelf());
    EXPECT_EQ(Shown<RecordMode>(0), u"");
    // An accepted word uses up the row, which shows that the rejection above came from the word
    // and not from a missing dictionary.
    Submit<RecordMode>(kWrong[0]);
    EXPECT_EQ(InputManager::instance->currentWordContainerIndex, 1) << "a word, scored";
    ASSERT_TRUE(Submit<RecordMode>(kSecret));
    EXPECT_EQ(GameManager::instance->gameState, GameState::LevelComplete);
}

// The rejection happens in the second row, so that staying on the row can be told apart from going
// back to the first.
TEST_F(InputTest, ARejectedWordEmptiesTheRowAndShowsTheNoticeForTwoSeconds) {
    PlayerPrefs::SetInt(PrefsKeys::kScore, 4);
    Load<RecordMode>(DefaultSetup());
    GameManager::instance->PlayButtonCallback();
    ASSERT_TRUE(Submit<RecordMode>(kWrong[0]));
    InputManager& input = *InputManager::instance;
    engine::GameObject& notice = *input.popupUnMatchWindow;

    ASSERT_TRUE(Submit<RecordMode>(kNotAWord));
    EXPECT_EQ(Shown<RecordMode>(1), u"");
    EXPECT_EQ(Row<RecordMode>(1).currentLetterIndex, 0);
    EXPECT_EQ(input.currentWordContainerIndex, 1) << "no row used";
    EXPECT_TRUE(input.canAddLetter);
    EXPECT_FALSE(input.tryButton->interactable());
    EXPECT_EQ(GameManager::instance->gameState, GameState::Game);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kScore), 4);
    EXPECT_TRUE(notice.activeSelf());

    Frames(115);  // about 1.92 s
    EXPECT_TRUE(notice.activeSelf());
    // 121 frames in all, about 2.02 seconds, which is just past the two seconds.
    Frames(6);
    EXPECT_FALSE(notice.activeSelf());

    ASSERT_TRUE(Submit<RecordMode>(kSecret)) << "the same row takes the guess again";
    // Still the second row, so the win pays 5 points on top of the 4; had the rejected word used a
    // row, it would pay 4.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kScore), 4 + 5);
}

TEST_F(InputTest, KeysStopAtAFullRowAndBackspaceWorksOnlyInTheGameState) {
    Load<RecordMode>(DefaultSetup());
    InputManager& input = *InputManager::instance;
    // Counting the events separately from the row's text shows which key presses are announced and
    // which are dropped.
    int added = 0;
    int removed = 0;
    engine::ScopedConnection onAdded = InputManager::onLetterAdded.Subscribe([&] { ++added; });
    engine::ScopedConnection onRemoved =
        InputManager::onLetterRemoved.Subscribe([&] { ++removed; });

    input.BackspacePressedCallback();  // Menu: nothing, not even the event
    EXPECT_EQ(removed, 0);

    GameManager::instance->PlayButtonCallback();
    input.BackspacePressedCallback();  // an empty row: nothing removed, still announced
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(input.canAddLetter);

    Type(u"ستار");
    EXPECT_FALSE(input.tryButton->interactable());
    // The first of these two letters completes the row as the fifth, so five additions are
    // announced for six typed letters.
    Type(u"هک");  // the sixth letter is ignored
    EXPECT_EQ(added, 5);
    EXPECT_EQ(Shown<RecordMode>(0), kSecret);
    EXPECT_FALSE(input.canAddLetter);
    EXPECT_TRUE(input.tryButton->interactable());

    input.BackspacePressedCallback();
    EXPECT_EQ(Shown<RecordMode>(0), u"ستار");
    EXPECT_TRUE(input.canAddLetter);
    EXPECT_FALSE(input.tryButton->interactable());
    // One for the empty row earlier and one for this letter; the press in the menu state did not
    // count.
    EXPECT_EQ(removed, 2);
    EXPECT_FALSE(input.tryButton->Press()) << "an incomplete row cannot be tried";
}

}  // namespace
}  // namespace game::testing
