#pragma once

#include <map>
#include <string>

#include "server/Reply.h"
#include "server/ServerClock.h"
#include "server/ServerConfig.h"
#include "server/WordSchedule.h"

namespace server {

// Decoded query parameters, as the HTTP layer hands them over (a name may come more than once).
using QueryParams = std::multimap<std::string, std::string>;

// Every reply the game reads. Rejections of the game endpoints still answer HTTP 200, with
// `success` false, a `status` like an HTTP code and a `message` saying what was wrong.
class Replies {
public:
    Replies(const ServerConfig& config, const WordSchedule& schedule, const ServerClock& clock);

    // /games/getDailyDataByPackageName?date=yyyy-MM-dd&packageName=...
    Reply DailyData(const QueryParams& query) const;
    // /games/getGameByPackageName?packageName=...&platform=android
    Reply Game(const QueryParams& query) const;
    // /api/ip: the wall time at the configured offset
    Reply WorldTime() const;
    // /sync.txt: the same wall time as /api/ip, "yyyy-MM-dd HH:mm:ss"
    Reply SyncText() const;
    // /remote-config: a flat object of strings
    Reply RemoteConfig() const;

    // Any other failure (no such path, a request the HTTP layer could not read), as JSON.
    static Reply Error(int httpStatus, const std::string& message);

    static constexpr const char* kPlatform = "android";

private:
    const ServerConfig& config_;
    const WordSchedule& schedule_;
    const ServerClock& clock_;
};

}  // namespace server
