/*
 * Drives WordManagerDaily, and the daily round around it, against scripted replies to the daily
 * word request. DailyWord builds the component with its button, popups and retry arrow by hand,
 * ticks frames until a reply lands, then compares the word, the screen and the captured log.
 * DailyRound loads the whole daily scene through FlowTest and checks what a refetch or a refused
 * word does to a game in play. Data::realTimeNow supplies the date in the request, so it has to be
 * set before the component is ticked or the scene loaded.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Utf.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/WordManagerDaily.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/game/online/OnlineFixture.h"
#include "tests/support/ExpectLog.h"

namespace game::testing {
namespace {

using engine::FakeHttpBackend;
using engine::HttpResponse;
using engine::LogLevel;

// The full address expected for 11 May 2024, with month and day padded to two digits. It serves
// both as the script key and as the expected entry in the request list, so a change in parameter
// order or date format fails the tests.
const std::string kRequest =
    "http://127.0.0.1:47310/games/getDailyDataByPackageName?date=2024-05-11&packageName=com.qavr."
    "tirvandel";

// Pastes the word between the quotes as it stands, without JSON escaping, so a word holding a
// quote or a backslash would make the body malformed.
std::string WordReply(const std::string& word) {
    return R"({"success":true,"status":200,"message":"","data":{"SecretWord":")" + word + R"("}})";
}

// The daily word source with every screen object it drives.
class DailyWord : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Has to follow the base SetUp, whose Clean() resets Data. Tests that call Clean()
        // themselves set the date again for the same reason.
        Data::realTimeNow = {2024, 5, 11, 9, 0, 0};
    }

    // Builds the component in the current world and wires every field before returning, so the
    // caller's first Frame() already finds them set. The fixture's pointers are overwritten on
    // each call, which makes the two screen checks look at the newest set of objects.
    WordManagerDaily* Create() {
        auto& world = engine::World::Current();
        button = world.CreateObject("dailyButton")->AddComponent<engine::Button>();
        errorPopup = world.CreateObject("errorPopup");
        loading = world.CreateObject("loadingWordPopup");
        retry = world.CreateObject("retryButton");
        animator = retry->AddComponent<engine::Animator>();
        // All three start hidden, so one that is visible later was shown by the component and not
        // left over from construction.
        for (engine::GameObject* object : {errorPopup, loading, retry}) {
            object->SetActive(false);
        }
        auto* words = world.CreateObject("words")->AddComponent<WordManagerDaily>();
        words->dailyButton = button;
        words->errorPopup = errorPopup;
        words->loadingWordPopup = loading;
        words->retryButton = retry;
        words->retryAnimator = animator;
        return words;
    }

    // Success and failure are exact opposites for the button, the error popup and the retry
    // object, while the loading popup is hidden in both because the request is over.
    void ExpectSuccessScreen() {
        EXPECT_TRUE(button->interactable());
        EXPECT_FALSE(errorPopup->activeSelf());
        EXPECT_FALSE(retry->activeSelf());
        EXPECT_FALSE(loading->activeSelf());
    }
    void ExpectFailureScreen() {
        EXPECT_FALSE(button->interactable());
        EXPECT_TRUE(errorPopup->activeSelf());
        EXPECT_TRUE(retry->activeSelf());
        EXPECT_FALSE(loading->activeSelf());
    }

    // These point into the world that the last Create() used. After Clean() has reset the engine
    // they must not be read until Create() has run again.
    engine::Button* button = nullptr;
    engine::GameObject* errorPopup = nullptr;
    engine::GameObject* loading = nullptr;
    engine::GameObject* retry = nullptr;
    engine::Animator* animator = nullptr;
};

// Runs each kind of reply through a new world and checks four things together: the word in use,
// the screen, the log line and the number of requests. A row that fails is named by its
// SCOPED_TRACE text.
TEST_F(DailyWord, EveryReplyOfTheBackendEndsInItsScreenWordAndLogLine) {
    struct Case {
        const char* what;
        HttpResponse reply;
        std::u16string word;
        bool success;
        LogLevel level;
        const char* logged;
        const char* readerWarning = nullptr;  // the JSON reader's own line about the reply
    };
    // The rows fall into three groups. A failed transfer, an unreadable body or a word the
    // keyboard cannot spell gives one fallback word and an error. A readable reply that reports no
    // success or carries no data gives a different word and a warning. Only five keyboard letters
    // give the success screen. The 404 row has a JSON body too, yet lands in the error group,
    // because the HTTP status decides before the body does.
    const std::vector<Case> cases = {
        {"unreachable", HttpResponse::ConnectionFailure("Connection refused"), u"خطاطی", false,
         LogLevel::Error, "API Error: Connection refused"},
        {"404 with a JSON body",
         HttpResponse::FromStatus(404, R"({"success":false,"message":"no such game"})"), u"خطاطی",
         false, LogLevel::Error, "API Error: "},
        {"success false with a message",
         HttpResponse::Ok(R"({"success":false,"status":404,"message":"no word for 2024-05-11"})"),
         u"ندارد", false, LogLevel::Warning, "API Warning: no word for 2024-05-11"},
        {"success without data", HttpResponse::Ok(R"({"success":true,"message":"empty"})"),
         u"ندارد", false, LogLevel::Warning, "API Warning: empty"},
        {"data null", HttpResponse::Ok(R"({"success":true,"message":"nil","data":null})"), u"ندارد",
         false, LogLevel::Warning, "API Warning: nil"},
        {"not JSON", HttpResponse::Ok("<html>gateway</html>"), u"خطاطی", false, LogLevel::Error,
         "Parsing Error: ", "JsonReader: malformed JSON"},
        {"a word of four letters", HttpResponse::Ok(WordReply("ستار")), u"خطاطی", false,
         LogLevel::Error, "not five letters of the keyboard"},
        {"a word of six letters", HttpResponse::Ok(WordReply("ستارها")), u"خطاطی", false,
         LogLevel::Error, "not five letters of the keyboard"},
        {"Latin letters", HttpResponse::Ok(WordReply("hello")), u"خطاطی", false, LogLevel::Error,
         "not five letters of the keyboard"},
        {"an Arabic kaf, not on the keyboard", HttpResponse::Ok(WordReply("كتابی")), u"خطاطی",
         false, LogLevel::Error, "not five letters of the keyboard"},
        {"no SecretWord in data", HttpResponse::Ok(R"({"success":true,"data":{}})"), u"خطاطی",
         false, LogLevel::Error, "the daily word \"\" is not five letters of the keyboard"},
        {"a word", HttpResponse::Ok(WordReply("ستاره")), u"ستاره", true, LogLevel::Debug,
         "Secret Word: ستاره"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Optionals let a row without an error or warning declare nothing, and keep a declared
        // expectation alive until the end of its iteration.
        std::optional<testing_support::ExpectLog> expected;
        std::optional<testing_support::ExpectLog> readerWarning;
        if (c.level != LogLevel::Debug) {
            expected.emplace(c.level, c.logged);
        }
        // A malformed body is reported twice, first by the JSON reader as a warning and then by
        // the component as a parsing error, so that row needs a second expectation.
        if (c.readerWarning) {
            readerWarning.emplace(LogLevel::Warning, c.readerWarning);
        }
        // Gives the row a new backend and an empty log. Without it the request list and the
        // captured lines would still hold those of the row before.
        Clean();
        Data::realTimeNow = {2024, 5, 11, 9, 0, 0};
        // Holding the reply keeps the request open across the first frame, the only time at which
        // the loading popup and IsFetching() can be observed.
        http->SetDelivery(FakeHttpBackend::Delivery::Held);
        http->Script(kRequest, c.reply);
        WordManagerDaily* words = Create();
        Frame();
        EXPECT_TRUE(loading->activeSelf()) << "the loading popup shows while the request runs";
        EXPECT_TRUE(words->IsFetching());
        http->Release();
        Frames(3);
        // Taken once and kept, because two checks below search the same lines.
        const auto lines = engine::Log::TakeCaptured();
        EXPECT_EQ(words->secretWord, c.word);
        c.success ? ExpectSuccessScreen() : ExpectFailureScreen();
        EXPECT_TRUE(Logged(c.level, c.logged, lines));
        // The word in use is logged after failures as well, so for the failing rows this looks for
        // the fallback word and not for the one in the reply.
        EXPECT_TRUE(Logged(LogLevel::Debug, "Secret Word: " + engine::Utf::ToUtf8(c.word), lines));
        // Comparing the whole list also proves that a failure does not send a second request by
        // itself.
        EXPECT_EQ(http->Requests(), std::vector<std::string>{kRequest});
    }
}

// The first fetch fails at once and leaves the fallback word. The retry is then held open, so the
// frames in between show that pressing the button spins the arrow but changes neither the word nor
// the visibility of the retry object.
TEST_F(DailyWord, RetrySpinsTheArrowAndKeepsThePreviousWordUntilTheReplyArrives) {
    testing_support::ExpectLog expected(LogLevel::Error, "API Error: Connection refused");
    http->ScriptConnectionError(kRequest, "Connection refused");
    WordManagerDaily* words = Create();
    Frames(3);
    ExpectFailureScreen();

    http->SetDelivery(FakeHttpBackend::Delivery::Held);
    http->ScriptBody(kRequest, WordReply("ستاره"));
    words->RetryButton();
    EXPECT_EQ(animator->currentState(), "Rounding");
    EXPECT_TRUE(retry->activeSelf());
    Frames(2);
    EXPECT_EQ(words->secretWord, u"خطاطی");
    http->Release();
    Frames(3);
    EXPECT_EQ(words->secretWord, u"ستاره");
    ExpectSuccessScreen();
}

// Sends two requests for the same date and lets the second answer first. The result is checked
// before and after the first reply is let go, so a late reply that changed the word in either
// direction would be seen.
TEST_F(DailyWord, WhenFetchesOverlapALateReplyOfAnOlderRequestIsDropped) {
    struct Case {
        const char* what;
        HttpResponse older;
        HttpResponse newer;
        std::u16string word;
        bool success;
    };
    const std::vector<Case> cases = {
        {"older word after newer word", HttpResponse::Ok(WordReply("کتیبه")),
         HttpResponse::Ok(WordReply("ستاره")), u"ستاره", true},
        {"older word after a newer failure", HttpResponse::Ok(WordReply("کتیبه")),
         HttpResponse::ConnectionFailure("reset"), u"خطاطی", false},
        {"older failure after a newer word", HttpResponse::ConnectionFailure("reset"),
         HttpResponse::Ok(WordReply("ستاره")), u"ستاره", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the reply that counts is reported; a dropped one is not.
        std::optional<testing_support::ExpectLog> expected;
        // The third row's older request fails with the same text, but that failure is dropped
        // unreported, so the expectation depends on the newer reply alone.
        if (c.newer.outcome != engine::HttpOutcome::Success) {
            expected.emplace(LogLevel::Error, "API Error: reset");
        }
        Clean();
        Data::realTimeNow = {2024, 5, 11, 9, 0, 0};
        http->SetDelivery(FakeHttpBackend::Delivery::Held);
        http->Script(kRequest, c.older);
        WordManagerDaily* words = Create();
        // This frame sends the older request while delivery is held and its own reply is scripted.
        // Switching to immediate delivery and scripting the newer reply must come afterwards, or
        // the two requests would not cross.
        Frame();
        http->SetDelivery(FakeHttpBackend::Delivery::Immediate);
        http->Script(kRequest, c.newer);
        words->RetryButton();
        Frames(3);
        EXPECT_EQ(words->secretWord, c.word);
        http->Release();
        Frames(3);
        EXPECT_EQ(words->secretWord, c.word);
        c.success ? ExpectSuccessScreen() : ExpectFailureScreen();
        EXPECT_FALSE(words->IsFetching());
    }
}

// The first fetch succeeds, the second gets a 503 for the same date and the word stays. Then the
// date moves to 12 May, for which nothing was received, and the same kind of failure brings the
// fallback word and the failure screen.
TEST_F(DailyWord, AWordReceivedForTodayIsKeptWhenALaterFetchForTodayFails) {
    http->ScriptBody(kRequest, WordReply("ستاره"));
    WordManagerDaily* words = Create();
    Frames(3);
    ASSERT_EQ(words->secretWord, u"ستاره");

    testing_support::ExpectLog failed(LogLevel::Error, "API Error: HTTP/1.1 503");
    testing_support::ExpectLog kept(LogLevel::Warning,
                                    "Daily word: keeping the word already received for 2024-05-11");
    http->ScriptStatus(kRequest, 503, "busy");
    words->RetryButton();
    Frames(3);
    EXPECT_EQ(words->secretWord, u"ستاره");
    ExpectSuccessScreen();
    EXPECT_TRUE(Logged(LogLevel::Warning, "keeping the word already received for 2024-05-11",
                       engine::Log::TakeCaptured()));

    // Another day has no word yet: the fallback comes in.
    testing_support::ExpectLog unreachable(LogLevel::Error, "API Error: Connection refused");
    Data::realTimeNow = {2024, 5, 12, 9, 0, 0};
    http->ScriptConnectionError(
        "http://127.0.0.1:47310/games/getDailyDataByPackageName?date=2024-05-12&packageName=com."
        "qavr.tirvandel",
        "Connection refused");
    words->RetryButton();
    Frames(3);
    EXPECT_EQ(words->secretWord, u"خطاطی");
    ExpectFailureScreen();
}

// The whole daily family: a round ends, Next asks the backend again.
class DailyRound : public FlowTest {
protected:
    static SceneSetup RoundSetup() {
        SceneSetup setup;
        // One accepted guess a line. The list holds the daily word and the fallback word, so
        // either can be submitted whichever one is the secret.
        setup.accepted = u"ستاره\nکتیبه\nخطاطی\n";
        setup.dailyWord = u"ستاره";
        return setup;
    }
};

// Wins the round, makes the backend fail and presses Next. Winning again with the same guess
// proves that the word survived in the round itself and not just in the field.
TEST_F(DailyRound, NextAfterAWinFetchesTheSameDateAgainAndAFailureKeepsTodaysWord) {
    Data::realTimeNow = {2024, 5, 11, 9, 0, 0};
    Load<DailyMode>(RoundSetup());
    ASSERT_EQ(WordManagerDaily::instance->secretWord, u"ستاره");
    GameManagerDaily::instance->PlayButtonCallback();
    ASSERT_TRUE(Submit<DailyMode>(u"ستاره"));
    ASSERT_EQ(GameManagerDaily::instance->gameState, GameStateDaily::LevelComplete);
    EXPECT_EQ(http->Requests().size(), 1u);

    testing_support::ExpectLog failed(LogLevel::Error, "API Error: Connection reset by peer");
    testing_support::ExpectLog kept(LogLevel::Warning,
                                    "Daily word: keeping the word already received for 2024-05-11");
    // Drops the good reply that the scene setup scripted, so the request sent by Next meets the
    // connection error.
    http->ClearScripts();
    http->ScriptConnectionError(DailyUrlPrefix(), "Connection reset by peer",
                                engine::FakeHttpBackend::Match::Prefix);
    GameManagerDaily::instance->NextButtonCallback();
    Frames(3);
    ASSERT_EQ(http->Requests().size(), 2u);
    EXPECT_EQ(http->Requests()[0], http->Requests()[1]) << "the same date again";
    EXPECT_EQ(WordManagerDaily::instance->secretWord, u"ستاره") << "not the fallback mid-round";
    ASSERT_TRUE(Submit<DailyMode>(u"ستاره"));
    EXPECT_EQ(GameManagerDaily::instance->gameState, GameStateDaily::LevelComplete);
}

// The four-letter word is refused while the scene loads, and the fallback takes its place before
// play starts. The guess is then accepted as a word but does not equal the secret, so the state
// stays at Game instead of LevelComplete.
TEST_F(DailyRound, AWordThatIsNotFiveKeyboardLettersNeverReachesScoring) {
    Data::realTimeNow = {2024, 5, 11, 9, 0, 0};
    SceneSetup setup = RoundSetup();
    setup.dailyWord = u"ستار";
    testing_support::ExpectLog refused(
        LogLevel::Error, "API Error: the daily word \"ستار\" is not five letters of the keyboard");
    Load<DailyMode>(setup);
    EXPECT_EQ(WordManagerDaily::instance->secretWord, u"خطاطی");
    GameManagerDaily::instance->PlayButtonCallback();
    ASSERT_TRUE(Submit<DailyMode>(u"ستاره"));
    EXPECT_EQ(GameManagerDaily::instance->gameState, GameStateDaily::Game);
}

}  // namespace
}  // namespace game::testing
