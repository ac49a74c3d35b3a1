#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/online/CivilTime.h"

namespace game {

// The network date. Scene objects: none; put one on an object of its own that is created at
// start-up, before the menu's GameManager (the entry scene, or first in the menu scene). It moves
// its object to the persistent scene; a later one (the scene loaded again) removes itself.
//
// Every date question of the game is answered from Data::realTimeNow, which holds the last
// successful fetch and does not run on with the clock. The query operations only read Data, so
// they are static and answer even while no instance exists.
class WorldTimeAPI : public engine::Component {
public:
    using DateTime = CivilTime::DateTime;

    static inline engine::Ref<WorldTimeAPI> Instance;

    // Set at creation from the build's world-time base URL and "/api/ip".
    std::string API_URL;
    bool IsTimeLodaed = false;  // set by the first successful fetch, never reset
    DateTime _currentDateTime = CivilTime::kMinimum;

    // Away longer than this (device clock), the date is fetched again on resume.
    static constexpr std::int64_t kRefetchAfterPauseSeconds = 3600;

    // The fetch routine. When fetches overlap, only the newest one's result counts.
    engine::Task GetRealDateTimeFromAPI();
    // Starts one more fetch at once.
    void RetryGetDate();

    static std::string GetCurrentDateString();          // "MM/dd/yyyy"
    static std::string GetCurrentDateStringForDaily();  // "yyyy-MM-dd", logged as "yyyy/MM/dd"
    // Whole days from referenceDate to the network date, truncated toward zero.
    static int DaysSinceDate(const DateTime& referenceDate);
    static bool IsBetweenSixPMAndTwelve();
    static DateTime GetCurrentDateTime();

    // True until the first fetch of this run has ended (either way).
    bool IsFirstFetchPending() const { return !anyFetchEnded_; }
    // A fetch whose result is still awaited.
    bool IsFetching() const { return fetchesInFlight_ > 0; }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    // Date and time at the start of `datetime`, or nothing when it has no leading
    // yyyy-MM-dd or no HH:mm:ss.
    static std::optional<DateTime> ParseDateTime(std::string_view datetime);
    void EndFetch(bool ok);

    std::uint64_t latestFetch_ = 0;
    int fetchesInFlight_ = 0;
    bool anyFetchEnded_ = false;
    std::int64_t pausedAt_ = 0;
    bool paused_ = false;
};

}  // namespace game
