/*
 * Fetches a date text over the network and logs the parsed day or the reason there is none. Awake
 * must run before GetDate, because it builds the URL the coroutine requests.
 */
#include "game/online/GetRealDate.h"

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "game/flow/NetworkConsent.h"
#include "game/online/CivilTime.h"
#include "game/services/BuildSettings.h"

namespace game {

void GetRealDate::Awake() {
    timeServerURL =
        engine::Http::BuildUrl(BuildSettings::TimeFileUrl(), BuildSettings::kTimeFilePath);
}

void GetRealDate::GetDate() {
    StartCoroutine(GetRealTimeDate());
}

engine::Task GetRealDate::GetRealTimeDate() {
    if (NetworkConsent::DeclinedThisRun()) {
        engine::Log::Debug("Error getting time from server: the network is not allowed this run");
        co_return;
    }
    const engine::HttpResponse response = co_await engine::Http::Get(timeServerURL);
    if (response.outcome == engine::HttpOutcome::ConnectionError) {
        engine::Log::Error("Error getting time from server: " + response.error);
        co_return;
    }
    // Only connection errors end the coroutine earlier, so an HTTP error page also arrives here
    // and fails to parse. The body must be exactly 19 characters; a trailing newline would be
    // refused.
    const auto date = CivilTime::Parse(response.body);
    if (!date) {
        // The cut at 64 characters keeps a long page out of the log.
        engine::Log::Warning("Time file: not a \"yyyy-MM-dd HH:mm:ss\" date: \"" +
                             response.body.substr(0, 64) + "\"");
        co_return;
    }
    engine::Log::Debug("Real-time date: " + CivilTime::Format(*date, "yyyy-MM-dd"));
}

}  // namespace game
