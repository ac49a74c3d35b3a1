/*
 * Fetches the network time at creation and again after a long pause, and stores it in
 * Data::realTimeNow, from which the static queries answer. Awake sets the address before it starts
 * the first request, so later fetches can rely on it. Fetches may overlap; each takes a number,
 * and only the newest reports its outcome through EndFetch. A failed fetch leaves the earlier time
 * in place.
 */
#include "game/online/WorldTimeAPI.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/net/JsonReader.h"
#include "game/core/Data.h"
#include "game/online/TimeData.h"
#include "game/services/BuildSettings.h"

namespace game {

void WorldTimeAPI::Awake() {
    // A second instance stops here, before it makes its object persistent or sends a request.
    if (!engine::SingleInstance::Claim(Instance, this)) {
        return;
    }
    engine::World::Current().DontDestroyOnLoad(&gameObject());
    API_URL = engine::Http::BuildUrl(BuildSettings::WorldTimeUrl(), BuildSettings::kWorldTimePath);
    StartCoroutine(GetRealDateTimeFromAPI());
}

void WorldTimeAPI::RetryGetDate() {
    StartCoroutine(GetRealDateTimeFromAPI());
}

// A failure also ends the first-fetch wait, so IsFirstFetchPending turns false even without a
// network.
void WorldTimeAPI::EndFetch(bool ok) {
    Data::isFetchingOkay = ok;
    anyFetchEnded_ = true;
}

engine::Task WorldTimeAPI::GetRealDateTimeFromAPI() {
    // The number is kept in a local across the wait. If fetch 1 is still waiting when fetch 2
    // starts, latestFetch_ is 2 and the reply to fetch 1 is dropped.
    const std::uint64_t fetch = ++latestFetch_;
    ++fetchesInFlight_;
    engine::Log::Debug("getting real datetime...");
    const engine::HttpResponse response = co_await engine::Http::Get(API_URL);
    // Counted down before any return, so dropped and failed replies also stop counting as in
    // flight.
    --fetchesInFlight_;
    if (fetch != latestFetch_) {
        // A newer request was started meanwhile; its answer decides.
        engine::Log::Debug("World time: dropping the reply of an older request");
        co_return;
    }
    if (!response.IsSuccess()) {
        EndFetch(false);
        engine::Log::Debug("Error: " + response.error);
        co_return;
    }
    TimeData timeData;
    std::string readError;
    if (!engine::JsonReader::Read(response.body, timeData, &readError)) {
        EndFetch(false);
        engine::Log::Debug("Error: the world-time reply is not JSON: " + readError);
        co_return;
    }
    const std::optional<DateTime> parsed = ParseDateTime(timeData.datetime);
    if (!parsed) {
        EndFetch(false);
        engine::Log::Debug("Error: the world-time reply has no date and time in \"datetime\": \"" +
                           timeData.datetime + "\"");
        co_return;
    }
    EndFetch(true);
    _currentDateTime = *parsed;
    Data::realTimeNow = *parsed;
    IsTimeLodaed = true;
    engine::Log::Debug("Network date-time: " + CivilTime::Format(*parsed, "yyyy-MM-dd HH:mm:ss"));
    engine::Log::Debug("Success.");
}

namespace {

// Whether `text` at `at` reads `shape`, where 'd' stands for any ASCII digit.
bool Matches(std::string_view text, std::size_t at, std::string_view shape) {
    // A remainder shorter than the shape is refused first, which keeps the indexing below in
    // range.
    if (at + shape.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char ch = text[at + i];
        if (shape[i] == 'd' ? (ch < '0' || ch > '9') : ch != shape[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<WorldTimeAPI::DateTime> WorldTimeAPI::ParseDateTime(std::string_view datetime) {
    // The date at the very start, the first time of day anywhere; fraction and offset dropped.
    constexpr std::string_view kDate = "dddd-dd-dd";
    constexpr std::string_view kTime = "dd:dd:dd";
    if (!Matches(datetime, 0, kDate)) {
        return std::nullopt;
    }
    // In 2024-05-11T18:23:45.123+03:30 the time matches at index 11, so "2024-05-11 18:23:45" is
    // parsed. The +03:30 is not applied: the result is the wall time as the reply states it.
    for (std::size_t at = 0; at + kTime.size() <= datetime.size(); ++at) {
        if (Matches(datetime, at, kTime)) {
            return CivilTime::Parse(std::string(datetime.substr(0, kDate.size())) + " " +
                                    std::string(datetime.substr(at, kTime.size())));
        }
    }
    return std::nullopt;
}

std::string WorldTimeAPI::GetCurrentDateString() {
    return CivilTime::Format(Data::realTimeNow, "MM/dd/yyyy");
}

std::string WorldTimeAPI::GetCurrentDateStringForDaily() {
    engine::Log::Debug("API Date Type: " + CivilTime::Format(Data::realTimeNow, "yyyy/MM/dd"));
    return CivilTime::Format(Data::realTimeNow, "yyyy-MM-dd");
}

int WorldTimeAPI::DaysSinceDate(const DateTime& referenceDate) {
    const std::int64_t seconds =
        CivilTime::ToSeconds(Data::realTimeNow) - CivilTime::ToSeconds(referenceDate);
    // Counts full spans of 86400 seconds, not calendar dates: from 23:00 to 01:00 the next day is
    // 7200 seconds, so 0 days. A reference 25 hours ahead gives -1.
    return static_cast<int>(seconds / 86400);  // C++ division truncates toward zero
}

bool WorldTimeAPI::IsBetweenSixPMAndTwelve() {
    const int hour = Data::realTimeNow.hour;
    engine::Log::Debug("Network hour: " + std::to_string(hour));
    // Judged by the stored hour, so the answer changes only when a fetch stores a new time.
    return hour >= 18 && hour <= 23;
}

WorldTimeAPI::DateTime WorldTimeAPI::GetCurrentDateTime() {
    return Data::realTimeNow;
}

void WorldTimeAPI::OnApplicationPause(bool paused) {
    const std::int64_t now = engine::Clock::UnixSeconds();
    if (paused) {
        paused_ = true;
        pausedAt_ = now;
        return;
    }
    // A resume with no recorded pause is ignored; with pausedAt_ still 0 it would look like a very
    // long absence and cause a fetch.
    if (!paused_) {
        return;
    }
    paused_ = false;
    // Exactly 3600 seconds does not refetch, nor does a device clock that was set back during the
    // pause.
    if (now - pausedAt_ > kRefetchAfterPauseSeconds) {
        // A phone left open overnight should move on to the new day.
        engine::Log::Debug("World time: back after more than an hour, fetching the date again");
        RetryGetDate();
    }
}

}  // namespace game
