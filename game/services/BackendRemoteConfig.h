#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/services/RemoteConfigService.h"

namespace game {

// Remote configuration read from the game's backend: GET {base}/remote-config answers a flat
// JSON object of strings. A fetch that changes keys already fetched before raises
// onConfigUpdate with them.
class BackendRemoteConfig : public RemoteConfigService {
public:
    explicit BackendRemoteConfig(std::string baseUrl);
    ~BackendRemoteConfig() override;

    void CheckAndFixDependencies(DependencyDone done) override;
    void Fetch(double cacheExpirySeconds, FetchDone done) override;
    FetchStatus LastFetchStatus() const override { return status_; }
    std::chrono::system_clock::time_point LastFetchTime() const override { return fetchTime_; }
    void ActivateFetched(std::function<void()> done) override;
    std::string GetValue(const std::string& key) const override;

    const std::string& baseUrl() const { return baseUrl_; }

private:
    void Take(const std::string& body);

    std::string baseUrl_;
    FetchStatus status_ = FetchStatus::Pending;
    std::chrono::system_clock::time_point fetchTime_{};
    bool fetchedOnce_ = false;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    // Completions that arrive after this service is gone do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
