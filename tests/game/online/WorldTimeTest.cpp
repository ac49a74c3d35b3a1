/*
 * Tests how WorldTimeAPI fetches the network date through a fake HTTP backend and publishes it as
 * static state. A test scripts a reply, creates the component and steps a few frames so that the
 * request goes out and its answer is read. The outcome shows in Data::isFetchingOkay and
 * Data::realTimeNow, and helpers such as DaysSinceDate work from the latter. The flag and the date
 * are separate: a failed fetch clears the flag but leaves the earlier date in place. Two logging
 * probes run against the same backend.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/flow/NetworkConsent.h"
#include "game/online/GetRealDate.h"
#include "game/online/GlobalTimeScript.h"
#include "tests/game/online/OnlineFixture.h"
#include "tests/support/ExpectLog.h"

namespace game::testing {
namespace {

using engine::FakeHttpBackend;
using engine::LogLevel;

constexpr int kOtherScene = 72;

class WorldTime : public OnlineTest {};

TEST_F(WorldTime, BeforeTheFirstFetchEndsTheDateIsTheMinimum) {
    // Held delivery keeps the reply back, so the three frames below pass with the request sent but
    // unanswered. With immediate delivery the first fetch would be over before the checks.
    http->SetDelivery(FakeHttpBackend::Delivery::Held);
    http->ScriptBody(WorldTimeUrl(), TimeReply("2024-05-11T10:00:00+03:30"));
    WorldTimeAPI* api = CreateWorldTime();
    Frames(3);
    EXPECT_TRUE(api->IsFirstFetchPending());
    EXPECT_FALSE(Data::isFetchingOkay);
    EXPECT_EQ(WorldTimeAPI::GetCurrentDateString(), "01/01/0001");
    EXPECT_EQ(WorldTimeAPI::GetCurrentDateStringForDaily(), "0001-01-01");
    // The minimum date lies before the argument, so the count is negative: 2023 full years make
    // 738885 days, and May 11 is 131 days into 2024, together 739016.
    EXPECT_EQ(WorldTimeAPI::DaysSinceDate({2024, 5, 11, 0, 0, 0}), -739016);
    EXPECT_EQ(http->Requests(), std::vector<std::string>{"http://127.0.0.1:47310/api/ip"});
}

// The clock reading is taken as written: midnight at -05:00 stays midnight, with no conversion to
// UTC or device time. Fractions are cut, not rounded, so 23:59:59.999 stays on May 11 instead of
// rolling into May 12. A space in place of the T and a missing offset are accepted too.
TEST_F(WorldTime, AGoodReplyGivesTheLocalWallTimeOfTheServiceWithoutItsOffset) {
    struct Case {
        const char* datetime;
        CivilTime::DateTime expected;
        const char* date;
        const char* dailyDate;
    };
    const Case cases[] = {
        {"2024-05-11T23:59:59.999+03:30", {2024, 5, 11, 23, 59, 59}, "05/11/2024", "2024-05-11"},
        {"2024-05-11T18:23:45.123456+03:30", {2024, 5, 11, 18, 23, 45}, "05/11/2024", "2024-05-11"},
        {"2025-01-02T00:00:00-05:00", {2025, 1, 2, 0, 0, 0}, "01/02/2025", "2025-01-02"},
        {"2024-02-29 07:08:09", {2024, 2, 29, 7, 8, 9}, "02/29/2024", "2024-02-29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datetime);
        Clean();
        http->ScriptBody(WorldTimeUrl(), TimeReply(c.datetime));
        WorldTimeAPI* api = CreateWorldTime();
        Frames(3);
        // Taken once and kept, so that both log searches below look at the same lines.
        const auto lines = engine::Log::TakeCaptured();
        EXPECT_TRUE(Data::isFetchingOkay);
        EXPECT_TRUE(api->IsTimeLodaed);
        EXPECT_EQ(CivilTime::ToSeconds(Data::realTimeNow), CivilTime::ToSeconds(c.expected));
        EXPECT_EQ(CivilTime::ToSeconds(api->_currentDateTime), CivilTime::ToSeconds(c.expected));
        EXPECT_EQ(WorldTimeAPI::GetCurrentDateString(), c.date);
        EXPECT_EQ(WorldTimeAPI::GetCurrentDateStringForDaily(), c.dailyDate);
        EXPECT_TRUE(Logged(LogLevel::Debug, "getting real datetime...", lines));
        EXPECT_TRUE(Logged(LogLevel::Debug, "Success.", lines));
    }
}

TEST_F(WorldTime, ABadReplyIsAFailedFetchThatKeepsTheEarlierDate) {
    struct Case {
        const char* what;
        engine::HttpResponse reply;
        const char* logged;
        // Null means that no warning is expected, and the loop then sets up no ExpectLog.
        const char* warning = nullptr;  // the reader's own warning about the reply
    };
    // The replies fail at successive stages: connection, status, JSON, the datetime member, and
    // the date text itself. "no time" carries May 12, unlike the earlier good reply, so a date
    // wrongly taken from it would show as 05/12/2024.
    const std::vector<Case> cases = {
        {"unreachable", engine::HttpResponse::ConnectionFailure("Connection refused"),
         "Error: Connection refused"},
        {"HTTP 500", engine::HttpResponse::FromStatus(500, "{}"), "Error: "},
        {"not JSON", engine::HttpResponse::Ok("<html>busy</html>"), "not JSON",
         "JsonReader: malformed JSON"},
        {"no datetime", engine::HttpResponse::Ok(R"({"unixtime":1715437800})"), "no date"},
        {"datetime not a string", engine::HttpResponse::Ok(R"({"datetime":20240511})"), "no date",
         "JsonReader: member \"datetime\" should be string but is number"},
        {"no time", engine::HttpResponse::Ok(TimeReply("2024-05-12")), "no date"},
        {"no leading date", engine::HttpResponse::Ok(TimeReply("T2024-05-12 10:00:00")), "no date"},
        {"not a calendar date", engine::HttpResponse::Ok(TimeReply("2024-13-45T10:00:00")),
         "no date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clean();
        // A good fetch comes first to give the bad reply an earlier date to keep. Without it the
        // date check could not tell "kept" from "never set".
        http->ScriptBody(WorldTimeUrl(), TimeReply("2024-05-11T10:00:00+03:30"));
        WorldTimeAPI* api = CreateWorldTime();
        Frames(3);
        ASSERT_TRUE(Data::isFetchingOkay);

        // The optional makes the expectation conditional while letting it live to the end of the
        // iteration. It must be in place before RetryGetDate, because the warning comes while the
        // reply is being read.
        std::optional<testing_support::ExpectLog> expected;
        if (c.warning) {
            expected.emplace(LogLevel::Warning, c.warning);
        }
        http->Script(WorldTimeUrl(), c.reply);
        api->RetryGetDate();
        Frames(3);
        const auto lines = engine::Log::TakeCaptured();
        // The flag drops although a usable date remains, so code that needs a fresh date must look
        // at the flag and not at the date alone.
        EXPECT_FALSE(Data::isFetchingOkay);
        EXPECT_EQ(WorldTimeAPI::GetCurrentDateString(), "05/11/2024") << "the earlier date stays";
        EXPECT_TRUE(Logged(LogLevel::Debug, c.logged, lines));
        EXPECT_FALSE(api->IsFirstFetchPending());
    }
}

// Replies may arrive in a different order from their requests. The result must follow the request
// sent last, whichever reply comes in last.
TEST_F(WorldTime, WhenFetchesOverlapTheNewestRequestDecides) {
    struct Case {
        const char* what;
        engine::HttpResponse older;
        engine::HttpResponse newer;
        bool okay;
        const char* date;
    };
    // In the first case the late reply holds a valid date, yet the date stays at the minimum
    // because that reply belongs to a superseded request. The second case is the mirror image: a
    // late failure must not clear the flag set by the good retry.
    const std::vector<Case> cases = {
        {"a late success of the first request after a failed retry",
         engine::HttpResponse::Ok(TimeReply("2024-05-11T10:00:00")),
         engine::HttpResponse::ConnectionFailure("timed out"), false, "01/01/0001"},
        {"a late failure of the first request after a good retry",
         engine::HttpResponse::ConnectionFailure("timed out"),
         engine::HttpResponse::Ok(TimeReply("2024-05-12T10:00:00")), true, "05/12/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clean();
        http->SetDelivery(FakeHttpBackend::Delivery::Held);
        http->Script(WorldTimeUrl(), c.older);
        WorldTimeAPI* api = CreateWorldTime();
        // This frame sends the first request while delivery is still held. Switching to immediate
        // before it would let the older reply arrive first, and nothing would overlap.
        Frame();

        http->SetDelivery(FakeHttpBackend::Delivery::Immediate);
        http->Script(WorldTimeUrl(), c.newer);
        api->RetryGetDate();
        Frames(3);
        EXPECT_EQ(Data::isFetchingOkay, c.okay);
        EXPECT_FALSE(api->IsFirstFetchPending());

        // A result of 1 proves that the older request really was waiting, so the checks below test
        // a reply that arrived late and not one that never existed.
        EXPECT_EQ(http->Release(), 1u);
        Frames(3);
        EXPECT_EQ(Data::isFetchingOkay, c.okay) << "the older reply is dropped";
        EXPECT_EQ(WorldTimeAPI::GetCurrentDateString(), c.date);
        EXPECT_FALSE(api->IsFetching());
    }
}

TEST_F(WorldTime, DaysSinceDateCountsWholeDaysTruncatedTowardZero) {
    const CivilTime::DateTime reference{2024, 5, 11, 0, 0, 0};
    struct Case {
        CivilTime::DateTime now;
        int days;
    };
    // Noon on May 10 is half a day before the reference and gives 0, where rounding down would
    // give -1. May 9 at 23:00 is 25 hours before it and gives -1, not -2. The year to May 2025 has
    // 365 days because February 29, 2024 precedes the reference.
    const Case cases[] = {
        {{2024, 5, 11, 0, 0, 0}, 0},    {{2024, 5, 11, 23, 59, 59}, 0},
        {{2024, 5, 12, 0, 0, 0}, 1},    {{2025, 5, 11, 0, 0, 0}, 365},
        {{2024, 5, 10, 12, 0, 0}, 0},   {{2024, 5, 9, 23, 0, 0}, -1},
        {CivilTime::kMinimum, -739016},
    };
    for (const Case& c : cases) {
        // Setting the shared time directly is enough, since the helper reads it at each call and
        // needs no component or fetch.
        Data::realTimeNow = c.now;
        EXPECT_EQ(WorldTimeAPI::DaysSinceDate(reference), c.days)
            << CivilTime::Format(c.now, "yyyy-MM-dd HH:mm:ss");
    }
}

TEST_F(WorldTime, TheEveningIsFromSixPmToMidnightOfTheNetworkTime) {
    struct Case {
        CivilTime::DateTime now;
        bool evening;
    };
    // The start is inclusive and the end exclusive: 18:00:00 counts as evening, while 00:00:00
    // already belongs to the next day and does not.
    const Case cases[] = {
        {{2024, 5, 11, 17, 59, 59}, false},
        {{2024, 5, 11, 18, 0, 0}, true},
        {{2024, 5, 11, 23, 59, 59}, true},
        {{2024, 5, 12, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        Data::realTimeNow = c.now;
        EXPECT_EQ(WorldTimeAPI::IsBetweenSixPMAndTwelve(), c.evening)
            << CivilTime::Format(c.now, "HH:mm:ss");
    }
}

TEST_F(WorldTime, TheFirstInstanceSurvivesSceneLoadsAndALaterOneRemovesItself) {
    http->ScriptBody(WorldTimeUrl(), TimeReply("2024-05-11T10:00:00"));
    // The second scene builds its own WorldTimeAPI, as happens when a scene containing one is
    // entered while the first instance is still alive.
    engine::SceneManager::Register(kOtherScene, "another scene",
                                   [](engine::World&) { CreateWorldTime(); });
    WorldTimeAPI* first = CreateWorldTime();
    Frames(3);
    engine::SceneManager::LoadSceneNow(kOtherScene);
    Frames(3);
    EXPECT_EQ(WorldTimeAPI::Instance.get(), first);
    EXPECT_EQ(http->Requests().size(), 1u) << "only the first instance fetches";
    // Counting components in the world shows that the later one is really gone. The Instance check
    // alone would also pass if a duplicate lingered unused.
    int live = 0;
    for (const auto& object : engine::World::Current().Objects()) {
        live += object->GetComponent<WorldTimeAPI>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(live, 1);
}

TEST_F(WorldTime, NotNowAtTheConsentPopupSendsNothingAndKeepsTheDailyModeClosed) {
    http->ScriptBody(WorldTimeUrl(), TimeReply("2024-05-11T10:00:00"));
    // Consent is declined before the component exists, so its automatic first fetch is covered as
    // well as the explicit retry below.
    NetworkConsent::DeclineForNow();
    WorldTimeAPI* api = CreateWorldTime();
    Frames(3);
    api->RetryGetDate();
    Frames(3);
    NetworkConsent::Reset();
    EXPECT_TRUE(http->Requests().empty());
    // A fetch that is never sent must still count as finished, or whoever waits for the first
    // fetch would wait forever.
    EXPECT_FALSE(api->IsFirstFetchPending()) << "the menu must show its network-error popup";
    EXPECT_FALSE(Data::isFetchingOkay);
    EXPECT_EQ(WorldTimeAPI::GetCurrentDateString(), "01/01/0001");
}

// The two probes keep quiet after "not now" as well.
TEST_F(WorldTime, NotNowKeepsTheTimeProbesFromTheNetwork) {
    NetworkConsent::DeclineForNow();
    // GlobalTimeScript starts its request by itself once added, whereas GetRealDate has to be
    // asked through GetDate.
    engine::World::Current().CreateObject("global")->AddComponent<GlobalTimeScript>();
    auto* probe = engine::World::Current().CreateObject("probe")->AddComponent<GetRealDate>();
    probe->GetDate();
    Frames(3);
    NetworkConsent::Reset();
    EXPECT_TRUE(http->Requests().empty());
}

TEST_F(WorldTime, ResumingAfterMoreThanAnHourFetchesTheDateAgain) {
    http->ScriptBody(WorldTimeUrl(), TimeReply("2024-05-11T23:30:00"));
    CreateWorldTime();
    Frames(3);
    ASSERT_EQ(http->Requests().size(), 1u);

    // The device clock moves between pause and resume, so the app sees the time spent in the
    // background. The limit is strict: 3600 seconds send nothing, 3601 send a second request.
    engine::Engine::Pause(true);
    AdvanceDevice(3600);
    engine::Engine::Pause(false);
    Frames(3);
    EXPECT_EQ(http->Requests().size(), 1u) << "an hour exactly is not more than an hour";

    // The new reply carries another day, so the final date check proves that the second answer was
    // used and not merely requested.
    http->ScriptBody(WorldTimeUrl(), TimeReply("2024-05-12T08:00:00"));
    engine::Engine::Pause(true);
    AdvanceDevice(3601);
    engine::Engine::Pause(false);
    Frames(3);
    EXPECT_EQ(http->Requests().size(), 2u);
    EXPECT_EQ(WorldTimeAPI::GetCurrentDateString(), "05/12/2024");
}

TEST_F(WorldTime, TheTimeProbesOnlyLog) {
    const std::string timeFile = engine::Http::BuildUrl(BuildSettings::TimeFileUrl(), "/sync.txt");
    http->ScriptBody(timeFile, "2024-05-11 18:23:45");
    auto* probe = engine::World::Current().CreateObject("probe")->AddComponent<GetRealDate>();
    EXPECT_EQ(probe->timeServerURL, "http://127.0.0.1:47310/sync.txt");
    probe->GetDate();
    Frames(3);
    EXPECT_TRUE(Logged(LogLevel::Debug, "Real-time date: 2024-05-11", engine::Log::TakeCaptured()));

    // Declared ahead of the failing request so that the error is already expected when it is
    // logged.
    testing_support::ExpectLog expected(LogLevel::Error,
                                        "Error getting time from server: Connection refused");
    http->ScriptConnectionError(timeFile, "Connection refused");
    probe->GetDate();
    Frames(3);
    EXPECT_TRUE(Logged(LogLevel::Error, "Error getting time from server: Connection refused",
                       engine::Log::TakeCaptured()));

    // The device time is set before the component is added, because currentDateTime already holds
    // it right after creation. Single-digit parts also check the zero padding: 7:6:5 reads
    // 07:06:05.
    SetDeviceTime({2024, 5, 11, 7, 6, 5});
    auto* global =
        engine::World::Current().CreateObject("global")->AddComponent<GlobalTimeScript>();
    EXPECT_EQ(global->API_URL, "http://127.0.0.1:47310/api/ip");
    EXPECT_EQ(CivilTime::Format(global->currentDateTime, "HH:mm:ss"), "07:06:05");
    Frames(3);
    // This test scripts no reply for the probe's address, so its request ends in the error branch.
    EXPECT_TRUE(Logged(LogLevel::Debug, "Error: ", engine::Log::TakeCaptured()));
    EXPECT_FALSE(Data::isFetchingOkay) << "the probe changes no shared state";
}

}  // namespace
}  // namespace game::testing
